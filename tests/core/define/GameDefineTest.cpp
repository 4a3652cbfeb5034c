// The rules singleton: start-up, options, language, player name and the frame and second duties.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "core/define/AudioManager.h"
#include "core/define/GameDefine.h"
#include "core/define/RulesFixture.h"
#include "core/player/BigNumber.h"
#include "core/player/PlayerCounters.h"
#include "core/save/SaveDataManager.h"
#include "platform/engine/Random.h"
#include "platform/engine/Settings.h"
#include "platform/widgets/LocalText.h"
#include "platform/widgets/UiInput.h"

using GameDefine::Define;

namespace {

using Rules = tz::test::RulesFixture;

// Checks the rules singleton in a headless world, with stored settings and an analytics log the
// tests can read back. Values are put into the stored settings before the first Define::get(),
// because that call reads the options, the seed and the player name. Results are then read from
// the static fields, the audio manager, the loaded texts and the reported events. Tests of timed
// work run frames with H().Step() and set the static flags between the steps, so the order of the
// statements matters.
engine::StoredSettings& Stored() {
    return engine::StoredSettings::Global();
}

TEST_F(Rules, StartUpMakesThePersistentObjectsAndReadsTheOptionDefaults) {
    Define* define = Define::get();
    ASSERT_NE(define, nullptr);
    // A second call returns the same object, so get() can be used anywhere without making another.
    EXPECT_EQ(Define::get(), define);
    EXPECT_EQ(define->GetNode()->Name(), "Define");
    // Both objects belong to the persistent scene, apart from the scenes that come and go.
    EXPECT_EQ(define->GetNode()->GetScene(), &World().PersistentScene());
    AudioManager* audio = AudioManager::get();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->GetNode()->Name(), "_AudioManager");
    EXPECT_EQ(audio->GetNode()->GetScene(), &World().PersistentScene());

    EXPECT_EQ(Define::enablesound, 5);
    EXPECT_EQ(Define::enablemusic, 5);
    EXPECT_EQ(Define::enablealarm, 1);
    EXPECT_EQ(Define::enablePowerSaving, 0);
    EXPECT_EQ(Define::enableLvRound, 1);
    EXPECT_EQ(Define::enableExponential, 1);
    // Nothing is stored under languageType yet, so the index comes from the device, which the
    // fixture sets to English.
    EXPECT_EQ(Define::language, 0);
    // The sound options are tenths of the volume: 5 gives 0.5 here, and the next test gets 1.0
    // from 10 and 0.0 from 0.
    EXPECT_FLOAT_EQ(audio->volumeBGM(), 0.5f);
    EXPECT_FLOAT_EQ(audio->volumeEffect(), 0.5f);
    EXPECT_EQ(World().GetTime().targetFrameRate, 60);
    EXPECT_EQ(Define::screenwidth, 1080);
    EXPECT_EQ(Define::screenheight, 1920);
    EXPECT_FALSE(define->soundClips.empty()) << "the clips of data/Sound";
    // The new player's state is in place for the save to load over it.
    EXPECT_EQ(PlayerCounters::weaponLevels.GetAt(0), 1);
    EXPECT_EQ(PlayerCounters::deckSlots.GetAt(0), PlayerCounters::kStartingDeck[0]);
}

TEST_F(Rules, StoredOptionsAreReadAndSavedWithScientificNumbersForced) {
    Stored().SetInt("enablesound", 10);
    Stored().SetInt("enablemusic", 0);
    Stored().SetInt("enablealarm", 0);
    Stored().SetInt("enablePowerSaving", 1);
    Stored().SetInt("enableLvRound", 0);
    // Stored as 0 on purpose, so that the 1 expected below can't come from the stored value.
    Stored().SetInt("enableExponential", 0);
    Stored().SetInt("languageType", 7);
    Define::get();
    EXPECT_EQ(Define::enablesound, 10);
    EXPECT_EQ(Define::enablemusic, 0);
    EXPECT_EQ(Define::enablealarm, 0);
    EXPECT_EQ(Define::enablePowerSaving, 1);
    EXPECT_EQ(Define::enableLvRound, 0);
    EXPECT_EQ(Define::enableExponential, 1) << "forced whatever was stored";
    EXPECT_EQ(Define::language, 7);
    EXPECT_EQ(World().GetTime().targetFrameRate, 40) << "power saving";
    EXPECT_FLOAT_EQ(AudioManager::get()->volumeBGM(), 0.0f);
    EXPECT_FLOAT_EQ(AudioManager::get()->volumeEffect(), 1.0f);
    EXPECT_EQ(widgets::LocalText::Language(), "Portugal");

    Define::save_option();
    // Straight from the file, as the next start reads it.
    engine::StoredSettings onDisk(tz::test::RulesSettingsFolder());
    // The fallback -1 differs from each expected value, so a key that was not written fails the
    // check. This key also shows that the forced 1 replaced the stored 0.
    EXPECT_EQ(onDisk.GetInt("enableExponential", -1), 1);
    EXPECT_EQ(onDisk.GetInt("enablesound", -1), 10);
    EXPECT_EQ(onDisk.GetInt("enablemusic", -1), 0);
    EXPECT_EQ(onDisk.GetInt("enablealarm", -1), 0);
    EXPECT_EQ(onDisk.GetInt("enablePowerSaving", -1), 1);
    EXPECT_EQ(onDisk.GetInt("enableLvRound", -1), 0);
    EXPECT_EQ(onDisk.GetInt("languageType", -1), 7);

    // The display mode reaches the number text.
    EXPECT_EQ(Define::ToExpAlphabet(12'345'678.0), BigNumber::ToExpAlphabet(12'345'678.0, true, true));
    // Set directly on the static, since reading the options would force it back to 1. The last
    // argument of the BigNumber call follows this value.
    Define::enableExponential = 0;
    EXPECT_EQ(Define::ToExpAlphabet(12'345'678.0), BigNumber::ToExpAlphabet(12'345'678.0, true, false));
}

// A request of zero or less means the default rate, 40 with power saving and 60 without. A
// positive request is used as it is: 30 stays 30 even with power saving on.
TEST_F(Rules, FrameRateFollowsPowerSaving) {
    Define::get();
    struct Case {
        int powerSaving, asked, applied;
    };
    for (Case c : {Case{1, 0, 40}, Case{1, -5, 40}, Case{1, 30, 30}, Case{0, 0, 60}, Case{0, 45, 45}}) {
        Define::enablePowerSaving = c.powerSaving;
        EXPECT_EQ(Define::SetTargetFrameRate(c.asked), c.applied) << c.powerSaving << " " << c.asked;
        // The returned rate and the one the world runs at must agree.
        EXPECT_EQ(World().GetTime().targetFrameRate, c.applied);
    }
}

TEST_F(Rules, FirstStartChoosesTheLanguageFromTheDevice) {
    // This has to come before get(), which chooses the language while reading the options.
    SetDeviceLanguage(services::SystemLanguage::ChineseTraditional);
    Define::get();
    EXPECT_EQ(Define::language, 4);
    EXPECT_EQ(widgets::LocalText::Language(), "Taiwan");
    // A known key is present, so the table itself was loaded and not just its name set.
    EXPECT_TRUE(widgets::LocalText::Has("RemainDay"));

    using L = services::SystemLanguage;
    struct Case {
        L device;
        int language;
        const char* resource;
    };
    // Both ChineseTraditional and Chinese give index 4, while ChineseSimplified falls back to 0.
    // An Italian device also gives 0, although index 9 is Italian and can be chosen by hand.
    for (Case c :
         {Case{L::Korean, 1, "Korean"}, Case{L::Japanese, 2, "Japan"}, Case{L::Spanish, 3, "Spain"},
          Case{L::Chinese, 4, "Taiwan"}, Case{L::French, 5, "France"}, Case{L::German, 6, "Germany"},
          Case{L::Portuguese, 7, "Portugal"}, Case{L::Russian, 8, "Russia"}, Case{L::Italian, 0, "English"},
          Case{L::ChineseSimplified, 0, "English"}, Case{L::Vietnamese, 0, "English"}}) {
        SetDeviceLanguage(c.device);
        // The two calls go in this order: the first sets the index, the second loads the texts for
        // it. The loop depends on neither of them storing languageType, or the first device's
        // language would stick for the rest.
        Define::read_option();
        Define::SettingLanguage();
        EXPECT_EQ(Define::language, c.language) << c.resource;
        EXPECT_EQ(widgets::LocalText::Language(), c.resource);
    }
    // A chosen language wins over the device's; indexes outside the list read English.
    Stored().SetInt("languageType", 9);
    // The device is still Vietnamese from the last case, which alone would give 0, so the 9 can
    // come only from the settings.
    Define::read_option();
    EXPECT_EQ(Define::GetLanguage(), "Italian");
    for (int index : {0, 11, -1}) {
        Define::language = index;
        Define::SettingLanguage();
        EXPECT_EQ(widgets::LocalText::Language(), "English") << index;
    }
}

TEST_F(Rules, PlayerNameIsMadeOnceAndKeptAcrossARestart) {
    Define::get();
    const std::string name = Define::UserName;
    // The number has seven digits and no leading zero, so it lies between 1000000 and 9999999.
    EXPECT_TRUE(std::regex_match(name, std::regex("Player[1-9][0-9]{6}"))) << name;
    H().Step();  // the frame's end hands the settings to the writer
    // The write finishes on its own time, so the test waits before a second settings object opens
    // the same folder.
    ASSERT_TRUE(engine::StoredSettings::Global().WaitUntilWritten());
    EXPECT_EQ(engine::StoredSettings(tz::test::RulesSettingsFolder()).GetString("C1"), name);

    Restart();
    // The restart has cleared the static, so the name found after the next get() must have come
    // from the settings.
    EXPECT_EQ(Define::UserName, "");
    Define::get();
    EXPECT_EQ(Define::UserName, name);
}

TEST_F(Rules, StoredSeedFixesTheGameplayStream) {
    // The seed is stored as text, not as an integer.
    Stored().SetString("randomSeed", "424242");
    Define::get();
    engine::Random expected(424242);
    // Comparing the first draws also shows that get() takes no number from the stream after
    // seeding it.
    EXPECT_EQ(engine::Random::Gameplay().Next(), expected.Next());
}

TEST_F(Rules, TheSecondTickStopsWhilePausedButTheFrameDutiesGoOn) {
    Define* define = Define::get();
    // Today's reset is done and stamina is short, so the daily check only starts the refill clock.
    PlayerCounters::lastDailyReset = Define::GetCurrentTime().ToBinary();
    PlayerCounters::SetStamina(0);
    // A value unlike the fixture's 5000, so that its arrival in the static can be recognised after
    // the tick.
    clock_.SetElapsedRealtime(std::chrono::milliseconds{7777});

    // A step lasts 1/60 s, so 61 of them pass one second by a frame and don't depend on rounding
    // at exactly 60.
    H().Step(61);
    EXPECT_EQ(Define::timerInterstitial, 0) << "not ready yet";
    EXPECT_TRUE(Analytics().Events().empty());

    // The same 61 frames now produce a tick, so this flag is what held the second's work back.
    Define::isAppReady = true;
    H().Step(61);
    EXPECT_EQ(Define::timerInterstitial, 1);
    EXPECT_EQ(Define::realtimeSinceStartupMilliseconds, 7777);
    EXPECT_NE(PlayerCounters::staminaRegenStart, 0) << "the daily check ran";
    ASSERT_EQ(Analytics().Events().size(), 1u) << "the heartbeat follows the first tick";
    EXPECT_EQ(Analytics().Events()[0].name, "VizeDorizir");
    EXPECT_EQ(Analytics().Events()[0].parameters,
              (std::vector<std::pair<std::string, std::string>>{{"Stage5Lv", "0"}}));
    // 122 frames have run by now, but the 61 before the app was ready don't count as play time.
    EXPECT_NEAR(PlayerCounters::runPlayTime, 61.0 / 60.0, 1e-4);

    // Paused: the second's work and the play time stop; saves, the sound guard and clicks go on.
    Define::isPause = true;
    // The save and the click delay are both given 0.5, well within the two seconds that the 120
    // paused frames last.
    SaveDataManager::GetInstance().QueueSave("A0", 0.5f);
    ASSERT_NE(define->PlayWave("Button00"), nullptr);
    auto& input = widgets::UiInput::Of(World());
    input.SetClickDelay(0.5f);
    const double playTime = PlayerCounters::runPlayTime;
    H().Step(120);
    EXPECT_EQ(Define::timerInterstitial, 1);
    // Compared exactly, because a paused frame must add nothing at all.
    EXPECT_EQ(PlayerCounters::runPlayTime, playTime);
    EXPECT_EQ(Analytics().Events().size(), 1u);
    EXPECT_TRUE(SaveDataManager::GetInstance().pendingSaves.empty());
    EXPECT_TRUE(Stored().HasKey("A0")) << "the queued save was written";
    EXPECT_TRUE(define->recentSounds.empty());
    EXPECT_EQ(input.ClickDelay(), 0);

    // A scene change holds clicks back.
    Define::fadingQuery = [] { return true; };
    H().Step(30);
    // Half a second has passed and the delay still reads 0.2, so it is set anew while the query
    // answers true instead of running down.
    EXPECT_FLOAT_EQ(input.ClickDelay(), 0.2f);
    Define::fadingQuery = nullptr;

    // Back from the background, the next tick comes within about a tenth of a second.
    Define::isPause = false;
    World().SendAppPause(true);
    EXPECT_TRUE(Define::isApplicationPause);
    World().SendAppPause(false);
    EXPECT_FALSE(Define::isApplicationPause);
    // Seven frames are about 0.117 s, far short of the 60 or so that a whole second takes.
    H().Step(7);
    EXPECT_EQ(Define::timerInterstitial, 2);
}

TEST_F(Rules, EndingTheRunReportsThePlayTime) {
    Define::get();
    // 18010 seconds, which is five hours and ten seconds. The report gives whole hours, so the
    // rest is dropped and "5" is expected.
    PlayerCounters::runPlayTime = 5 * 3600 + 10;
    H().Step();  // application events reach started components
    World().SendAppQuit();
    EXPECT_TRUE(Define::isApplicationQuit);
    // Quitting sets the pause flag as well as the quit flag.
    EXPECT_TRUE(Define::isApplicationPause);
    // Destroys the world and the singleton with it. The analytics belong to the services, so their
    // events can still be read afterwards.
    harness_.reset();
    EXPECT_EQ(Define::Instance(), nullptr);
    ASSERT_FALSE(Analytics().Events().empty());
    EXPECT_EQ(Analytics().Events().back().name, "VizeDorizir");
    EXPECT_EQ(Analytics().Events().back().parameters,
              (std::vector<std::pair<std::string, std::string>>{{"PlayTime", "5"}}));
}

}  // namespace
