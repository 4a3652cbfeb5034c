// tzorvanimelka: runs the game. Headless by default; the frame loop steps the wall clock, or a fixed
// step when a frame count is given, so a run can be replayed.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "app/AppOptions.h"
#include "app/Game.h"
#include "platform/engine/Log.h"

int main(int argc, char** argv) {
    tz::AppOptions options;
    std::string error;
    if (!tz::ParseAppOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "tzorvanimelka: %s\n%s", error.c_str(), tz::AppUsage());
        return 2;
    }
    if (options.help) {
        std::fputs(tz::AppUsage(), stdout);
        return 0;
    }
    return tz::RunGame(options);
}
