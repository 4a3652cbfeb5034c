#pragma once
// The lobby with the progression screens on weapon and box tables written by the test: the main road's
// packed resources (texts, sounds, the other tables) with "Data/WeaponTable", "Data/UpgradeGoldCSV" and
// "Data/WeaponBoxInfo" replaced by small tables encrypted with the build's table key, so every read goes
// through the real decryptor. The player starts as a new game does.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/player/PlayerCounters.h"
#include "core/tables/EncryptedTableRoot.h"
#include "platform/engine/Config.h"
#include "platform/engine/Crypto.h"
#include "platform/engine/Settings.h"
#include "platform/services/Adverts.h"
#include "platform/services/Services.h"
#include "frame/GameBasic.h"
#include "frame/MainRoadFixture.h"
#include "shop/ShopLink.h"
#include "shop/ShopResources.h"
#include "support/TempFolder.h"
#include "frame/ToggleButton.h"
#include "frame/UIPanelMainFore.h"
#include "frame/UIPanelMainLobby.h"
#include "progression/ProgressionLink.h"
#include "progression/ProgressionScreens.h"

namespace tz::test {

// Nine grade-0 weapons of kinds 0 to 8 (indexes 0 to 8), two of grade 1 (2300 of kind 0 at index 9, as the
// starter rule expects), one each of grades 2 and 3, and a variant 2101 that is no base weapon. Grade 0
// has no signature ability; 2300 and 2500 carry their kind's.
inline std::string GeneratedWeaponTable() {
    std::vector<XmlRow> rows;
    auto add = [&](int id, int index, int type, const char* att, int bonusType, const char* bonus,
                   int ability = 0) {
        rows.push_back({{"Id", std::to_string(id)},
                        {"index", std::to_string(index)},
                        {"type", std::to_string(type)},
                        {"att", att},
                        {"spd", "0.85"},
                        {"range", "2.5"},
                        {"knockback", "1"},
                        {"ability", std::to_string(ability)},
                        {"bonusType", std::to_string(bonusType)},
                        {"bonusPoint", bonus}});
    };
    add(2100, 0, 0, "10,5", 0, "0,0.5,1");
    add(2110, 1, 1, "6,20", 1, "0,5,10");
    add(2120, 2, 2, "4,13", 2, "0,0.3,0.5");
    for (int k = 3; k < 9; ++k) add(2100 + 10 * k, k, k, "5,15", 1, "0,5,10");
    add(2300, 9, 0, "20,10", 0, "0,1,2", 5300);
    add(2310, 10, 1, "20,10", 1, "0,10,20");
    add(2500, 11, 2, "40,20", 2, "0,1,1", 5320);
    add(2700, 12, 3, "80,40", 0, "0,2,4");
    add(2101, 13, 0, "10,5", 0, "0,0.5,1");
    return XmlTable(rows);
}

// Gold from level L of grade g: 100 (g + 1) L.
inline std::string GeneratedUpgradeGold() {
    std::string csv = "level,grade0,grade1,grade2,grade3\n-,normal,rare,epic,hero\n";
    for (int level = 1; level <= 20; ++level) {
        csv += std::to_string(level);
        for (int g = 0; g < 4; ++g) csv += "," + std::to_string(100 * (g + 1) * level);
        csv += "\n";
    }
    return csv;
}

// Levels 1 to 10; level L ends at 10 L (L * (L + 1) * 5) boxes, level 10 repeats level 9's end.
inline std::string GeneratedBoxInfo() {
    std::vector<XmlRow> rows;
    for (int lv = 1; lv <= 10; ++lv) {
        const int exp = (lv == 10 ? 9 : lv) * ((lv == 10 ? 9 : lv) + 1) * 5;
        rows.push_back({{"Lv", std::to_string(lv)},
                        {"exp", std::to_string(exp)},
                        {"coin", std::to_string(50 + 10 * lv)},
                        {"gem", std::to_string(lv / 2)},
                        {"box01", "3"},
                        {"box02", lv >= 2 ? "1" : "0"},
                        {"box03", lv >= 4 ? "1" : "0"},
                        {"prob", lv >= 3 ? "50" : "0"}});
    }
    return XmlTable(rows);
}

// The lobby's calls the game's frame link answers for the shop and the progression screens.
class ProgressionTestLink final : public FrameLink {
  public:
    void ShowQuickBattle(UIPanelBasic& screen, int count) override {
        progression::ShowQuickBattle(screen, count);
    }
    void InitializeWeaponSlot(engine::Node& slot, int weaponId) override {
        progression::InitializeLobbyWeaponSlot(slot, weaponId);
    }
    void ShowWithProducts(UIPanelBasic& screen, const std::map<int, int64_t>& items) override {
        shop::ShowWithProducts(screen, items);
    }
};

class ProgressionFixture : public MainRoadFixture {
  protected:
    void SetUp() override {
        MainRoadFixture::SetUp();
        BuildResourceRoot();
        RegisterShopResources();
        RegisterProgressionScreens();
        PlayerCounters::ApplyNewGameDefaults();
        GameDefine::Define::get();
        // The phone's services report at the start of a frame, as in the game.
        World().AddHook(engine::World::HookStage::Input,
                        [this] { services::Get().Update(World().GetTime().unscaledDeltaTime); });
        Adverts().Options().playSeconds = 1;
        FrameLink::Install(&link_);
    }

    // Loads the lobby, with the advert manager the start-up scene would have made; its front bar opens
    // the lobby tab.
    void EnterLobby() {
        engine::Node* adverts = World().Instantiate(FrameLink::kAdvertManagerPrefab);
        ASSERT_NE(adverts, nullptr);
        World().KeepAcrossScenes(adverts);
        ASSERT_TRUE(World().LoadSceneNow("GameLobby"));
        H().Step(2);
        ASSERT_NE(UIPanelMainFore::get(), nullptr);
    }

    // Writes a table resource encrypted as the packer does.
    void WriteTable(const std::string& resource, const std::string& plain) {
        const auto& config = engine::Config::Global();
        const auto cipher =
            engine::AesCbcEncrypt(plain, config.Get("tableKeyText"), config.Get("tableInitVector"));
        ASSERT_TRUE(cipher.has_value());
        std::ofstream(root_ / (resource + ".txt"), std::ios::binary) << engine::Base64Encode(*cipher);
    }

    UIPanelMainLobby* Lobby() {
        return dynamic_cast<UIPanelMainLobby*>(GameBasic::Instance()->FindPanel("PanelMainLobby"));
    }
    template <class T>
    T* Panel() {
        GameBasic* scene = GameBasic::Instance();
        return scene ? dynamic_cast<T*>(scene->FindPanel(GameBasic::PanelNameOf<T>())) : nullptr;
    }
    template <class T>
    bool Open() {
        T* panel = Panel<T>();
        return panel && Shown(panel->GetNode());
    }
    static services::LocalAdverts& Adverts() {
        return dynamic_cast<services::LocalAdverts&>(services::Get().Adverts());
    }
    static bool Saved(const char* key) { return engine::StoredSettings::Global().HasKey(key); }
    static void ForgetSaves() { engine::StoredSettings::Global().DeleteAll(); }
    static bool Disabled(const engine::Node* button) {
        return button && !GameDefine::Define::isButtonEnable(button);
    }

  private:
    // The packed resources, each linked, with the generated tables written in their place.
    void BuildResourceRoot() {
        namespace fs = std::filesystem;
        const fs::path packed = TZ_TEST_RESOURCE_ROOT;
        static ProgramTempFolder folder("tz_progression_");
        static int serial = 0;
        root_ = folder.Path() / ("run" + std::to_string(serial++));
        fs::create_directories(root_);
        for (const char* sub : {"Language", "Sound"}) fs::create_directory_symlink(packed / sub, root_ / sub);
        fs::create_directories(root_ / "Data");
        for (const auto& entry : fs::directory_iterator(packed / "Data"))
            fs::create_symlink(entry.path(), root_ / "Data" / entry.path().filename());
        for (const char* generated : {"WeaponTable", "UpgradeGoldCSV", "WeaponBoxInfo"})
            fs::remove(root_ / "Data" / (std::string(generated) + ".txt"));
        WriteTable("Data/WeaponTable", GeneratedWeaponTable());
        WriteTable("Data/UpgradeGoldCSV", GeneratedUpgradeGold());
        WriteTable("Data/WeaponBoxInfo", GeneratedBoxInfo());
        World().GetResources().SetRoot(root_.string());
    }

    std::filesystem::path root_;
    ProgressionTestLink link_;
};

}  // namespace tz::test
