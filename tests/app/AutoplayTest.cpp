// The executable's scripted player, run as a person runs it: `tzorvanimelka --headless --autoplay` with a
// settings folder of its own, offline or against the local back end. It must reach the lobby, look at its
// tabs, print the front bar, and end with exit code 0.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/define/GameDefine.h"
#include "platform/engine/Config.h"
#include "platform/engine/Settings.h"
#include "support/LocalBackend.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct GameRun {
    int exitCode = -1;
    std::string out;
    bool hung = false;
};

// Runs the game with `args` and collects its standard output. A run still going after `limit` is killed:
// that guards against a hang, it is not a measure of speed.
// `seen`, when given, is called with the output so far each time more arrives.
// `withLog`: the log (standard error) joins the output.
GameRun RunGame(const std::vector<std::string>& args, std::chrono::seconds limit = std::chrono::seconds(240),
                const std::function<void(const std::string&)>& seen = {}, bool withLog = false) {
    GameRun run;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    if (withLog)
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> all = {TZ_GAME_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, TZ_GAME_BINARY, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return run;
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    char buffer[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            run.hung = true;
            kill(pid, SIGKILL);
            break;
        }
        pollfd p{pipeFds[0], POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        run.out.append(buffer, static_cast<size_t>(n));
        if (seen) seen(run.out);
    }
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

bool Has(const std::string& out, const std::string& text) {
    return out.find(text) != std::string::npos;
}

size_t Count(const std::string& out, const std::string& text) {
    size_t n = 0;
    for (size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + 1)) ++n;
    return n;
}

class Autoplay : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tz-autoplay-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        settings_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(settings_, ec);
    }
    std::vector<std::string> Args() const {
        return {"--headless", "--autoplay", "--settings", settings_.string()};
    }
    // Against the local back end.
    std::vector<std::string> ArgsWith(const testsupport::LocalBackend& backend) const {
        std::vector<std::string> args = Args();
        for (const std::string& a : {std::string("--backend"), backend.BaseUrl() + "/api",
                                     std::string("--ca-file"), backend.CaFile()})
            args.push_back(a);
        return args;
    }
    fs::path settings_;
};

// A mail "Welcome" holding 500 gems.
nlohmann::json WelcomeMail(int mailId) {
    return {{"mailId", mailId},
            {"type", 3},
            {"title", "Welcome"},
            {"content", "A gift"},
            {"hasReward", true},
            {"rewards", nlohmann::json::array({{{"rewardId", 1002}, {"amount", 500}}})},
            {"expireAt", 4'000'000'000'000}};
}

// Against the local back end, started before each test.
class AutoplayWithBackend : public Autoplay {
  protected:
    static engine::Config GameConfig() {
        engine::Config config;
        EXPECT_TRUE(config.LoadFile(TZ_TEST_SOURCE_DIR "/config/game.json"));
        return config;
    }
    void SetUp() override {
        Autoplay::SetUp();
        ASSERT_TRUE(backend.Start());
    }
    testsupport::LocalBackend backend{GameConfig()};
};

// Offline: the first run offers the sign-in choice and plays as a guest; the second run repeats it.
TEST_F(Autoplay, OfflineTheFirstRunSignsInAsAGuestAndTheNextRepeatsIt) {
    struct Case {
        const char* run;
        const char* signIn;
        const char* stamina;  // when the lobby first shows
        const char* stage;    // the lobby tab then
        const char* tutorial;
    };
    // The first run follows the tutorial through stages 1 and 2, wins stages 3 and 4 from the stage list
    // and ends on stage 5, so the second starts there with those battles' stamina spent and the tutorial
    // one step on.
    for (const Case& c : {Case{"first", "tap guest sign-in", "front bar: stamina 25/25 (refill full), gold ",
                               "Mossy Outskirts | Stage 1 | Wave 1/3", "tutorial: progress 30 -> 40"},
                          Case{"second", "sign-in: the stored choice repeats", "front bar: stamina 5/25",
                               "Mossy Outskirts | Stage 5 | Wave 1/4", "tutorial: progress 60 -> 70"}}) {
        SCOPED_TRACE(c.run);
        const GameRun run = RunGame(Args());
        ASSERT_FALSE(run.hung) << run.out;
        EXPECT_EQ(run.exitCode, 0) << run.out;
        EXPECT_TRUE(Has(run.out, "scene GameLogo: version label \"Ver.1.05\"")) << run.out;
        EXPECT_TRUE(Has(run.out, c.signIn)) << run.out;
        EXPECT_TRUE(Has(run.out, "loading 75%")) << run.out;
        EXPECT_TRUE(Has(run.out, "scene GameLobby, screen on top: PanelMainFore")) << run.out;
        EXPECT_TRUE(Has(run.out, "tab Shop")) << run.out;
        // The second run keeps what the first took in the shop and the battle.
        EXPECT_TRUE(Has(run.out, c.stamina)) << run.out;
        EXPECT_TRUE(Has(run.out, "tab Shop")) << run.out;
        EXPECT_TRUE(Has(run.out, std::string("lobby tab: ") + c.stage + " | battle costs stamina x5"))
            << run.out;
        EXPECT_TRUE(Has(run.out, c.tutorial)) << run.out;
        EXPECT_TRUE(Has(run.out, "free item taken: sold out yes")) << run.out;
        // Each run visits the shop again at its end; the packages open past stage 8, further than one run's
        // stamina carries the player, so it is lent the stage for that look.
        for (const char* line :
             {"refresh pop-up: Shop Refresh | Left today ", "packages: the player is lent stage 9",
              "packages: small $4.99 | large $19.99 locked", "tap small package", "tap close packages"})
            EXPECT_TRUE(Has(run.out, line)) << line << "\n" << run.out;
        EXPECT_TRUE(Has(run.out, std::string("battle result: ")));
        EXPECT_TRUE(Has(run.out, "done: reached the lobby and looked at its tabs")) << run.out;
        // A stage lent for a look at a screen never sets off the tutorial's step for that stage.
        EXPECT_FALSE(Has(run.out, "step quick battle")) << run.out;
        // The second run keeps what the first took in the shop and earned in the progression chapter: its
        // stage 6 opens the daily offers, one of which it buys with the gold won.
        if (c.run == std::string("second")) {
            for (const char* line : {"daily offers: ", "daily offer pop-up: ", "tap buy the daily offer",
                                     "daily offer: sold out yes",
                                     "deck slot choice: ", "deck 1 now holds 2150 2110 2120 2130 2140"})
                EXPECT_TRUE(Has(run.out, line)) << line << "\n" << run.out;
            continue;
        }
        EXPECT_TRUE(Has(run.out, "front bar: stamina 25/25 (refill full), gold 0, gems 0, tab Lobby"))
            << run.out;
        EXPECT_TRUE(Has(run.out, "lobby tab: Mossy Outskirts | Stage 1 | Wave 1/3 | battle costs stamina x5"))
            << run.out;
        // The tutorial leads into the first battle, then to a potential, stage 2 and the first weapon box.
        for (const char* line :
             {"tap tutorial's BtnStartBattle", "tutorial: progress 0 -> 10", "tap tutorial's BtnCreateBlock",
              "tutorial: progress 10 -> 20", "tutorial's potential raised: ", "tutorial: progress 20 -> 30",
              "battle result: victory stage 2 ", "tutorial's received items: 1001x50 "})
            EXPECT_TRUE(Has(run.out, line)) << line << "\n" << run.out;
        // The progression chapter plays with what the battles gave: the stages open, one box for the
        // stones won; the quick battle only on a lent stage, claimed through the video alone.
        EXPECT_TRUE(Has(run.out, "stage list: stages 1 to 10, 3 selected | 3 open, 7 locked")) << run.out;
        EXPECT_TRUE(Has(run.out, "battle result: victory stage 3 ")) << run.out;
        EXPECT_TRUE(Has(run.out, "stage list: stages 1 to 10, 4 selected")) << run.out;
        EXPECT_TRUE(Has(run.out, "battle result: victory stage 4 ")) << run.out;
        EXPECT_TRUE(Has(run.out, "box levels: [Box levels] [Lv1  #a 50  #b 0  x3 / x0 / x0  0/1000]"))
            << run.out;
        EXPECT_TRUE(Has(run.out, "weapon boxes: Lv1 1/10 | stones 66/35 | boxes x1")) << run.out;
        EXPECT_TRUE(Has(run.out, "received items: 1001x50 1002x0 2")) << run.out;
        EXPECT_TRUE(Has(run.out, "weapon boxes: Lv1 2/10 | stones 31/0 | boxes x0")) << run.out;
        // The starter weapon's copies do not pay for its next level; the bow the box brought is upgraded.
        for (const char* line :
             {"tap weapon 2120 ", "tap upgrade ", "weapon information: Bow (Normal) level 2 "})
            EXPECT_TRUE(Has(run.out, line)) << line << "\n" << run.out;
        // Whether the box brought a weapon outside the deck is the draw's; the second run's boxes do.
        EXPECT_TRUE(Has(run.out, "deck 1 now holds ") ||
                    Has(run.out, "weapon tab: every owned weapon is in the deck"))
            << run.out;
        EXPECT_TRUE(Has(run.out, "stamina screen: ")) << run.out;
        for (const char* line :
             {"quick battle: the player is lent stage 12",
              "quick battle: Best stage: 11 | stones x28 gold x454 | Left today: 5/5 #c 10",
              "tap quick battle for a video", "tap close quick battle"})
            EXPECT_TRUE(Has(run.out, line)) << line << "\n" << run.out;
        EXPECT_FALSE(Has(run.out, "quick battle for stamina")) << run.out;
        // The goals chapter: the first artifact summon's reveal, and both tabs of the missions screen.
        for (const char* line :
             {"artifacts: pieces 30 | essence 0 | 23 artifacts", "artifact obtained: 5600 x1 | pieces left 0",
              "daily quests tab: 10 rows shown | Refresh ", "daily quest: Start the game today | #b x 20",
              "missions tab: 15 rows shown | first: ", "mission: Log in on many days | #b x 20 | 1/1"})
            EXPECT_TRUE(Has(run.out, line)) << line << "\n" << run.out;
        // Offline no gem pack is bought: the pop-ups are closed unpaid and the gem refresh refused, until
        // the later visit; the offers and the package button are still locked on the first visit. The later
        // visit's lobby tab brings the stage's tutorial notice, read before the packages are tapped.
        for (const char* line :
             {"gold pack pop-up: Gold pouch | A pouch of 1000 gold. | #b 60 (cannot pay)",
              "tap close the pop-up", "weapon box pop-up: Normal weapon box | #b 250 (cannot pay) | gold x ",
              "tap close the weapon box", "daily offers locked at stage 3",
              "refresh pop-up: Shop Refresh | Left today 3/3 for #b 50 | Left today 3/3 by video",
              "gem refresh refused: 20 gems, 50 needed", "video refresh not made: ", "tap close refresh",
              "package button hidden at stage 3"})
            EXPECT_TRUE(Has(run.out, line)) << line << "\n" << run.out;
    }
}

// The scripted player's battles on its default seed and on seed 5, pinned. A changed battle rule moves
// them: update them on purpose in the same commit as the rule, with the reason in its message; work
// meant only to be faster leaves them as they are. The lines as the build now plays them:
//   build/dev/tzorvanimelka --headless --autoplay --settings $(mktemp -d) | grep 'battle result:'
// and the same with --seed 5.
const std::vector<std::string> kPinnedDefaultSeed = {
    "battle result: victory stage 1 waves 3/3 kills 29/29 frames 3899 hash 55f9277d9b119213",
    "battle result: victory stage 2 waves 3/3 kills 29/29 frames 4087 hash f1c26d8adba8bcc6",
    "battle result: victory stage 3 waves 4/4 kills 42/42 frames 5296 hash 57077cd85b833a98",
    "battle result: victory stage 4 waves 4/4 kills 42/42 frames 5450 hash 7b7e9765ad139d25",
};
const std::vector<std::string> kPinnedSeed5 = {
    "battle result: victory stage 1 waves 3/3 kills 29/29 frames 4253 hash 4d5c08c8dbdd7150",
    "battle result: victory stage 2 waves 3/3 kills 29/29 frames 3893 hash 47445a0a4443ff19",
    "battle result: victory stage 3 waves 4/4 kills 42/42 frames 5088 hash bcb2b586c06939a2",
    "battle result: victory stage 4 waves 4/4 kills 42/42 frames 5082 hash 47c1695c8d16a251",
};

// Every "battle result:" line of a run, in order.
std::vector<std::string> ResultLines(const std::string& out) {
    std::vector<std::string> lines;
    for (size_t at = out.find("battle result: "); at != std::string::npos;
         at = out.find("battle result: ", at + 1))
        lines.push_back(out.substr(at, out.find('\n', at) - at));
    return lines;
}

// The battle chapter: stage 1 won on the default seed, one seed gives one line however often it runs, and
// the battles of both seeds are the pinned ones.
TEST_F(Autoplay, TheScriptedPlayerWinsStageOneAndASeedReplaysItsLine) {
    auto resultLine = [](const std::string& out) {
        const std::vector<std::string> lines = ResultLines(out);
        return lines.empty() ? std::string() : lines.front();
    };
    const GameRun first = RunGame(Args());
    ASSERT_FALSE(first.hung) << first.out;
    EXPECT_EQ(first.exitCode, 0) << first.out;
    EXPECT_EQ(resultLine(first.out).rfind("battle result: victory stage 1 waves 3/3 kills ", 0), 0u)
        << first.out;
    EXPECT_EQ(ResultLines(first.out), kPinnedDefaultSeed);
    EXPECT_TRUE(Has(first.out, "in battle: WAVE 1/3")) << first.out;
    EXPECT_TRUE(Has(first.out, "tap ability")) << first.out;
    EXPECT_TRUE(Has(first.out, "pause: time scale 0.0")) << first.out;
    EXPECT_TRUE(Has(first.out, "result screen: Victory! | Stage 1 | Waves 3/3")) << first.out;
    // The in-battle labels at a wave's start, and offline no video pays for the extra battle, so the
    // stamina the next start needs is kept.
    EXPECT_TRUE(Has(first.out, "in battle: WAVE 2/3 | ")) << first.out;
    EXPECT_TRUE(Has(first.out, " | Lv.2 exp ")) << first.out;
    // The pause screen's music slider turned down shows there; it is turned back before the resume.
    EXPECT_TRUE(Has(first.out, " | music 3 | sounds 5 | power saving off")) << first.out;
    EXPECT_TRUE(Has(first.out, " | music 5 | sounds 5 | power saving on")) << first.out;
    EXPECT_TRUE(Has(first.out, "video refill: No video is ready yet.")) << first.out;
    EXPECT_TRUE(Has(first.out, "extra battle: stamina 5 -> 5, costs 5, left out")) << first.out;
    EXPECT_FALSE(Has(first.out, "tap give up")) << first.out;
    std::vector<std::string> lines;
    for (int i = 0; i < 2; ++i) {
        TearDown();
        SetUp();
        std::vector<std::string> args = Args();
        args.insert(args.end(), {"--seed", "5"});
        const GameRun run = RunGame(args);
        ASSERT_EQ(run.exitCode, 0) << run.out;
        lines.push_back(resultLine(run.out));
        if (i == 0) {
            EXPECT_EQ(ResultLines(run.out), kPinnedSeed5);
        }
    }
    EXPECT_FALSE(lines[0].empty());
    EXPECT_EQ(lines[0], lines[1]);
    EXPECT_NE(lines[0].find(" hash "), std::string::npos);
}

// Ten runs on one settings folder, as a person runs the main job again and again: each ends well, and
// neither the stage nor the tutorial ever goes back. The stamina runs out in the second run; from the
// third on the first battle already finds the stamina screen, and the run says when the next battle can
// start. The runs are not paced to the clock (a frame count far beyond a run's), which changes nothing a
// run does offline.
TEST_F(Autoplay, TenRunsOnOneSettingsFolderEachEndWellAndProgressNeverGoesBack) {
    std::vector<std::string> args = Args();
    args.insert(args.end(), {"--frames", "100000000"});
    const std::regex stageLine(R"(lobby tab: [^|]*\| Stage (\d+) \|)");
    const std::regex tutorialLine(R"(tutorial: progress (\d+)(?: -> (\d+))?)");
    // The weapon tapped just before an upgrade.
    const std::regex upgradeLine(
        R"(tap weapon (\d+) at [^\n]*\n[^\n]*weapon information: [^\n]*\n[^\n]*tap upgrade at)");
    int lastStage = 0, lastTutorial = 0;
    std::set<int> upgraded;
    for (int i = 1; i <= 10; ++i) {
        SCOPED_TRACE("run " + std::to_string(i));
        const GameRun run = RunGame(args);
        ASSERT_FALSE(run.hung) << run.out;
        ASSERT_EQ(run.exitCode, 0) << run.out;
        ASSERT_TRUE(Has(run.out, "done: reached the lobby and looked at its tabs")) << run.out;
        std::smatch m;
        ASSERT_TRUE(std::regex_search(run.out, m, stageLine)) << run.out;
        const int stage = std::stoi(m[1]);
        EXPECT_GE(stage, lastStage) << run.out;
        lastStage = stage;
        for (auto it = std::sregex_iterator(run.out.begin(), run.out.end(), tutorialLine);
             it != std::sregex_iterator(); ++it)
            for (size_t group : {1u, 2u})
                if ((*it)[group].matched) {
                    const int progress = std::stoi((*it)[group]);
                    EXPECT_GE(progress, lastTutorial) << it->str() << "\n" << run.out;
                    lastTutorial = progress;
                }
        for (auto it = std::sregex_iterator(run.out.begin(), run.out.end(), upgradeLine);
             it != std::sregex_iterator(); ++it)
            upgraded.insert(std::stoi((*it)[1]));
        // From the third run the first battle finds too little stamina; offline the gems never pay for a
        // refill.
        if (i >= 3) {
            for (const char* line : {"stamina short: ", "battle left out: the next battle can start in "})
                EXPECT_TRUE(Has(run.out, line)) << line << "\n" << run.out;
        }
    }
    EXPECT_GT(lastStage, 1);
    // The starter weapon's copies run short before the others': other weapons get the upgrades then.
    EXPECT_TRUE(upgraded.count(2100)) << ::testing::PrintToString(upgraded);
    EXPECT_GT(upgraded.size(), 1u) << ::testing::PrintToString(upgraded);
}

TEST_F(AutoplayWithBackend, WithABackEndTheGuestAsksItsTimeAndConsent) {
    const std::vector<std::string> args = ArgsWith(backend);

    const GameRun run = RunGame(args);
    ASSERT_FALSE(run.hung) << run.out;
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_TRUE(Has(run.out, "front bar: stamina 25/25 (refill full), gold 0, gems 0")) << run.out;
    EXPECT_TRUE(Has(run.out, "done: reached the lobby and looked at its tabs")) << run.out;
    EXPECT_TRUE(Has(run.out, "received: 1002 x220")) << run.out;
    EXPECT_TRUE(backend.LastRequest("purchaseProduct").has_value());
    const auto consent = backend.LastRequest("getGDPRMessageNew");
    ASSERT_TRUE(consent.has_value());
    EXPECT_EQ(consent->method, "GET");
    const auto time = backend.LastRequest("getCurrentServerTime");
    ASSERT_TRUE(time.has_value());
    EXPECT_TRUE(time->decoded);
    EXPECT_TRUE(Has(time->json, R"("playerId":"guest")")) << time->json;
    EXPECT_TRUE(Has(run.out, "battle result: victory stage 1 ")) << run.out;
    // A video pays for the extra battle: double speed on around a pause and off again, then given up
    // from the pause screen, which ends the battle lost.
    for (const char* line : {"extra battle: stamina ", ", costs 5, played to give up",
                             "double speed: on, time scale 1.5", "double speed: off, time scale 1.0",
                             "tap give up", "result screen: ", "battle result: defeat stage "})
        EXPECT_TRUE(Has(run.out, line)) << line << "\n" << run.out;

    // The same settings again: the stored sign-in repeats and the road is played to its end once more.
    const GameRun again = RunGame(args);
    ASSERT_FALSE(again.hung) << again.out;
    EXPECT_EQ(again.exitCode, 0) << again.out;
    for (const char* line : {"sign-in: the stored choice repeats", "battle result: victory stage 5 ",
                             "done: reached the lobby and looked at its tabs"})
        EXPECT_TRUE(Has(again.out, line)) << line << "\n" << again.out;
    // The back end's videos refill stamina for stages 6 and 7; clearing 7 brings up the review prompt.
    for (const char* line : {"stamina refilled: ", "battle result: victory stage 7 ", "review prompt: [",
                             "tap four stars", "review: "})
        EXPECT_TRUE(Has(again.out, line)) << line << "\n" << again.out;

    // A third time: the day's videos are spent and the stamina runs out; the gems the packs brought pay
    // for a refill (100 of them for 25 stamina), and the battle is played.
    const GameRun third = RunGame(args);
    ASSERT_FALSE(third.hung) << third.out;
    EXPECT_EQ(third.exitCode, 0) << third.out;
    const size_t refill = third.out.find("stamina refilled for gems: 0 -> 25, gems ");
    ASSERT_NE(refill, std::string::npos) << third.out;
    EXPECT_NE(third.out.find("battle result: victory stage ", refill), std::string::npos) << third.out;
    EXPECT_TRUE(Has(third.out, "done: reached the lobby and looked at its tabs")) << third.out;
}

// The save upload that follows a purchase answers late: its loading screen is still up when the
// received items can be closed, and the close waits for it instead of landing on it.
TEST_F(AutoplayWithBackend, ASaveUploadAnsweringAfterThePurchaseRevealDelaysTheCloseTap) {
    backend.FailFunction("dataSave", testsupport::LocalBackend::Failure::NoAnswer);
    // Uploads are held until the received items can be closed: the upload is then still unanswered and
    // its loading screen up.
    bool released = false;
    const GameRun run = RunGame(ArgsWith(backend), std::chrono::seconds(240), [&](const std::string& out) {
        if (released || !Has(out, "received: 1002 x220")) return;
        released = true;
        backend.ClearFailures();
        backend.ReleaseHeld();
    });
    ASSERT_FALSE(run.hung) << run.out;
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_TRUE(released) << run.out;
    EXPECT_TRUE(backend.LastRequest("dataSave").has_value());
    EXPECT_TRUE(Has(run.out, "received: 1002 x220")) << run.out;
    EXPECT_TRUE(Has(run.out, "done: reached the lobby and looked at its tabs")) << run.out;
}

// A fresh start whose back end asks for consent: the player answers the consent screen, then in the
// lobby opens the options and the mailbox and switches the language and back.
TEST_F(AutoplayWithBackend, AFreshStartAnswersTheConsentScreenAndVisitsTheOptions) {
    backend.SetReply("getGDPRMessageNew", R"({"result":1,"a1":"Adverts","a2":"Privacy first","a4":"_eu"})");
    const std::vector<std::string> args = ArgsWith(backend);

    const GameRun run = RunGame(args);
    ASSERT_FALSE(run.hung) << run.out;
    EXPECT_EQ(run.exitCode, 0) << run.out;
    for (const char* line :
         {"consent screen: \"Privacy first\" | \"Adverts\" | privacy page "
          "https://example.invalid/privacy_eu",
          "consent answered: advert consent 1", "| Ver 1.05 | music 5/10, sound 5/10", "mailbox: no mail",
          "language now Korean (stored 1); lobby rebuilt", "language now English (stored 0); lobby rebuilt",
          "done: reached the lobby and looked at its tabs"})
        EXPECT_TRUE(Has(run.out, line)) << line << "\n" << run.out;
}

// With a back end the guest signs in from the options; the mail of the login reply is listed, read
// and claimed: the claim reaches the back end once and its gems are added.
TEST_F(AutoplayWithBackend, SigningInFromTheOptionsBringsTheMailWhichIsReadAndClaimed) {
    backend.AddMail(WelcomeMail(41));

    const GameRun run = RunGame(ArgsWith(backend));
    ASSERT_FALSE(run.hung) << run.out;
    EXPECT_EQ(run.exitCode, 0) << run.out;
    for (const char* line :
         {"options: ID: L1000000001", "mailbox row 00: Welcome", "mail: Welcome  A gift | rewards [#b 500]",
          "; row greyed", "done: reached the lobby and looked at its tabs"})
        EXPECT_TRUE(Has(run.out, line)) << line << "\n" << run.out;
    // The gems as the mail is read, and after the claim.
    const size_t claimed = run.out.find("mail claimed: gems ");
    ASSERT_NE(claimed, std::string::npos) << run.out;
    const size_t read = run.out.rfind("mail: ", claimed);
    ASSERT_NE(read, std::string::npos) << run.out;
    const int before = std::stoi(run.out.substr(run.out.find("| gems ", read) + 7));
    const int after = std::stoi(run.out.substr(claimed + 19));
    EXPECT_EQ(after, before + 500) << run.out;
    int claims = 0;
    for (const auto& r : backend.Requests()) claims += r.function == "claimMailRewardData";
    EXPECT_EQ(claims, 1);
    const auto claim = backend.LastRequest("claimMailRewardData");
    ASSERT_TRUE(claim.has_value());
    EXPECT_TRUE(Has(claim->json, R"("mailId":41)")) << claim->json;
}

// Every way a mail claim can fail: the notice is read and closed, then the mail, which keeps its rewards,
// and the road goes on to its end.
class AutoplayMailClaimFault : public AutoplayWithBackend,
                               public ::testing::WithParamInterface<testsupport::LocalBackend::Failure> {};

TEST_P(AutoplayMailClaimFault, AFailedClaimClosesTheMailAndTheRoadGoesOn) {
    backend.AddMail(WelcomeMail(42));
    backend.FailFunction("claimMailRewardData", GetParam());
    const GameRun run = RunGame(ArgsWith(backend));
    ASSERT_FALSE(run.hung) << run.out;
    EXPECT_EQ(run.exitCode, 0) << run.out;
    for (const char* line : {"tap claim mail", "claim failed: ", "tap mail close", "tap mailbox close",
                             "done: reached the lobby and looked at its tabs"})
        EXPECT_TRUE(Has(run.out, line)) << line << "\n" << run.out;
    EXPECT_FALSE(Has(run.out, "mail claimed: ")) << run.out;
}

using Failure = testsupport::LocalBackend::Failure;
std::string FaultName(const ::testing::TestParamInfo<Failure>& info) {
    constexpr const char* kNames[] = {"Http500",  "Http404",       "Reset",
                                      "NoAnswer", "MalformedBody", "EmptyBody"};
    return kNames[static_cast<int>(info.param)];
}
INSTANTIATE_TEST_SUITE_P(EveryFault, AutoplayMailClaimFault,
                         ::testing::Values(Failure::Http500, Failure::Http404, Failure::Reset,
                                           Failure::NoAnswer, Failure::MalformedBody, Failure::EmptyBody),
                         FaultName);

// The cloud save that follows a purchase fails: its notice comes over the received items, and is read
// and closed before them.
TEST_F(AutoplayWithBackend, AFailedSaveUploadAfterAPurchaseIsReadAndClosed) {
    backend.FailFunction("dataSave", testsupport::LocalBackend::Failure::Http500);
    const GameRun run = RunGame(ArgsWith(backend));
    ASSERT_FALSE(run.hung) << run.out;
    EXPECT_EQ(run.exitCode, 0) << run.out;
    const size_t received = run.out.find("received: 1002 x220");
    ASSERT_NE(received, std::string::npos) << run.out;
    const size_t notice = run.out.find("notice after the purchase: ", received);
    ASSERT_NE(notice, std::string::npos) << run.out;
    EXPECT_NE(run.out.find("tap close received items", notice), std::string::npos) << run.out;
    EXPECT_TRUE(Has(run.out, "done: reached the lobby and looked at its tabs")) << run.out;
}

// A Korean device's first start asks for the agreements instead of the consent service: the player
// ticks one, then all, and goes on; the game plays in Korean, and the language change goes to English and
// back.
TEST_F(Autoplay, AKoreanDeviceAnswersTheAgreementScreenFirst) {
    std::vector<std::string> args = Args();
    args.insert(args.end(), {"--device-language", "Korean"});
    const GameRun run = RunGame(args);
    ASSERT_FALSE(run.hung) << run.out;
    EXPECT_EQ(run.exitCode, 0) << run.out;
    for (const char* line :
         {"agreement screen: [I agree to the privacy policy (required)] [I agree to the terms of service "
          "(required)] [Agree to all]",
          "agreement ticked: [x I agree to the privacy policy (required)] [I agree to the terms of service "
          "(required)] [Agree to all]",
          "agreement ticked: [x I agree to the privacy policy (required)] [x I agree to the terms of service "
          "(required)] [x Agree to all]",
          "agreement answered: closed", "sign-in choice: guest",
          "language now English (stored 0); lobby rebuilt", "language now Korean (stored 1); lobby rebuilt",
          "done: reached the lobby and looked at its tabs"})
        EXPECT_TRUE(Has(run.out, line)) << line << "\n" << run.out;
}

// Another copy holds the settings folder: this one plays on, tells the player once that nothing is
// saved, and the scripted player reads the notice out and answers it.
TEST_F(Autoplay, ACopyThatCannotSaveTellsThePlayerOnce) {
    engine::StoredSettings holder(settings_);
    ASSERT_TRUE(holder.IsOpen());
    const GameRun run = RunGame(Args());
    ASSERT_FALSE(run.hung) << run.out;
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(Count(run.out, "notice: The game cannot save on this device."), 1u) << run.out;
}

// A packed table that is there but does not read (cut short, or the build's key does not fit) stops the
// start at once with its name and exit code 1, instead of failing again on every use; a missing one
// leaves its table empty, said once by name.
TEST_F(Autoplay, ATableThatDoesNotReadStopsTheStartNamingIt) {
    const fs::path root = settings_ / "resources";
    fs::copy(TZ_TEST_RESOURCE_ROOT, root, fs::copy_options::recursive);
    const fs::path stages = root / "Data" / "StageTable.txt";
    std::string text;
    {
        std::ifstream in(stages, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::vector<std::string> args = {
        "--headless", "--settings", settings_.string(), "--resources", root.string(), "--frames", "300"};
    {
        std::ofstream(stages, std::ios::binary | std::ios::trunc) << text.substr(0, text.size() / 2);
        const GameRun run = RunGame(args, std::chrono::seconds(60), {}, true);
        ASSERT_FALSE(run.hung) << run.out;
        EXPECT_EQ(run.exitCode, 1) << run.out;
        EXPECT_TRUE(Has(run.out, "cannot start")) << run.out;
        EXPECT_TRUE(Has(run.out, "Data/StageTable")) << run.out;
        std::ofstream(stages, std::ios::binary | std::ios::trunc) << text;
    }
    {
        setenv("TZ_TABLEKEYTEXT", "not-the-key-0000", 1);
        const GameRun run = RunGame(args, std::chrono::seconds(60), {}, true);
        unsetenv("TZ_TABLEKEYTEXT");
        ASSERT_FALSE(run.hung) << run.out;
        EXPECT_EQ(run.exitCode, 1) << run.out;
        EXPECT_TRUE(Has(run.out, "does not decrypt")) << run.out;
    }
    {
        fs::remove(root / "Data" / "PurchaseTable.txt");
        const GameRun run = RunGame(args, std::chrono::seconds(60), {}, true);
        ASSERT_FALSE(run.hung) << run.out;
        EXPECT_EQ(run.exitCode, 0) << run.out;
        EXPECT_EQ(Count(run.out, "Data/PurchaseTable: not found"), 1u) << run.out;
    }
}

// The game account's save on the back end stands at stage 7 when this device signs in to it: the
// lobby reloads with it, the player clears stage 7, and the lobby asks for a review, which is answered
// with four stars. The account's save is this player's own cloud save of a first run with its stage
// counters set back, since a run jumps past stage 7.
TEST_F(AutoplayWithBackend, AClearOfStageSevenFromTheAccountsSaveBringsTheReviewPrompt) {
    const char* kAccount = "L1000000001";

    const GameRun first = RunGame(ArgsWith(backend));
    ASSERT_FALSE(first.hung) << first.out;
    ASSERT_EQ(first.exitCode, 0) << first.out;
    EXPECT_TRUE(Has(first.out, "cloud save: sent")) << first.out;
    const std::optional<std::string> uploaded = backend.Save(kAccount);
    ASSERT_TRUE(uploaded.has_value()) << first.out;
    nlohmann::json save = nlohmann::json::parse(GameDefine::Define::RunUnZip(*uploaded));
    ASSERT_GT(save["number"]["D4"].get<int>(), 7);
    save["number"]["D4"] = 7;
    save["number"]["D5"] = 1;
    backend.SetSave(kAccount, GameDefine::Define::RunZip(save.dump()));

    // Another device, whose start-up sign-in fails: it plays as a guest, and signs in from the options
    // once the back end answers again.
    TearDown();
    SetUp();
    backend.FailFunction("loginTzorvanimelka", testsupport::LocalBackend::Failure::Http500);
    bool answering = false;
    const GameRun run = RunGame(ArgsWith(backend), std::chrono::seconds(90), [&](const std::string& out) {
        if (answering || !Has(out, "options: GUEST")) return;
        answering = true;
        backend.ClearFailures();
    });
    ASSERT_FALSE(run.hung) << run.out;
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_TRUE(answering) << run.out;
    for (const char* line :
         {"sign-in: the server save is loaded; lobby rebuilt", "| Stage 7 |",
          "battle result: victory stage 7 ", "review prompt: ", "review: stars lit 5", "review: stars lit 4",
          "review closed: ", "done: reached the lobby and looked at its tabs"})
        EXPECT_TRUE(Has(run.out, line)) << line << "\n" << run.out;
}

// The guest's time request hangs: the game gives up on it after its time-out and goes on to the lobby,
// and so does the scripted player, which waits longer than that.
TEST_F(AutoplayWithBackend, AHangingRequestEndsInTheGamesRecoveryNotInTheScriptGivingUp) {
    backend.FailFunction("getCurrentServerTime", testsupport::LocalBackend::Failure::NoAnswer);
    const std::vector<std::string> args = ArgsWith(backend);

    const GameRun run = RunGame(args);
    ASSERT_FALSE(run.hung) << run.out;
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_TRUE(Has(run.out, "done: reached the lobby and looked at its tabs")) << run.out;
    EXPECT_EQ(backend.HeldCount(), 1);
}

}  // namespace
