#pragma once
// Opens the game's window through the window module, loaded from beside the executable on first use:
// the headless game never loads it, nor SDL's libraries with it.
#include <memory>
#include <string>

#include "platform/window/View.h"

namespace tz {

// Null, with `error` set, when the module cannot be loaded or the window cannot be made.
std::unique_ptr<window::View> OpenWindow(engine::World& world, const window::WindowOptions& options,
                                         std::string& error);

}  // namespace tz
