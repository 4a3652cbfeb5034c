/*
 * Opens the game's window or an off-screen surface, feeds SDL events to the world's input and
 * draws the world to the screen, to memory or to a PNG. Open builds a chain in which the canvas
 * needs the renderer, the pictures and text need the canvas, and the frame renderer needs all
 * three; the destructor undoes it in reverse. The letterbox `box_` links input and output: Render
 * draws inside it and PollEvents maps mouse points back through it, so it has to follow the output
 * size.
 */
#include "platform/window/Window.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>

#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace window {

namespace {

// Keys are matched by keycode, so they follow the keyboard layout and not the physical position.
// Android's back button counts as Escape.
engine::Key KeyOf(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return engine::Key::Escape;
        case SDLK_RETURN:
            return engine::Key::Return;
        case SDLK_SPACE:
            return engine::Key::Space;
        case SDLK_BACKSPACE:
            return engine::Key::Backspace;
        case SDLK_TAB:
            return engine::Key::Tab;
        case SDLK_z:
            return engine::Key::Z;
        case SDLK_x:
            return engine::Key::X;
        case SDLK_a:
            return engine::Key::A;
        case SDLK_s:
            return engine::Key::S;
        case SDLK_d:
            return engine::Key::D;
        case SDLK_w:
            return engine::Key::W;
        default:
            return engine::Key::None;
    }
}

}  // namespace

std::unique_ptr<Window> Window::Open(engine::World& world, const WindowOptions& options, std::string& error) {
    // Owned from the start, so each early return below runs the destructor, which releases just
    // what has been recorded in the members so far.
    std::unique_ptr<Window> w(new Window(world));
    // Events work without a display, so tests can feed the off-screen window too.
    w->subsystems_ = options.offscreen ? SDL_INIT_EVENTS : SDL_INIT_VIDEO | SDL_INIT_EVENTS;
    if (SDL_InitSubSystem(w->subsystems_) != 0) {
        error = SDL_GetError();
        // Nothing was started, so the destructor must not quit these subsystems.
        w->subsystems_ = 0;
        return nullptr;
    }
    if (TTF_Init() != 0) {
        error = TTF_GetError();
        return nullptr;
    }
    w->ttf_ = true;
    const float dw = world.ScreenWidth(), dh = world.ScreenHeight();
    int width = options.width, height = options.height;
    if (options.offscreen) {
        // One missing dimension replaces both, so a width given without a height is not used.
        if (width <= 0 || height <= 0) {
            width = static_cast<int>(dw / 2);
            height = static_cast<int>(dh / 2);
        }
        // The software renderer's own pixel format: pictures are copied without converting each pixel.
        w->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (w->surface_) w->renderer_ = SDL_CreateSoftwareRenderer(w->surface_);
    } else {
        if (width <= 0 || height <= 0) {
            // These values stand in if the usable desktop area cannot be read.
            SDL_Rect usable{0, 0, 1280, 720};
            SDL_GetDisplayUsableBounds(0, &usable);
            // Fits the design size into 90% of the usable area, keeping its proportions and not
            // enlarging it. A design of 1800 x 900 on a 1000 x 1000 area gives min(0.5, 1.0, 1.0),
            // so about 900 x 450.
            const float scale = std::min(
                {0.9f * static_cast<float>(usable.w) / dw, 0.9f * static_cast<float>(usable.h) / dh, 1.0f});
            width = std::max(1, static_cast<int>(dw * scale));
            height = std::max(1, static_cast<int>(dh * scale));
        }
        // Without a display SDL falls back to drawing nowhere; a window nobody sees is refused unless that
        // driver was asked for by name.
        const char* driver = SDL_GetCurrentVideoDriver();
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
            !(asked && *asked)) {
            error = "no display to open a window on (use --screenshot alone to draw off screen)";
            return nullptr;
        }
        w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (w->window_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, 0);
    }
    // Catches both ways of opening: a surface or window that could not be made leaves the renderer
    // null as well.
    if (!w->renderer_) {
        error = SDL_GetError();
        return nullptr;
    }
    w->canvas_ = std::make_unique<Canvas>(w->renderer_, w->surface_);
    w->pictures_ = std::make_unique<PictureBook>(*w->canvas_);
    // The results of opening the fonts are not checked: a missing font costs pictures or labels
    // but does not stop the window from opening.
    w->pictures_->OpenFont(options.pictureFontFile);
    w->text_ = std::make_unique<TextPainter>(*w->canvas_);
    w->text_->OpenFont(options.fontFile);
    w->text_->OpenFallbackFont(options.fallbackFontFile);
    w->text_->SetPictures(w->pictures_.get());
    w->frame_ = std::make_unique<FrameRenderer>(*w->canvas_, *w->text_, *w->pictures_);
    // Sets the box before the first PollEvents, which may come before anything is drawn.
    w->Refit();
    return w;
}

// The order matters: glyph and picture textures go while the renderer lives, the renderer before
// the surface or window it draws on, and the fonts are closed before TTF_Quit.
Window::~Window() {
    frame_.reset();
    text_.reset();
    pictures_.reset();
    canvas_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    if (ttf_) TTF_Quit();
    if (subsystems_) SDL_QuitSubSystem(subsystems_);
}

// Measured in output pixels, not window points; ToOutput brings mouse points into the same units.
void Window::Refit() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    box_ = Letterbox::Fit(w, h, world_.ScreenWidth(), world_.ScreenHeight());
}

engine::Vec2 Window::ToOutput(int x, int y) const {
    // Event points are in window points; a high-density output has more pixels than points.
    if (!window_) return {static_cast<float>(x), static_cast<float>(y)};
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    // In a window 800 points wide with 1600 pixels of output, x = 100 becomes 200. A window size
    // of 0 leaves the point unscaled instead of dividing by it.
    return {ww > 0 ? static_cast<float>(x) * static_cast<float>(ow) / static_cast<float>(ww)
                   : static_cast<float>(x),
            wh > 0 ? static_cast<float>(y) * static_cast<float>(oh) / static_cast<float>(wh)
                   : static_cast<float>(y)};
}

// Turns the left button into touch 0 plus the mouse state. A press at A, moves to B and C and a
// release at D within one call queue Began A, Moved C, Ended D. `mouseDown_` outlives the call, so
// a drag may span many frames; `moved_` starts afresh each time.
void Window::PollEvents() {
    engine::Input& input = world_.GetInput();
    SDL_Event e;
    moved_ = false;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                world_.RequestQuit();
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) world_.RequestQuit();
                // Refitted at once, so that mouse events later in the same queue are mapped with
                // the new box.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Refit();
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button != SDL_BUTTON_LEFT || mouseDown_) break;
                // A press on the bars touches nothing.
                if (auto p = box_.ToScreen(ToOutput(e.button.x, e.button.y))) {
                    mouseDown_ = true;
                    lastMouse_ = *p;
                    input.QueueTouch(0, *p, engine::TouchPhase::Began);
                    input.QueueMouse(*p, true);
                }
                break;
            case SDL_MOUSEMOTION:
                if (!mouseDown_) break;
                // Moves are folded into one a frame, sent before a release or at the end.
                lastMouse_ = box_.ToScreenClamped(ToOutput(e.motion.x, e.motion.y));
                moved_ = true;
                break;
            case SDL_MOUSEBUTTONUP: {
                // Without an accepted press there is nothing to end, for example after a press on
                // the bars.
                if (e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
                const engine::Vec2 p = box_.ToScreenClamped(ToOutput(e.button.x, e.button.y));
                // The pending move goes out first, so the world sees the last drag position before
                // the touch ends.
                if (moved_) input.QueueTouch(0, lastMouse_, engine::TouchPhase::Moved);
                moved_ = false;
                mouseDown_ = false;
                input.QueueTouch(0, p, engine::TouchPhase::Ended);
                input.QueueMouse(p, false);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Held keys repeat their down event; skipping those leaves one press and one
                // release.
                if (e.key.repeat) break;
                if (engine::Key k = KeyOf(e.key.keysym.sym); k != engine::Key::None)
                    input.QueueKey(k, e.type == SDL_KEYDOWN);
                break;
            default:
                break;
        }
    }
    if (moved_) {
        input.QueueTouch(0, lastMouse_, engine::TouchPhase::Moved);
        input.QueueMouse(lastMouse_, true);
    }
}

void Window::Render() {
    // A window's output may have changed since the last frame. The off-screen surface keeps its
    // size, so the fit made in Open still holds.
    if (window_) Refit();
    canvas_->Begin(box_);
    frame_->Draw(world_);
}

void Window::Draw() {
    Render();
    // Off screen there is nothing to present; the frame stays in the surface.
    if (window_) SDL_RenderPresent(renderer_);
}

// Renders a fresh frame and reads it back without presenting, since a renderer's back buffer is
// not guaranteed to keep its contents after a present. Rows are packed at 4 bytes a pixel, the
// layout SavePng relies on.
bool Window::Capture(Image& out) {
    Render();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    out.width = w;
    out.height = h;
    out.pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA8888, out.pixels.data(), w * 4) == 0;
}

bool Window::SavePng(const std::string& path) {
    Image image;
    if (!Capture(image)) {
        engine::LogError("window: cannot read the frame: {}", SDL_GetError());
        return false;
    }
    // The surface only borrows the pixels, so `image` must outlive it, and freeing the surface
    // leaves them alone. Format and pitch must match what Capture wrote.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(image.pixels.data(), image.width, image.height, 32,
                                                        image.width * 4, SDL_PIXELFORMAT_RGBA8888);
    const bool ok = s && IMG_SavePNG(s, path.c_str()) == 0;
    // IMG_GetError reads SDL's own error text, so the message also covers a surface that could not
    // be made. It is logged before the surface is freed, while that text is still the one from the
    // failure.
    if (!ok) engine::LogError("window: cannot write {}: {}", path, IMG_GetError());
    if (s) SDL_FreeSurface(s);
    return ok;
}

}  // namespace window
