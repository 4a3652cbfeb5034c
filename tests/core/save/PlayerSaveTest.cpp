// The player counters and their local save: new-player defaults, a save and load across a
// restart, damaged entries and the queued saves.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "core/player/PlayerStoreFixture.h"
#include "core/define/GameDefine.h"

namespace {

using PC = PlayerCounters;

// Plays a first run and, through Restart(), a second one over the same settings folder. What
// carries over between them has gone through the encrypted entries.
class PlayerSaveTest : public tz::test::PlayerStoreFixture {
  protected:
    // Every saved counter as text, read straight from the store.
    static std::vector<std::string> Snapshot() {
        // A floating value gets six decimals, so play time has to be a whole number on both sides
        // of a comparison.
        auto n = [](auto v) { return std::to_string(v); };
        // The texts are copies, so they survive the reset of the statics. A saved counter that is
        // not listed here can be lost in a restart without CountersSurviveARestart noticing.
        return {n(PC::GetGold()),
                n(PC::GetGems()),
                n(PC::GetSummonStones()),
                n(PC::GetStamina()),
                n(PC::GetArtifactPieces()),
                n(PC::GetArtifactEssence()),
                n(PC::totalPlayTime),
                n(PC::reservedC5),
                n(PC::deckIndex),
                n(PC::GetSummonLevel()),
                n(PC::GetSummonExp()),
                n(PC::lastDailyReset),
                n(PC::reservedD2),
                n(PC::staminaRegenStart),
                n(PC::GetStageProgress()),
                n(PC::GetFrontierWave()),
                PC::deckSlots.ToJson(),
                PC::weaponLevels.ToJson(),
                PC::weaponPieces.ToJson(),
                PC::shopRefreshCounts.ToJson(),
                PC::staminaRefillCounts.ToJson(),
                PC::attendance.ToJson(),
                PC::stageRewardClaimed.ToJson(),
                PC::questProgress.ToJson(),
                PC::questClaimed.ToJson(),
                PC::missionProgress.ToJson(),
                PC::missionClaimedSteps.ToJson(),
                PC::potentialLevels.ToJson(),
                PC::quickBattleCounts.ToJson(),
                PC::packagePurchases.ToJson(),
                PC::artifactLevels.ToJson(),
                PC::artifactCopies.ToJson()};
    }

    // Sees just what has been flushed; values still waiting in memory are not in this text. Binary
    // mode keeps the bytes as written.
    static std::string SettingsFileText() {
        std::ifstream in(engine::StoredSettings::Global().FilePath(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(PlayerSaveTest, FreshInstallHasTheNewPlayerDefaults) {
    // Nothing is stored yet, so the defaults applied by Restart() have to come through the load
    // unchanged.
    SaveDataManager::GetInstance().LoadAllSaveData();

    EXPECT_EQ(PC::GetGold(), 0);
    EXPECT_EQ(PC::GetGems(), 0);
    EXPECT_EQ(PC::GetStamina(), 25);
    EXPECT_EQ(PC::GetStageProgress(), 1);
    EXPECT_EQ(PC::GetFrontierWave(), 1);
    EXPECT_EQ(PC::GetSummonLevel(), 1);
    EXPECT_EQ(PC::deckIndex, 0);
    EXPECT_EQ(PC::summonStoneCost.GetValue(), 35);
    EXPECT_EQ(PC::deckSlots.ToJson(),
              "[2100,2110,2120,2130,2140,2100,2110,2120,2130,2140,2100,2110,2120,2130,2140]");
    for (int i = 0; i < 5; ++i) EXPECT_EQ(PC::weaponLevels.GetAt(i), 1) << i;
    // Index 5 is weapon 2300, the first one outside the starting deck; level 0 means not owned.
    EXPECT_EQ(PC::weaponLevels.GetAt(5), 0);
    EXPECT_EQ(PC::weaponLevels.GetAt(50), 0);  // a weapon index past the slots reads as not owned
    // The collection bonus of the five starting weapons at level 1.
    EXPECT_EQ(PlayerValues::collectionBonus.ToJson(), "[100,150,25]");
    // The first check of a new player resets the day and counts the first quest.
    EXPECT_NE(PC::lastDailyReset, 0);
    EXPECT_EQ(PC::questProgress.GetAt(0), 1);

    // Pieces hold up to 99999 (the last grade-0 level needs 30000); levels have no cap.
    PC::weaponPieces.SetAt(0, 30000);
    EXPECT_EQ(PC::weaponPieces.GetAt(0), 30000);
    PC::weaponPieces.SetAt(0, 120000);
    EXPECT_EQ(PC::weaponPieces.GetAt(0), 99999);
    // The same number that was cut for the pieces stays whole as a level.
    PC::weaponLevels.SetAt(0, 120000);
    EXPECT_EQ(PC::weaponLevels.GetAt(0), 120000);
}

TEST_F(PlayerSaveTest, CountersSurviveARestart) {
    // Loading comes first because it also runs the first daily check, which sets the
    // lastDailyReset that attendance copies below.
    SaveDataManager::GetInstance().LoadAllSaveData();
    // AddClamped() only computes, so its result is passed to the setter. The amount needs more
    // than 32 bits, as does reservedD2 below.
    PC::SetGold(PlayerValues::AddClamped(12345678901234));
    PC::SetGems(321);
    PC::SetSummonStones(77);
    PC::SetStamina(12);
    PC::SetArtifactPieces(40);
    PC::SetArtifactEssence(9);
    PC::totalPlayTime = 1234.9;
    PC::reservedC5 = -5;
    PC::deckIndex = 2;
    PC::SetSummonLevel(4);
    PC::SetSummonExp(17);
    PC::reservedD2 = int64_t{1} << 40;
    // A start 100 seconds before the fake clock's present. The later snapshot comparison also
    // requires that the load leaves this time and the stamina of 12 as they are.
    PC::staminaRegenStart = GameDefine::Define::GetCurrentTime().ToBinary() - 100 * engine::kTicksPerSecond;
    PC::SetStageProgress(23);
    PC::SetFrontierWave(7);
    WeaponCatalog::Instance().AddWeaponCopies(2300, 3);  // unlocked at level 1, two pieces
    // Weapon 2100 is already owned, so all 40 copies become pieces. Weapon 2300 spends its first
    // copy on the unlock.
    WeaponCatalog::Instance().AddWeaponCopies(2100, 40);
    PC::weaponLevels.SetAt(1, 3);
    PC::deckSlots.SetAt(10, 2300);
    PC::shopRefreshCounts.SetAll({1, 2});
    PC::staminaRefillCounts.SetAt(0, 2);
    PC::attendance.SetAt(0, PC::lastDailyReset);
    PC::attendance.SetAt(1, 5);
    // High slots are set in several arrays so that a list cut short on its way out or back shows
    // up.
    PC::stageRewardClaimed.SetAt(39, 1);
    PC::questProgress.SetAt(3, 2);
    PC::questClaimed.SetAt(1, 1);
    PC::missionProgress.SetAt(19, 400);
    PC::missionClaimedSteps.SetAt(3, 2);
    PC::potentialLevels.SetAt(11, 9);
    PC::quickBattleCounts.SetAll({1, 3});
    PC::packagePurchases.SetAt(0, 100);
    PC::artifactLevels.SetAt(29, 3);
    PC::artifactCopies.SetAt(0, 8);
    // The bonuses are derived from the weapon levels, and writing a level directly does not
    // refresh them. In hundredths, attack is 100 + 200, health 3 x 150 and healing 25.
    WeaponCatalog::Instance().RecomputeWeaponBonuses();
    const std::string bonus = PlayerValues::collectionBonus.ToJson();
    ASSERT_EQ(bonus, "[300,450,25]");  // 2300 adds attack 2.0, 2110 at level 3 health 4.5

    // Play time still holds 1234.9 here, so the fraction has to be dropped by the save and not by
    // this test.
    SaveDataManager::GetInstance().SaveFields(SaveDataManager::kAllKeys);
    PC::totalPlayTime = 1234;  // saved as whole seconds
    const std::vector<std::string> before = Snapshot();

    // What the frame loop writes at the end of the frame is what the next run reads.
    engine::StoredSettings::Global().FlushIfDirty();
    // Read before Restart() opens the folder again, so the text is what the first run left behind.
    const std::string file = SettingsFileText();
    Restart();
    // Proves that the memory was really cleared; otherwise the comparison below could pass on
    // leftovers.
    ASSERT_EQ(PC::GetGold(), 0);
    SaveDataManager::GetInstance().LoadAllSaveData();

    EXPECT_EQ(Snapshot(), before);
    // Not part of the snapshot, since it is derived: the load has to compute it again from the
    // weapon levels.
    EXPECT_EQ(PlayerValues::collectionBonus.ToJson(), bonus);
    // Three copies of weapon 2300 less the one that unlocked it.
    EXPECT_EQ(PC::weaponPieces.GetAt(5), 2);
    EXPECT_EQ(PC::weaponPieces.GetAt(0), 40);

    // No stored value is plain text, neither in the settings nor in the file on disk.
    auto& settings = engine::StoredSettings::Global();
    for (std::string_view key : SaveDataManager::kAllKeys) {
        const std::string stored = settings.GetString(key);
        const std::string plain = Decrypted(key);
        // An empty text would mean a missing or unreadable entry, and searching for it would match
        // at once.
        ASSERT_FALSE(plain.empty()) << key;
        EXPECT_NE(stored, plain) << key;
        if (plain.size() < 4) continue;  // a short text turns up in any Base64 by chance
        EXPECT_EQ(stored.find(plain), std::string::npos) << key << " is stored as " << stored;
        EXPECT_EQ(file.find(plain), std::string::npos) << key;
    }
    // Stored as whole seconds, without a decimal point.
    EXPECT_EQ(Decrypted("C4"), "1234");
    EXPECT_EQ(Decrypted("A0"), "12345678901234");
}

// The build's own tables (build tz_resources first) carry a new player through the start-up load.
TEST_F(PlayerSaveTest, ShippedTablesStartANewGame) {
    // The file may carry its own value for the text key, so the fixture's key is set again after
    // it.
    ASSERT_TRUE(engine::Config::Global().LoadFile(std::string(TZ_TEST_SOURCE_DIR) + "/config/game.json"));
    engine::Config::Global().Set("textCipherKey", kTextKey);
    // From here on tables are read from the built resources; the fixture's own are no longer used.
    root_.World().GetResources().SetRoot(TZ_TEST_RESOURCE_ROOT);
    ASSERT_TRUE(root_.World().GetResources().Exists("Data/WeaponBoxInfo")) << "build tz_resources";
    // Drops the table instances that still hold fixture rows, so the next access reads the built
    // tables.
    Restart();
    SaveDataManager::GetInstance().LoadAllSaveData();

    const WeaponCatalog& catalog = WeaponCatalog::Instance();
    for (int slot = 0; slot < 5; ++slot) {
        const WeaponInfo* info = catalog.GetWeaponInfo(PC::kStartingDeck[slot]);
        // A hard stop, because the row is dereferenced right after.
        ASSERT_NE(info, nullptr) << PC::kStartingDeck[slot];
        EXPECT_EQ(info->index, slot);  // the slots the new-game defaults own
    }
    // The most pieces any upgrade needs fit a weapon slot.
    for (int grade = 0; grade < 4; ++grade)
        for (int level = 1; level < 20; ++level)
            EXPECT_LE(BalanceFormulas::GetWeaponPiecesNeeded(grade, level), PC::kWeaponPieceCap);
    // Collection bonuses can raise a new player's health but must not lower it.
    EXPECT_GE(PlayerValues::GetMaxHealth(), BalanceFormulas::baseMaxHealth.GetValue());
    for (int slot = 1; slot <= 6; ++slot) {
        // Currency, price and purchase count start at -1, so a field the offer never fills does
        // not pass for a valid zero.
        int item = 0, amount = 0, currency = -1, price = -1, bought = -1;
        PlayerValues::ReadShopOffer("U0" + std::to_string(slot), item, amount, currency, price, bought);
        EXPECT_GT(amount, 0) << slot;
        EXPECT_EQ(bought, 0) << slot;
        // Slot 1 needs just an amount; slots 2 to 6 must name a weapon from the catalog and carry
        // a price.
        if (slot > 1) {
            EXPECT_NE(catalog.GetWeaponInfo(item), nullptr) << slot;
            EXPECT_GT(price, 0) << slot;
        }
    }
}

TEST_F(PlayerSaveTest, OddEntriesLoadAsTheSaveRulesSay) {
    auto& settings = engine::StoredSettings::Global();
    // Encrypts the text properly, so these cases have odd content in a valid entry. The cases that
    // call SetString directly store something that does not decrypt at all.
    auto storeText = [&](const char* key, const std::string& plain) {
        settings.SetString(key, GameDefine::Define::AES_Encrypt(plain));
    };
    struct Case {
        const char* what;
        std::function<void()> store;
        std::function<void()> check;
    };
    // The two kinds of damage end differently. A readable entry is applied by the parsing rules,
    // so "12x" becomes 0 and null becomes 0 in its slot. An unreadable one is ignored, and the
    // new-game default stays.
    const Case cases[] = {
        {"a number that does not parse loads as 0", [&] { storeText("A1", "12x"); },
         [] { EXPECT_EQ(PC::GetGems(), 0); }},
        {"an empty list leaves the array as it was", [&] { storeText("E5", "[]"); },
         [] { EXPECT_EQ(PC::deckSlots.GetAt(14), 2140); }},
        {"a list shorter than the array keeps the later slots", [&] { storeText("E6", "[7,null]"); },
         [] { EXPECT_EQ(PC::weaponLevels.ToJson().substr(0, 12), "[7,0,1,1,1,0"); }},
        {"a text shorter than a list zeroes the array", [&] { storeText("E5", "x"); },
         [] { EXPECT_EQ(PC::deckSlots.GetAt(0), 0); }},
        {"an entry that is not our cipher keeps the value", [&] { settings.SetString("D4", "not-a-cipher"); },
         [] { EXPECT_EQ(PC::GetStageProgress(), 1); }},
        {"an array entry that is not our cipher keeps the array", [&] { settings.SetString("E6", "AAAA"); },
         [] { EXPECT_EQ(PC::weaponLevels.GetAt(0), 1); }},
        {"play time comes back as whole seconds", [&] { storeText("C4", "98765"); },
         [] { EXPECT_EQ(PC::totalPlayTime, 98765.0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The order matters: Restart() writes the emptied settings to disk and drops the save
        // manager, which would otherwise treat its load as already done. The odd entry goes in
        // last, just before the load.
        settings.DeleteAll();
        Restart();
        c.store();
        SaveDataManager::GetInstance().LoadAllSaveData();
        c.check();
    }
}

TEST_F(PlayerSaveTest, SaveFieldWritesOnlyKnownKeysAndLoadsOnce) {
    auto& save = SaveDataManager::GetInstance();
    auto& settings = engine::StoredSettings::Global();
    // An unknown or empty key is ignored without an error.
    save.SaveField("Z9");
    save.SaveField("");
    EXPECT_FALSE(settings.HasKey("Z9"));
    EXPECT_FALSE(SaveDataManager::IsSaveKey("Z9"));

    save.LoadAllSaveData();
    PC::SetGems(50);
    save.SaveField("A1");
    // Memory now says 10 and the stored entry 50. A second load that read the settings again would
    // bring the 50 back.
    PC::SetGems(10);
    save.LoadAllSaveData();  // a later scene: the loaded values stand
    EXPECT_EQ(PC::GetGems(), 10);
    EXPECT_EQ(save.LoadInt("A1"), 50);
    EXPECT_EQ(save.LoadLong("A0"), 0);
    // An entry that was never stored reads as empty text.
    EXPECT_EQ(save.LoadText("B7"), "");
}

TEST_F(PlayerSaveTest, SaveAllFieldsSyncsEveryKeyToDisk) {
    PC::SetGems(4321);
    // Writes to disk by itself; the test makes no flush of its own before reading the file.
    SaveDataManager::GetInstance().SaveAllFields();
    const nlohmann::json file = nlohmann::json::parse(SettingsFileText());
    for (std::string_view key : SaveDataManager::kAllKeys) EXPECT_TRUE(file.contains(key)) << key;
    EXPECT_EQ(GameDefine::Define::AES_Decrypt(file["A1"].get<std::string>()), "4321");
}

TEST_F(PlayerSaveTest, QueuedSavesWriteOneKeyAFrame) {
    auto& save = SaveDataManager::GetInstance();
    auto& settings = engine::StoredSettings::Global();
    save.QueueSave("F4", 1.0f);
    save.QueueSave("A0", 1.0f);
    save.QueueSave("F4", 3.0f);  // equal keys are not merged
    // Changed after the key was queued. The counter is read when the entry is written, so the
    // stored list starts with 6.
    PC::missionProgress.SetAt(0, 6);

    // The state expected after a tick of dt seconds: whether each key has been written by then,
    // and how many entries still wait. After the fifth frame 3.0 seconds have passed, yet the last
    // F4 is still pending, because time in a frame that expires an earlier entry does not count
    // for it.
    struct Frame {
        float dt;
        bool f4;
        bool a0;
        size_t pending;
    };
    // The second entry is not counted down in the frame the first one expires.
    const Frame frames[] = {{0.5f, false, false, 3}, {0.5f, true, false, 2}, {0.4f, true, false, 2},
                            {0.1f, true, true, 1},   {1.5f, true, true, 1},  {0.7f, true, true, 0}};
    int n = 0;
    for (const Frame& f : frames) {
        SCOPED_TRACE(n++);
        save.TickQueuedSaves(f.dt);
        EXPECT_EQ(settings.HasKey("F4"), f.f4);
        EXPECT_EQ(settings.HasKey("A0"), f.a0);
        EXPECT_EQ(save.pendingSaves.size(), f.pending);
    }
    EXPECT_EQ(Decrypted("F4").substr(0, 3), "[6,");

    // The game rules singleton ticks it through the player values.
    save.QueueSave("A1", 0.0f);
    PlayerValues::TickQueuedSaves(0.016f);
    EXPECT_TRUE(settings.HasKey("A1"));
}

}  // namespace
