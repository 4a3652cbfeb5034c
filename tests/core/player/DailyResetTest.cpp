// The daily reset at 00:00 UTC, stamina regeneration and the six daily shop offers.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "core/define/GameDefine.h"
#include "core/player/PlayerStoreFixture.h"
#include "core/tables/StaticTables.h"
#include "platform/engine/Random.h"
#include "support/ClockMoves.h"

namespace {

using namespace std::chrono;
using PC = PlayerCounters;
using PV = PlayerValues;

struct Offer {
    int item = -7, amount = -7, currency = -7, price = -7, bought = -7;
    bool operator==(const Offer&) const = default;
};

Offer Read(int slot) {
    Offer o;
    PV::ReadShopOffer("U0" + std::to_string(slot), o.item, o.amount, o.currency, o.price, o.bought);
    return o;
}

int64_t Now() {
    return GameDefine::Define::GetCurrentTime().ToBinary();
}

class DailyResetTest : public tz::test::PlayerStoreFixture {
  protected:
    static void DirtyTheDailyCounters() {
        PC::staminaRefillCounts.SetAll({2, 1});
        PC::quickBattleCounts.SetAll({1, 4});
        PC::shopRefreshCounts.SetAll({3, 1});
        PC::questProgress.SetAt(4, 2);
        PC::questClaimed.SetAt(4, 1);
    }
    static bool DailyCountersClear() {
        return PC::staminaRefillCounts.ToJson() == "[0,0]" && PC::quickBattleCounts.ToJson() == "[0,0]" &&
               PC::shopRefreshCounts.ToJson() == "[0,0]" && PC::questProgress.GetAt(4) == 0 &&
               PC::questClaimed.GetAt(4) == 0;
    }
    // The price a weapon offer of this many copies must carry.
    static void ExpectPricedByGrade(const Offer& o) {
        const WeaponInfo* info = WeaponCatalog::Instance().GetWeaponInfo(o.item);
        ASSERT_NE(info, nullptr) << o.item;
        EXPECT_EQ(o.bought, 0);
        switch (info->GetGrade()) {
            case 0:
                EXPECT_EQ(o.currency, 1001);
                EXPECT_EQ(o.price, o.amount * 10);
                break;
            case 1:
                EXPECT_EQ(o.currency, 1001);
                EXPECT_EQ(o.price, o.amount * 100);
                break;
            case 2:
                EXPECT_EQ(o.price, o.amount * (o.currency == 1001 ? 1000 : 50));
                break;
            case 3:
                EXPECT_EQ(o.price, o.amount * (o.currency == 1001 ? 40000 : 2000));
                break;
        }
    }
};

TEST_F(DailyResetTest, ResetsOnceADayAtMidnightUtc) {
    clock_.SetUtc(sys_days{year{2026} / March / 1} + hours{23} + minutes{59} + seconds{30});
    auto& settings = engine::StoredSettings::Global();
    DirtyTheDailyCounters();

    // A new player (never reset) resets on the first check.
    PV::RunPeriodicCheck();
    EXPECT_TRUE(DailyCountersClear());
    EXPECT_EQ(PC::lastDailyReset, Now());
    for (const char* key : {"E9", "F7", "E8", "F2", "F3", "D1"}) EXPECT_TRUE(settings.HasKey(key)) << key;
    EXPECT_EQ(SaveDataManager::GetInstance().LoadLong("D1"), PC::lastDailyReset);

    const Offer free = Read(1);
    EXPECT_TRUE(free.item == 1001 || free.item == 1002) << free.item;
    EXPECT_EQ(free.currency, 0);
    EXPECT_EQ(free.price, 0);
    for (int slot = 2; slot <= 6; ++slot) {
        SCOPED_TRACE(slot);
        ExpectPricedByGrade(Read(slot));
    }

    // 20 seconds later it is still the same day.
    const int64_t firstReset = PC::lastDailyReset;
    DirtyTheDailyCounters();
    clock_.Advance(seconds{20});
    PV::RunPeriodicCheck();
    EXPECT_FALSE(DailyCountersClear());
    EXPECT_EQ(PC::lastDailyReset, firstReset);

    // At 00:00:00 UTC the next day begins.
    clock_.Advance(seconds{10});
    PV::RunPeriodicCheck();
    EXPECT_TRUE(DailyCountersClear());
    EXPECT_EQ(PC::lastDailyReset, Now());

    // Three days away still make one reset.
    DirtyTheDailyCounters();
    clock_.Advance(hours{72});
    PV::CheckDailyReset();
    EXPECT_TRUE(DailyCountersClear());
}

TEST_F(DailyResetTest, StaminaRegenerationCarriesTheRemainder) {
    const int64_t tick = engine::kTicksPerSecond;
    auto& settings = engine::StoredSettings::Global();
    struct Case {
        int stamina;
        std::optional<int64_t> secondsAgo;  // none: no regeneration running
        int expectStamina;
        std::optional<int64_t> expectStartAgo;  // seconds before now; none: 0 (stamina full)
        bool saved;
    };
    const Case cases[] = {
        {20, 1200, 22, 120, true},              // two points, 120 s carried
        {24, 3 * 540, 25, std::nullopt, true},  // full: regeneration stops
        {30, 5000, 30, 5000, false},            // above the maximum after a refill: untouched
        {20, 539, 20, 539, false},              // not a whole interval yet
        {20, 540, 21, 0, true},
        {0, 100 * 86400, 25, std::nullopt, true},
        {20, std::nullopt, 20, 0, false},  // starts counting now, saves nothing
        // A start in the future (a clock set forward, then back) counts again from now, paying nothing.
        {20, -600, 20, 0, false},
        {20, -30 * 86400, 20, 0, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n++);
        settings.DeleteAll();
        PC::SetStamina(c.stamina);
        PC::staminaRegenStart = c.secondsAgo ? Now() - *c.secondsAgo * tick : 0;
        PV::RegenerateStamina();
        EXPECT_EQ(PC::GetStamina(), c.expectStamina);
        EXPECT_EQ(PC::staminaRegenStart, c.expectStartAgo ? Now() - *c.expectStartAgo * tick : 0);
        EXPECT_EQ(settings.HasKey("A3"), c.saved);
        EXPECT_EQ(settings.HasKey("D3"), c.saved);
    }
}

// The device clock moved back, forward and across zones: the daily counters reset only on a later UTC
// date, and stamina keeps coming back one point an interval after the last move.
TEST_F(DailyResetTest, ClockMovesTurnTheDayOnlyForwardAndKeepStaminaComing) {
    for (const tz::test::ClockCase& c : tz::test::ClockMoveCases()) {
        SCOPED_TRACE(c.name);
        engine::StoredSettings::Global().DeleteAll();
        PC::lastDailyReset = 0;
        PC::staminaRegenStart = 0;
        for (size_t i = 0; i < c.moves.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "move " << i);
            tz::test::ApplyClockMove(clock_, c.moves[i]);
            DirtyTheDailyCounters();
            PV::RunPeriodicCheck();
            EXPECT_EQ(DailyCountersClear(), i == 0 || c.moves[i].newDay);
            // Stamina spent here: regeneration runs from the clock of this move on.
            PC::SetStamina(10);
            PV::RegenerateStamina();
        }
        clock_.Advance(seconds{540});
        PV::RunPeriodicCheck();
        EXPECT_EQ(PC::GetStamina(), 11);
    }
}

TEST_F(DailyResetTest, ShopOffersAreStoredEncryptedAndReadBack) {
    PV::WriteShopOffer("U03", 2110, 12, 1001, 120, 0);
    const std::string stored = engine::StoredSettings::Global().GetString("U03");
    EXPECT_EQ(stored.find("a1"), std::string::npos);
    EXPECT_EQ(GameDefine::Define::AES_Decrypt(stored), R"({"a1":2110,"a2":12,"a3":120,"a4":1001,"a5":0})");
    EXPECT_EQ(Read(3), (Offer{2110, 12, 1001, 120, 0}));

    // Bought: the shop rewrites the offer with the flag set.
    PV::WriteShopOffer("U03", 2110, 12, 1001, 120, 1);
    EXPECT_EQ(Read(3).bought, 1);

    // Missing, damaged or foreign offers leave the shop's fields as they were.
    EXPECT_EQ(Read(5), Offer{});
    engine::StoredSettings::Global().SetString("U05", "");
    EXPECT_EQ(Read(5), Offer{});
    engine::StoredSettings::Global().SetString("U05", "not-a-cipher");
    EXPECT_EQ(Read(5), Offer{});
    engine::StoredSettings::Global().SetString(
        "U05", GameDefine::Define::AES_Encrypt(R"({"a1":5,"a2":"x","a3":1})"));
    EXPECT_EQ(Read(5), (Offer{5, -7, -7, -7, -7}));  // the read stops at the first bad field
    engine::StoredSettings::Global().SetString("U05",
                                               GameDefine::Define::AES_Encrypt(R"({"a1":"2300","a2":5})"));
    EXPECT_EQ(Read(5), (Offer{2300, 5, -7, -7, -7}));  // decimal texts count
}

TEST_F(DailyResetTest, OfferGradesRiseWithTheSummonLevel) {
    engine::Random::Gameplay().Seed(2026);
    const int days = 300;

    // Level 1: nothing above grade 1; the free gold is the box coin 2 / 3, at least 1.
    PC::SetSummonLevel(1);
    for (int day = 0; day < days; ++day) {
        PV::GenerateDailyOffers();
        const Offer free = Read(1);
        if (free.item == 1001) {
            EXPECT_EQ(free.amount, 1);
        } else {
            EXPECT_EQ(free.item, 1002);
            EXPECT_GE(free.amount, 10);
            EXPECT_LE(free.amount, 30);
        }
        for (int slot = 2; slot <= 6; ++slot)
            ASSERT_LE(WeaponCatalog::GradeOfId(Read(slot).item), 1) << "slot " << slot << " day " << day;
    }

    // Level 4 and above: slot 6 holds one grade-3 copy on about a third of the days.
    PC::SetSummonLevel(4);
    int legends = 0;
    for (int day = 0; day < days; ++day) {
        PV::GenerateDailyOffers();
        const Offer top = Read(6);
        ExpectPricedByGrade(top);
        if (WeaponCatalog::GradeOfId(top.item) == 3) {
            ++legends;
            EXPECT_EQ(top.amount, 1);
        } else {
            EXPECT_EQ(WeaponCatalog::GradeOfId(top.item), 2);
            EXPECT_GE(top.amount, 1);
            EXPECT_LE(top.amount, 5);
        }
        const Offer free = Read(1);
        if (free.item == 1001) {
            EXPECT_EQ(free.amount, 400);  // the level-4 box pays 1200 coin
        }
    }
    EXPECT_GT(legends, days / 4);
    EXPECT_LT(legends, days * 43 / 100);
}

TEST_F(DailyResetTest, ASummonLevelWithoutABoxRowStillResets) {
    // A server save without "C9" leaves the level at 0; the reset must complete anyway.
    PC::SetSummonLevel(0);
    PC::staminaRefillCounts.SetAt(0, 2);
    for (int i = 0; i < 20; ++i) {
        PC::lastDailyReset = 0;
        PV::CheckDailyReset();
        const Offer free = Read(1);
        if (free.item == 1001) {
            EXPECT_EQ(free.amount, 1);
        }
    }
    EXPECT_EQ(PC::staminaRefillCounts.GetAt(0), 0);
    EXPECT_NE(PC::lastDailyReset, 0);
}

}  // namespace
