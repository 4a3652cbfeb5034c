#include "app/WindowModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace tz {

std::unique_ptr<window::View> OpenWindow(engine::World& world, const window::WindowOptions& options,
                                         std::string& error) {
    // Only the module installed beside this executable is loaded, never one found on a search path.
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        error = "cannot find the game's own folder: " + ec.message();
        return nullptr;
    }
    const std::filesystem::path module = self.parent_path() / window::kWindowModuleFile;
    // Kept loaded to the end: the view's code lives in it.
    void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        error = why ? why : "cannot load " + module.string();
        return nullptr;
    }
    auto open = reinterpret_cast<window::OpenViewFunction>(dlsym(handle, window::kOpenViewSymbol));
    if (!open) {
        error = module.string() + " has no " + window::kOpenViewSymbol;
        return nullptr;
    }
    return std::unique_ptr<window::View>(open(world, options, error));
}

}  // namespace tz
