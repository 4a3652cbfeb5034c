// The entry the game looks up when it loads the window module (View.h).
#include "platform/window/View.h"
#include "platform/window/Window.h"

extern "C" __attribute__((visibility("default"))) window::View* tz_window_open_view(
    engine::World& world, const window::WindowOptions& options, std::string& error) {
    return window::Window::Open(world, options, error).release();
}

// The type the game's loader casts the entry to.
static_assert(std::is_same_v<decltype(&tz_window_open_view), window::OpenViewFunction>);
