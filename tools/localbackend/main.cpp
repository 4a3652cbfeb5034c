// The local HTTPS back end of the tests as a program to play against: it serves on 127.0.0.1 with a
// certificate authority made for this run, prints the address and the authority's file for the game's
// --backend and --ca-file, and serves until it is stopped (Ctrl-C or SIGTERM). Its accounts, saves,
// mail and purchases live in memory only. One mail with gems waits for every player.
#include <signal.h>

#include <cstdio>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/engine/Config.h"
#include "support/LocalBackend.h"

int main(int argc, char** argv) {
    const char* configFile = TZ_DEFAULT_CONFIG;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--config" && i + 1 < argc) {
            configFile = argv[++i];
        } else {
            std::fprintf(stderr, "usage: tz_local_backend [--config FILE]\n");
            return a == "--help" ? 0 : 2;
        }
    }
    engine::Config config;
    if (!config.LoadFile(configFile)) {
        std::fprintf(stderr, "cannot read the configuration %s\n", configFile);
        return 1;
    }
    // Blocked before the server's threads start, so that they inherit the mask and only sigwait sees
    // the stop.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    testsupport::LocalBackend backend(config);
    if (!backend.Start()) return 1;
    // The game's public-address look-up answers here too, so nothing leaves the machine.
    backend.SetReply("ip", "203.0.113.7");
    backend.AddMail({{"mailId", 1},
                     {"type", 3},
                     {"title", "Welcome"},
                     {"content", "A gift from the local back end"},
                     {"hasReward", true},
                     {"rewards", nlohmann::json::array({{{"rewardId", 1002}, {"amount", 500}}})},
                     {"expireAt", 4'000'000'000'000}});
    std::printf("backend: %s/api\nca-file: %s\n", backend.BaseUrl().c_str(), backend.CaFile().c_str());
    std::fflush(stdout);
    int received = 0;
    sigwait(&stop, &received);
    backend.Stop();
    return 0;
}
