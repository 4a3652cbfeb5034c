#pragma once
// Helpers of the window tests: SDL events pushed as a person's mouse and keys would make them, pixel
// checks on a captured frame, and the folder the screenshots of a run are kept in.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Math.h"
#include "platform/window/Window.h"

namespace tz::test {

inline std::filesystem::path ScreenshotPath(const std::string& name) {
    std::filesystem::create_directories(TZ_SCREENSHOT_DIR);
    return std::filesystem::path(TZ_SCREENSHOT_DIR) / name;
}

// An off-screen window on `world`; a size of 0 takes the default. Null, and the test fails, when SDL
// cannot make one.
inline std::unique_ptr<window::Window> OpenOffscreen(engine::World& world, int width = 0, int height = 0) {
    window::WindowOptions options;
    options.offscreen = true;
    options.width = width;
    options.height = height;
    std::string error;
    auto view = window::Window::Open(world, options, error);
    EXPECT_NE(view, nullptr) << error;
    return view;
}

inline void PushMouse(Uint32 type, engine::Vec2 windowPixel) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = static_cast<int>(windowPixel.x);
        e.motion.y = static_cast<int>(windowPixel.y);
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = static_cast<int>(windowPixel.x);
        e.button.y = static_cast<int>(windowPixel.y);
    }
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

inline void PushKey(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

struct Rgb {
    int r, g, b;
};
inline Rgb RgbAt(const window::Image& image, int x, int y) {
    const uint32_t p = image.At(x, y);
    return {static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF)};
}
inline Rgb RgbAt(const window::Image& image, engine::Vec2 p) {
    return RgbAt(image, static_cast<int>(p.x), static_cast<int>(p.y));
}
// The colour the renderer gives a name, as 8-bit channels.
inline Rgb RgbOf(engine::Color c) {
    const SDL_Color s = window::ToSdl(c);
    return {s.r, s.g, s.b};
}
inline bool Near(Rgb a, Rgb b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}
inline std::ostream& operator<<(std::ostream& os, Rgb c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// Pixels inside a rectangle that pass `pick`.
inline int CountPixels(const window::Image& image, const SDL_FRect& r, const std::function<bool(Rgb)>& pick) {
    int n = 0;
    for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(image.height, static_cast<int>(r.y + r.h));
         ++y)
        for (int x = std::max(0, static_cast<int>(r.x));
             x < std::min(image.width, static_cast<int>(r.x + r.w)); ++x)
            n += pick(RgbAt(image, x, y));
    return n;
}

// Pixels of text (near white: no stand-in colour of a sprite is that bright) inside a rectangle.
inline int TextPixels(const window::Image& image, const SDL_FRect& rect) {
    return CountPixels(image, rect, [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; });
}

// Pixels outside the letterbox that are not black.
inline int LitPixelsOutside(const window::Image& image, const window::Letterbox& box) {
    int n = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            if (x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height) continue;
            const Rgb c = RgbAt(image, x, y);
            n += c.r != 0 || c.g != 0 || c.b != 0;
        }
    return n;
}

}  // namespace tz::test
