#pragma once
// The player stores over small encrypted fixture tables, a fake clock and stored settings kept in a
// temporary folder, with a Restart() that drops every static as a new run of the game would.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "core/tables/EncryptedTableRoot.h"
#include "core/tables/AbilityTable.h"
#include "core/tables/ArtifactTable.h"
#include "core/tables/BalanceFormulas.h"
#include "core/player/CollectionDataAccess.h"
#include "core/tables/DailyQuestTable.h"
#include "core/define/GameDefine.h"
#include "core/tables/MissionBook.h"
#include "core/player/PlayerCounters.h"
#include "core/player/PlayerDataAccess.h"
#include "core/player/PlayerValues.h"
#include "core/tables/PotentialTable.h"
#include "core/save/SaveDataManager.h"
#include "core/tables/TableText.h"
#include "core/tables/WeaponCatalog.h"
#include "core/tables/WeaponSummonTables.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Config.h"
#include "platform/engine/Settings.h"

namespace tz::test {

using XmlRowList = std::vector<XmlRow>;

inline XmlRow WeaponRow(int id, int index, int type, const char* att, int bonusType, const char* bonus,
                        int ability = 0) {
    return {{"Id", std::to_string(id)},
            {"index", std::to_string(index)},
            {"type", std::to_string(type)},
            {"att", att},
            {"spd", "1"},
            {"range", "2"},
            {"knockback", "1"},
            {"ability", std::to_string(ability)},
            {"bonusType", std::to_string(bonusType)},
            {"bonusPoint", bonus}};
}

// 2026-03-01 12:00:00 UTC.
inline std::chrono::system_clock::time_point Noon() {
    using namespace std::chrono;
    return sys_days{year{2026} / March / 1} + hours{12};
}

class PlayerStoreFixture : public ::testing::Test {
  protected:
    static constexpr const char* kTextKey = "test-text-key-01";

    void SetUp() override {
        engine::Config::Global().Set("textCipherKey", kTextKey);
        engine::SetClock(&clock_);
        OpenSettings();
        engine::StoredSettings::Global().DeleteAll();
        WriteTables();
        Restart();
    }

    void TearDown() override {
        engine::StoredSettings::Global().DeleteAll();
        engine::StoredSettings::Global().FlushIfDirty();
        ResetStatics();
        SetPlayerDataAccess(nullptr);
        SetCollectionDataAccess(nullptr);
        engine::SetClock(nullptr);
    }

    // What a new run of the game does before any scene starts: every static back to its set-up
    // value, the stored settings read again from disk, the tables loaded afresh, then the new-game
    // defaults and the balance formulas (as the game rules singleton does at start-up).
    void Restart() {
        engine::StoredSettings::Global().FlushIfDirty();
        engine::StoredSettings::Global().Open(SettingsFolder());
        ResetStatics();
        BalanceFormulas::Initialize();
        PlayerCounters::ApplyNewGameDefaults();
    }

    static void ResetStatics() {
        PlayerCounters::ResetStatics();
        PlayerValues::ResetStatics();
        BalanceFormulas::ResetStatics();
        SaveDataManager::ResetInstance();
        GameDefine::Define::gtime = LongCounterArray(2);
        GameDefine::Define::realtimeSinceStartupMilliseconds = 0;
        TableInstance<WeaponCatalog>::Reset();
        TableInstance<WeaponSummonTables>::Reset();
        TableInstance<AbilityTable>::Reset();
        TableInstance<ArtifactTable>::Reset();
        TableInstance<PotentialTable>::Reset();
        TableInstance<DailyQuestTable>::Reset();
        TableInstance<MissionBook>::Reset();
    }

    // The stored entry of a key as it sits in the settings, decrypted.
    static std::string Decrypted(std::string_view key) {
        return SaveDataManager::GetInstance().LoadText(key);
    }

    // Grade 0: 2100 .. 2140 (the starting deck, kinds Dagger .. GreatSword); grade 1: 2300, 2310;
    // grade 2: 2500; grade 3: 2700. Collection bonuses: 2100 attack 1.0 per level, 2110 health
    // 1.5 per level, 2120 healing 0.25 per level.
    virtual void WriteTables() {
        root_.Write(
            "Data/WeaponTable",
            XmlTable({WeaponRow(2100, 0, 0, "10,100", 0, "0,1,0", 5300),
                      WeaponRow(2110, 1, 1, "5,50", 1, "0,1.5,0"),
                      WeaponRow(2120, 2, 2, "5,50", 2, "0,0.25,0"), WeaponRow(2130, 3, 3, "5,50", 0, "0,0,0"),
                      WeaponRow(2140, 4, 4, "5,50", 0, "0,0,0"), WeaponRow(2300, 5, 5, "8,80", 0, "0,2,0"),
                      WeaponRow(2310, 6, 6, "8,80", 1, "0,0,0"), WeaponRow(2500, 7, 7, "12,120", 0, "0,0,0"),
                      WeaponRow(2700, 8, 8, "20,200", 0, "0,0,0")}));
        // Summon level 1 pays 2 coin a box: a free gold offer is then worth 1.
        XmlRowList levels;
        for (int lv = 1; lv <= 10; ++lv)
            levels.push_back({{"Lv", std::to_string(lv)},
                              {"exp", std::to_string(lv * 10)},
                              {"gem", "1"},
                              {"coin", lv == 1 ? "2" : std::to_string(lv * 300)},
                              {"prob", "0"},
                              {"box01", "1"},
                              {"box02", "0"},
                              {"box03", "0"}});
        root_.Write("Data/WeaponBoxInfo", XmlTable(levels));
        root_.Write("Data/AbilityTable", XmlTable({{{"Id", "5000"}, {"weapon", "99"}, {"point", "10"}},
                                                   {{"Id", "5002"}, {"weapon", "99"}, {"point", "5"}},
                                                   {{"Id", "5012"}, {"weapon", "99"}, {"point", "5"}},
                                                   {{"Id", "5013"}, {"weapon", "99"}, {"point", "5"}},
                                                   {{"Id", "5100"}, {"weapon", "0"}, {"point", "5"}},
                                                   {{"Id", "5300"}, {"weapon", "0"}, {"point", "150"}},
                                                   {{"Id", "5301"}, {"weapon", "0"}, {"point", "2"}}}));
        // Potentials: a straight line per level (p2 L).
        const std::pair<int, const char*> potentials[] = {
            {5500, "10"},   {5501, "7.9"}, {5502, "0.5"}, {5503, "5"}, {5504, "3"},  {5505, "4"},
            {5506, "10.7"}, {5507, "2.5"}, {5508, "3.9"}, {5509, "2"}, {5510, "30"}, {5511, "1.5"}};
        XmlRowList potentialRows;
        for (auto [id, slope] : potentials)
            potentialRows.push_back({{"Id", std::to_string(id)},
                                     {"maxLv", "10"},
                                     {"rare", "1"},
                                     {"type", "0"},
                                     // 5503 also has a constant 0.5, so level 3 gives 15.5.
                                     {"point", std::string("0,0,") + slope + (id == 5503 ? ",0.5" : ",0")},
                                     {"probability", "10"}});
        root_.Write("Data/PotentialTable", XmlTable(potentialRows));
        // Artifacts: (a, b, c) of a L^2 + b L + c for the first (percent) and second (flat) curve.
        auto artifact = [](int id, int index, const char* point1, const char* point2) {
            return XmlRow{{"Id", std::to_string(id)},
                          {"index", std::to_string(index)},
                          {"rare", "1"},
                          {"maxLv", "10"},
                          {"probability", "5"},
                          {"point1", point1},
                          {"point2", point2}};
        };
        root_.Write("Data/ArtifactTable",
                    XmlTable({artifact(5600, 0, "0,2,0", "0,0,0"), artifact(5601, 1, "0,10,0", "0,0,0"),
                              artifact(5603, 2, "0,0.5,0", "0,0,0"), artifact(5605, 3, "0,3,0", "0,0,0"),
                              artifact(5700, 4, "0,0,10", "0,0,0"), artifact(5800, 5, "0,0,0", "0,40,0"),
                              artifact(5801, 6, "0,0,0", "0,0,25"), artifact(5802, 7, "0,0,0", "0,40,0")}));
        root_.Write("Data/DailyQuestTable",
                    XmlTable({{{"Id", "1300"}, {"count", "1"}, {"rtype", "0"}, {"rcount", "10"}},
                              {{"Id", "1301"}, {"count", "3"}, {"rtype", "2"}, {"rcount", "500"}}}));
    }

    // One folder for the whole test run, removed at exit. Never destroyed, so the exit handler
    // can still read it after the statics are gone.
    static const std::filesystem::path& SettingsFolder() {
        static const std::filesystem::path* folder = [] {
            std::string pattern = (std::filesystem::temp_directory_path() / "tz-stores-XXXXXX").string();
            auto* made = new std::filesystem::path(mkdtemp(pattern.data()) ? pattern : std::string());
            std::atexit([] {
                std::error_code ec;
                if (!SettingsFolder().empty()) std::filesystem::remove_all(SettingsFolder(), ec);
            });
            return made;
        }();
        return *folder;
    }

    static void OpenSettings() {
        auto& settings = engine::StoredSettings::Global();
        if (settings.FilePath().parent_path() != SettingsFolder()) settings.Open(SettingsFolder());
    }

    EncryptedTableRoot root_;
    engine::FakeClock clock_{Noon()};
};

}  // namespace tz::test
