#pragma once
// A fresh run of the game rules for each test: every static of the rules and the player stores at
// its start value, local services, a fake device clock, stored settings in a folder of their own,
// and a headless world reading the game's data folder (texts and the sound list). Restart() ends the
// run and starts another on the same stored settings, as closing and reopening the app does.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "core/define/AudioManager.h"
#include "core/define/GameDefine.h"
#include "core/player/PlayerCounters.h"
#include "core/player/PlayerValues.h"
#include "core/save/SaveDataManager.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Config.h"
#include "platform/engine/Settings.h"
#include "platform/engine/World.h"
#include "platform/services/Services.h"
#include "support/Harness.h"
#include "support/TempFolder.h"

namespace tz::test {

// The folder the stored settings use in this test program; removed when the program ends.
inline const std::filesystem::path& RulesSettingsFolder() {
    static ProgramTempFolder folder("tz_rules_settings_");
    return folder.Path();
}

inline std::chrono::system_clock::time_point RulesTestNoon() { return TestNoon(); }

class RulesFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::SetClock(&clock_);
        clock_.SetElapsedRealtime(std::chrono::milliseconds{5000});
        engine::Config::Global().Set("textCipherKey", "rules-test-key01");
        engine::StoredSettings::Global().Open(RulesSettingsFolder());
        engine::StoredSettings::Global().DeleteAll();
        ResetRun();
        SetDeviceLanguage(services::SystemLanguage::English);
        harness_ = std::make_unique<Harness>();
        World().GetResources().SetRoot(TZ_TEST_SOURCE_DIR "/data");
    }

    void TearDown() override {
        harness_.reset();
        ResetRun();
        engine::StoredSettings::Global().DeleteAll();
        engine::StoredSettings::Global().Save();
        engine::SetClock(nullptr);
    }

    // Ends this run (its world and every static) and starts a new one on the settings kept on disk.
    void Restart() {
        harness_.reset();
        ResetRun();
        engine::StoredSettings::Global().Save();
        engine::StoredSettings::Global().Open(RulesSettingsFolder());
        harness_ = std::make_unique<Harness>();
        World().GetResources().SetRoot(TZ_TEST_SOURCE_DIR "/data");
    }

    void SetDeviceLanguage(services::SystemLanguage language) {
        services::LocalDeviceOptions options;
        options.info.language = language;
        services::Get().SetDevice(std::make_unique<services::LocalDevice>(options));
    }

    services::LocalAnalytics& Analytics() {
        return dynamic_cast<services::LocalAnalytics&>(services::Get().Analytics());
    }

    Harness& H() { return *harness_; }
    engine::World& World() { return harness_->World(); }

    engine::FakeClock clock_{RulesTestNoon()};
    std::unique_ptr<Harness> harness_;

  private:
    static void ResetRun() {
        GameDefine::Define::ResetStatics();
        PlayerCounters::ResetStatics();
        PlayerValues::ResetStatics();
        SaveDataManager::ResetInstance();
        AudioManager::m_isApplicationQuit = false;
        services::Reset();
    }
};

}  // namespace tz::test
