#pragma once
// The game in a window: each frame's events become the world's input (the left mouse button is finger 0
// and the mouse, through the same queue tests use; keys map to the engine's keys, Escape being the back
// key; the close button asks the world to quit), and the world is drawn letterboxed at its design size.
// Off screen the same frame is drawn by the software renderer into memory, which needs no display.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/Canvas.h"
#include "platform/window/FrameRenderer.h"
#include "platform/window/Letterbox.h"
#include "platform/window/Pictures.h"
#include "platform/window/TextPainter.h"
#include "platform/window/View.h"

namespace engine {
class World;
}

namespace window {

// A captured frame, 8-bit RGBA rows from the top.
struct Image {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0xRRGGBBAA
    uint32_t At(int x, int y) const {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
};

class Window : public View {
  public:
    // Null, with `error` set, when SDL cannot make the window or the renderer.
    static std::unique_ptr<Window> Open(engine::World& world, const WindowOptions& options,
                                        std::string& error);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void PollEvents() override;
    void Draw() override;
    // Draws the world as it stands and keeps the picture.
    bool Capture(Image& out);
    bool SavePng(const std::string& path) override;

    const Letterbox& Box() const { return box_; }
    FrameRenderer& Renderer() { return *frame_; }
    bool Offscreen() const { return surface_ != nullptr; }

  private:
    Window(engine::World& world) : world_(world) {}
    void Render();
    void Refit();
    engine::Vec2 ToOutput(int x, int y) const;

    engine::World& world_;
    Uint32 subsystems_ = 0;
    bool ttf_ = false;  // SDL and its font library count their users
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Canvas> canvas_;
    std::unique_ptr<PictureBook> pictures_;
    std::unique_ptr<TextPainter> text_;
    std::unique_ptr<FrameRenderer> frame_;
    Letterbox box_;
    bool mouseDown_ = false;
    bool moved_ = false;
    engine::Vec2 lastMouse_;
};

}  // namespace window
