#pragma once
// Command-line options of the executable.
#include <cstdint>
#include <optional>
#include <string>

namespace tz {

struct AppOptions {
    std::string resourceRoot;    // default: the build's resource folder
    std::string settingsDir;     // default: the user's data folder
    std::string configFile;      // default: the build's config/game.json
    std::string backend;         // back-end base address; empty plays offline
    std::string caFile;          // extra certificate authority for the back end
    std::string deviceLanguage;  // the stand-in device's system language by name; empty: English
    std::optional<double> seconds;
    std::optional<int64_t> frames;
    std::optional<uint64_t> seed;
    bool window = false;     // draw the game in a window, the mouse as the finger (--headless: not)
    std::string screenshot;  // a PNG of the last frame, written on exit (off screen without --window)
    bool autoplay = false;
    bool help = false;
    bool verbose = false;
};

const char* AppUsage();
bool ParseAppOptions(int argc, char** argv, AppOptions& out, std::string& error);

}  // namespace tz
