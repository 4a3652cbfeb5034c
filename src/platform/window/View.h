#pragma once
// What the game's loop needs of its window, free of SDL: the window library is a module the game loads
// only when a window or a screenshot is asked for, so the headless game loads none of SDL's libraries.
// The module's engine and widget symbols are the executable's own.
#include <string>

namespace engine {
class World;
}

namespace window {

// Where the game's fonts are installed: DejaVu Sans (fonts-dejavu-core), Noto Sans CJK for the glyphs it
// lacks (fonts-noto-cjk) and the colour emoji font the stand-in pictures come from
// (fonts-noto-color-emoji).
inline constexpr const char* kDefaultFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kDefaultFallbackFontFile =
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
inline constexpr const char* kDefaultPictureFontFile = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

struct WindowOptions {
    bool offscreen = false;
    // Pixels; 0 fits the design size in the desktop (a window) or takes half of it (off screen).
    int width = 0, height = 0;
    std::string title = "Tzorvanimelka";
    std::string fontFile = kDefaultFontFile;
    std::string fallbackFontFile = kDefaultFallbackFontFile;
    std::string pictureFontFile = kDefaultPictureFontFile;
};

class View {
  public:
    virtual ~View() = default;
    // Turns the events queued since the last call into the world's input.
    virtual void PollEvents() = 0;
    // Draws the world as it stands and shows it.
    virtual void Draw() = 0;
    // Draws the world as it stands into a PNG file.
    virtual bool SavePng(const std::string& path) = 0;
};

// The module's entry: a new view on `world`, or null with `error` set.
using OpenViewFunction = View* (*)(engine::World& world, const WindowOptions& options, std::string& error);
inline constexpr const char* kOpenViewSymbol = "tz_window_open_view";
// The module's file, beside the executable.
inline constexpr const char* kWindowModuleFile = "tzorvanimelka-window.so";

}  // namespace window
