// Replays: a stage and its seeds give one event log and hash, in one process and across two; another
// gameplay seed gives another; effects on or off change nothing in the fight.
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "battle/BattleFixture.h"

namespace tz::test {
namespace {

using BattleReplay = BattleFixture;

BattleRunConfig Fight(uint64_t gameplaySeed, bool effects = true) {
    BattleRunConfig c;
    c.stageId = 1;
    c.gameplaySeed = gameplaySeed;
    c.cosmeticSeed = 99;
    c.effects = effects;
    c.maxFrames = 60 * 150;
    c.placedBlocks = [](int) { return std::vector<PlacedBlock>{{2100, 1}, {2110, 1}, {2120, 0}, {2130, 0}}; };
    c.chooseAbility = [](GamePlay&) { return 5001; };
    return c;
}

std::string HashText(uint64_t h) {
    char text[32];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

// Run on its own by the cross-process test, which reads the line it prints.
TEST_F(BattleReplay, PrintsTheHashOfTheFixedStage) {
    if (!std::getenv("TZ_BATTLE_REPLAY_PRINT")) GTEST_SKIP() << "run by SameHashInAnotherProcess";
    const BattleRunResult r = Run(Fight(11));
    std::printf("replay-hash %s\n", HashText(r.hash).c_str());
}

TEST_F(BattleReplay, SameStageAndSeedsGiveTheSameHashTwiceAndAnotherSeedAnother) {
    const BattleRunResult first = Run(Fight(11));
    ASSERT_GT(first.log.size(), 50u);
    EXPECT_GT(FramesOf(first.log, BattleEvent::Kill).size(), 3u) << "the fight has kills to replay";
    Fresh();
    const BattleRunResult second = Run(Fight(11));
    EXPECT_EQ(first.hash, second.hash);
    EXPECT_EQ(first.frames, second.frames);
    Fresh();
    const BattleRunResult other = Run(Fight(12));
    EXPECT_NE(first.hash, other.hash);
    Fresh();
    const BattleRunResult plain = Run(Fight(11, false));
    EXPECT_EQ(first.hash, plain.hash) << "power saving changes only the looks";
}

TEST_F(BattleReplay, SameHashInAnotherProcess) {
    const BattleRunResult here = Run(Fight(11));
    const std::string command = "TZ_BATTLE_REPLAY_PRINT=1 /proc/" + std::to_string(getpid()) +
                                "/exe --gtest_filter=BattleReplay.PrintsTheHashOfTheFixedStage 2>/dev/null";
    FILE* child = popen(command.c_str(), "r");
    ASSERT_NE(child, nullptr);
    std::string found;
    char line[512];
    while (std::fgets(line, sizeof line, child)) {
        std::string s(line);
        if (s.rfind("replay-hash ", 0) == 0) found = s.substr(12, 16);
    }
    EXPECT_EQ(pclose(child), 0);
    EXPECT_EQ(found, HashText(here.hash));
}

}  // namespace
}  // namespace tz::test
