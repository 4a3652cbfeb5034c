/*
 * Turns the command line into an AppOptions in one pass from left to right, with the help text
 * kept beside it. Flags set a field directly, while options with a value take the following
 * argument, and numbers are checked before they are stored. The first argument that cannot be used
 * ends the pass with false and a message in `error`; what was stored before it stays in `out`.
 */
#include "app/AppOptions.h"

#include <charconv>
#include <cstring>
#include <string_view>

namespace tz {

// The text is one string literal, so the pointer stays valid for the whole run and the caller
// frees nothing.
const char* AppUsage() {
    return "usage: tzorvanimelka [options]\n"
           "  --headless            run without a window (the default)\n"
           "  --window              play in a window: the mouse is the finger, Escape the back key\n"
           "  --screenshot FILE     write a PNG of the last frame on exit (off screen without --window)\n"
           "  --autoplay            a scripted player presses through the screens and prints them\n"
           "  --resources DIR       resource root\n"
           "  --settings DIR        folder of the stored settings file\n"
           "  --config FILE         build configuration (config/game.json)\n"
           "  --backend URL         back-end base address, also asked for consent (default: offline)\n"
           "  --ca-file FILE        extra certificate authority for the back end\n"
           "  --device-language L   the device's system language (Korean, Japanese, ...; default English)\n"
           "  --seconds N           stop after N seconds of game-loop time\n"
           "  --frames N            stop after N frames (fixed 1/60 s steps)\n"
           "  --seed N              fix the random seed\n"
           "  --verbose             debug logging\n"
           "  --help\n";
}

namespace {
template <class T>
bool ParseNumber(std::string_view s, T& out) {
    // The whole text has to be a number: for "12x" from_chars stops at the x, so p is not the end
    // and the result is false. Empty text and a value too large for T come back as an error code
    // and fail too.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

// A repeated option overwrites the earlier one, so "--window --headless" ends without a window.
// Numeric fields stay empty unless their option is given, which keeps "--frames 0" distinct from
// no limit at all.
bool ParseAppOptions(int argc, char** argv, AppOptions& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        auto value = [&](std::string& dst) {
            if (i + 1 >= argc) {
                error = std::string(a) + " needs a value";
                return false;
            }
            // Moving the loop's own index on keeps the value from being read as an option in the
            // next round. The argument is taken as it stands, whatever it begins with.
            dst = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            out.window = false;
        } else if (a == "--window") {
            out.window = true;
        } else if (a == "--screenshot") {
            if (!value(out.screenshot)) return false;
        } else if (a == "--autoplay") {
            out.autoplay = true;
        } else if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--verbose") {
            out.verbose = true;
        } else if (a == "--resources") {
            if (!value(out.resourceRoot)) return false;
        } else if (a == "--settings") {
            if (!value(out.settingsDir)) return false;
        } else if (a == "--config") {
            if (!value(out.configFile)) return false;
        } else if (a == "--backend") {
            if (!value(out.backend)) return false;
        } else if (a == "--ca-file") {
            if (!value(out.caFile)) return false;
        } else if (a == "--device-language") {
            if (!value(out.deviceLanguage)) return false;
        } else if (a == "--seconds") {
            double d = 0;
            if (!value(v)) return false;
            if (!ParseNumber(v, d) || d < 0) {
                error = "--seconds needs a number of seconds";
                return false;
            }
            out.seconds = d;
        } else if (a == "--frames") {
            int64_t n = 0;
            if (!value(v)) return false;
            if (!ParseNumber(v, n) || n < 0) {
                error = "--frames needs a whole number";
                return false;
            }
            out.frames = n;
        } else if (a == "--seed") {
            uint64_t n = 0;
            if (!value(v)) return false;
            // No sign check is needed here: from_chars accepts a minus only for signed types, so
            // "-1" already fails to parse.
            if (!ParseNumber(v, n)) {
                error = "--seed needs a whole number";
                return false;
            }
            out.seed = n;
        } else {
            error = "unknown option " + std::string(a);
            return false;
        }
    }
    return true;
}

}  // namespace tz
