#pragma once
// A fresh run of the main road for each test: the game rules' fresh statics, local services and settings
// of RulesFixture, the build's packed resources (tables, texts, the sound list) with the configuration
// they were packed with, the scene-change, start-up and lobby scenes registered, and no online layer
// (requests fail at once unless a test installs a link of its own).
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/tables/ArtifactTable.h"
#include "core/tables/DailyQuestTable.h"
#include "core/tables/MissionBook.h"
#include "core/save/OnlineLink.h"
#include "core/tables/PotentialTable.h"
#include "core/define/RulesFixture.h"
#include "core/tables/StageTable.h"
#include "core/tables/TableText.h"
#include "core/tables/WeaponCatalog.h"
#include "core/tables/WeaponSummonTables.h"
#include "platform/engine/Config.h"
#include "platform/engine/WebRequest.h"
#include "platform/widgets/Label.h"
#include "frame/FrameLink.h"
#include "frame/GameBasic.h"
#include "frame/GameLobby.h"
#include "frame/GameScenes.h"
#include "frame/GameToChange.h"
#include "support/UiDriver.h"
#include "frame/AutoFade.h"

namespace tz::test {

class MainRoadFixture : public RulesFixture {
  protected:
    void SetUp() override {
        RulesFixture::SetUp();
        ASSERT_TRUE(engine::Config::Global().LoadFile(TZ_TEST_SOURCE_DIR "/config/game.json"));
        World().GetResources().SetRoot(TZ_TEST_RESOURCE_ROOT);
        ASSERT_TRUE(World().GetResources().Exists("Data/StageTable")) << "build tz_resources first";
        ResetMainRoad();
        RegisterMainRoadScenes(World());
    }

    void TearDown() override {
        RulesFixture::TearDown();
        ResetMainRoad();
    }

    // Tables are single instances read from the current world's resources: each test reads them afresh.
    static void ResetMainRoad() {
        TableInstance<WeaponCatalog>::Reset();
        TableInstance<StageTable>::Reset();
        TableInstance<PotentialTable>::Reset();
        TableInstance<ArtifactTable>::Reset();
        TableInstance<DailyQuestTable>::Reset();
        TableInstance<MissionBook>::Reset();
        TableInstance<WeaponSummonTables>::Reset();
        AutoFade::isNetworking = false;
        GameToChange::m_to_idx = "GameLogo";
        GameLobby::openReviewWindow = false;
        GameBasic::onApplicationPauseHooks.Clear();
        OnlineLink::Install(nullptr);
        FrameLink::Install(nullptr);
        engine::SetNetworkReachability(std::nullopt);
    }

    std::string ActiveScene() {
        return World().ActiveScene() ? World().ActiveScene()->Name() : std::string();
    }
    static bool Shown(const engine::Node* node) { return node && node->ActiveInHierarchy(); }
    static std::string TextOf(const widgets::Label* label) {
        return label ? label->Text() : std::string("<none>");
    }
    bool Click(const engine::Node* node) { return node && tz::test::Click(H(), *node); }

    // Effect plays of a clip so far, across the sound manager's sources.
    static int Plays(std::string_view clip) {
        AudioManager* audio = AudioManager::isActivity() ? AudioManager::get() : nullptr;
        if (!audio) return 0;
        int n = 0;
        for (engine::AudioSource* s : audio->EffectSources())
            for (const engine::AudioPlayRecord& r : s->PlayLog()) n += r.clip == clip;
        return n;
    }
};

}  // namespace tz::test
