// Pinned battles: a few fixed stages and seeds run headless must give these hashes, frame counts and
// outcomes. A changed battle rule moves them all, so they are updated on purpose, in the same commit as the
// rule, with the reason in its message; work meant only to be faster leaves them as they are. To print
// the table as the build now plays it:
//   TZ_PRINT_BATTLE_PINS=1 build/dev/tests/tz_battle_tests --gtest_filter='BattlePins.*'
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "battle/BattleFixture.h"

namespace tz::test {
namespace {

using BattlePins = BattleFixture;

struct Pin {
    int stage;
    uint64_t seed;
    int firstWeapon;  // five weapons from here, ten ids apart, all of one rank
    int rank;
    int ability;  // what every level-up takes
    uint64_t hash;
    int frames;
    bool success;
};

BattleRunConfig PinnedFight(const Pin& pin) {
    BattleRunConfig c;
    c.stageId = pin.stage;
    c.gameplaySeed = pin.seed;
    c.cosmeticSeed = 7;
    c.maxFrames = 60 * 150;
    c.placedBlocks = [pin](int) {
        std::vector<PlacedBlock> blocks;
        for (int i = 0; i < 5; ++i) blocks.push_back({pin.firstWeapon + 10 * i, pin.rank});
        return blocks;
    };
    c.chooseAbility = [pin](GamePlay&) { return pin.ability; };
    return c;
}

TEST_F(BattlePins, FixedStagesGiveThePinnedBattles) {
    const Pin pins[] = {
        // Plain weapons; then weapons with signature skills. Level-ups take attack speed, dodge, the heal
        // on a kill and the ranged damage reduction.
        {1, 11, 2100, 1, 5001, 0x76f4ca7bfae62391ull, 3177, true},
        {4, 3, 2300, 1, 5017, 0xc1a1fc5301fd953full, 4203, true},
        {12, 21, 2350, 2, 5011, 0xb4dc1f4514b41afbull, 6922, true},
        {40, 5, 2500, 3, 5016, 0x90be194ac226c221ull, 6210, false},
    };
    const bool print = std::getenv("TZ_PRINT_BATTLE_PINS") != nullptr;
    for (const Pin& pin : pins) {
        SCOPED_TRACE(testing::Message() << "stage " << pin.stage << " seed " << pin.seed);
        Fresh();
        const BattleRunResult r = Run(PinnedFight(pin));
        if (print)
            std::printf("        {%d, %" PRIu64 ", %d, %d, %d, 0x%016" PRIx64 "ull, %d, %s},\n", pin.stage,
                        pin.seed, pin.firstWeapon, pin.rank, pin.ability, r.hash, r.frames,
                        r.success ? "true" : "false");
        EXPECT_EQ(r.hash, pin.hash);
        EXPECT_EQ(r.frames, pin.frames);
        EXPECT_EQ(r.success, pin.success);
    }
}

}  // namespace
}  // namespace tz::test
