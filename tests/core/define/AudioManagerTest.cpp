// The sound manager's sources, volumes, pitch and pause list, and the effect path of the game rules.
#include <gtest/gtest.h>

#include <string>

#include "core/define/AudioManager.h"
#include "core/define/GameDefine.h"
#include "core/define/RulesFixture.h"
#include "platform/engine/Audio.h"

using GameDefine::Define;

namespace {

using Sound = tz::test::RulesFixture;

// IsPlaying adds 0 or 1 for each source.
int Playing(std::span<engine::AudioSource* const> sources) {
    int n = 0;
    for (auto* s : sources) n += s->IsPlaying();
    return n;
}

// Counts from the play logs, so a play that has already ended still counts, unlike in Playing.
int PlaysOf(std::span<engine::AudioSource* const> sources, const std::string& clip) {
    int n = 0;
    for (auto* s : sources)
        for (auto& r : s->PlayLog()) n += r.clip == clip;
    return n;
}

TEST_F(Sound, TwentyEffectSourcesTakeTheFirstIdleAndDropTheRest) {
    // Asking isActivity does not make the manager; the first get() does, which is why the same
    // question is answered differently two lines on.
    EXPECT_FALSE(AudioManager::isActivity());
    AudioManager* audio = AudioManager::get();
    ASSERT_NE(audio, nullptr);
    EXPECT_TRUE(AudioManager::isActivity());
    EXPECT_NE(audio->GetNode()->GetComponent<engine::AudioListener>(), nullptr);
    ASSERT_EQ(audio->MusicSources().size(), 2u);
    ASSERT_EQ(audio->EffectSources().size(), 20u);

    auto hit = engine::MakeAudioClip("Hit", 5);
    // No frame is stepped inside the loop, so the first 20 plays keep every source busy and the
    // last finds none idle.
    for (int i = 0; i < 21; ++i) AudioManager::PlayAudioClip(hit);
    EXPECT_EQ(Playing(audio->EffectSources()), 20);
    EXPECT_EQ(PlaysOf(audio->EffectSources(), "Hit"), 20) << "the 21st is dropped";
    EXPECT_EQ(Playing(audio->MusicSources()), 0);

    // The first source that went idle is reused.
    audio->EffectSources()[3]->Stop();
    AudioManager::PlayAudioClip(engine::MakeAudioClip("Late"));
    EXPECT_EQ(audio->EffectSources()[3]->clip->name, "Late");
    EXPECT_TRUE(AudioManager::isPlaying(engine::MakeAudioClip("Late"))) << "clips are told apart by name";
    // Hit still plays on the sources that were not reused; source 0 stands for them here.
    audio->StopAudioClip(hit);
    EXPECT_FALSE(audio->EffectSources()[0]->IsPlaying());
}

// Two ways to play are compared. The one-argument play takes its pitch from the time scale, 2
// here; the play with flags, volume and pan leaves the pitch at 1 under the same time scale.
TEST_F(Sound, EffectPitchFollowsTheTimeScaleOnlyThroughTheSimplePlay) {
    AudioManager* audio = AudioManager::get();
    World().SetTimeScale(2);
    AudioManager::PlayAudioClip(engine::MakeAudioClip("Fast"));
    EXPECT_FLOAT_EQ(audio->EffectSources()[0]->Pitch(), 2.0f);
    audio->PlayAudioClip(engine::MakeAudioClip("Kept"), false, true, 0.6f, 0.25f);
    // Source 0 is still busy with Fast, so Kept lands on source 1.
    engine::AudioSource* kept = audio->EffectSources()[1];
    EXPECT_FLOAT_EQ(kept->Pitch(), 1.0f);
    EXPECT_FLOAT_EQ(kept->volume, 0.6f) << "the general play sets the source's volume";
    EXPECT_FLOAT_EQ(kept->panStereo, 0.25f);
    // Music always plays at pitch 1.
    AudioManager::PlayBGMClip(engine::MakeAudioClip("Theme"));
    EXPECT_FLOAT_EQ(audio->MusicSources()[0]->Pitch(), 1.0f);
}

// There are two music sources. ThemeA and ThemeB fill them and ThemeC finds no room, so it is
// never started, yet currentBGM still names it as the last one asked for. Code that needs to know
// what is heard must ask isPlaying instead.
TEST_F(Sound, MusicIsNeverQueuedNorReplaced) {
    AudioManager* audio = AudioManager::get();
    auto a = engine::MakeAudioClip("ThemeA"), b = engine::MakeAudioClip("ThemeB"),
         c = engine::MakeAudioClip("ThemeC");
    AudioManager::PlayBGMClip(a);
    AudioManager::PlayBGMClip(b);
    AudioManager::PlayBGMClip(c);
    EXPECT_EQ(audio->currentBGM, c);
    EXPECT_TRUE(AudioManager::isPlaying(a));
    EXPECT_TRUE(AudioManager::isPlaying(b));
    EXPECT_FALSE(AudioManager::isPlaying(c));
    EXPECT_TRUE(audio->MusicSources()[0]->loop);

    audio->PauseBGA(a);
    EXPECT_FALSE(AudioManager::isPlaying(a));
    EXPECT_FALSE(audio->isBGAPause()) << "b still plays";
    // Without a clip the pause covers all music. isBGAPause turns true only now, when neither
    // source plays any more.
    audio->PauseBGA();
    EXPECT_TRUE(audio->isBGAPause());
    // Resuming brings back both themes, including ThemeA, which had been paused on its own
    // earlier.
    audio->ResumeBGA();
    EXPECT_TRUE(AudioManager::isPlaying(a));
    EXPECT_TRUE(AudioManager::isPlaying(b));
    AudioManager::StopBGM();
    // Stopped music also answers as paused: the question is whether any music plays, not how it
    // fell silent.
    EXPECT_TRUE(audio->isBGAPause());

    audio->SetBGMVolume(0.3f);
    for (auto* s : audio->MusicSources()) EXPECT_FLOAT_EQ(s->volume, 0.3f);
}

TEST_F(Sound, OnlyNamesOnThePauseListArePausedAndResumed) {
    AudioManager* audio = AudioManager::get();
    audio->AddPuaseAudioName("Rain");
    // Adding a name twice keeps one entry.
    audio->AddPuaseAudioName("Rain");
    EXPECT_EQ(audio->PauseNames().size(), 1u);

    AudioManager::PauseSFX();  // nothing plays: nothing to resume
    auto rain = engine::MakeAudioClip("Rain", 10), wind = engine::MakeAudioClip("Wind", 10);
    AudioManager::PlayAudioClip(rain);
    AudioManager::PlayAudioClip(wind);
    // Lets the clip move on from its start, so a resume that began again at 0 would fail the
    // position check below.
    H().Step(30);
    engine::AudioSource* rainSource = audio->FindAudioSource(rain);
    const float position = rainSource->Time();
    AudioManager::PauseSFX();
    EXPECT_TRUE(rainSource->IsPaused());
    EXPECT_TRUE(AudioManager::isPlaying(wind));
    // Time goes by while Rain is paused; its position must not move with it.
    H().Step(30);
    AudioManager::ResumeSFX();
    EXPECT_TRUE(AudioManager::isPlaying(rain));
    EXPECT_FLOAT_EQ(rainSource->Time(), position) << "resumed where it stopped";
    // With nothing left to resume, a second call must not disturb the playing clip.
    AudioManager::ResumeSFX();
    EXPECT_TRUE(AudioManager::isPlaying(rain));
}

TEST_F(Sound, SwitchesAndVolumesSilenceEffects) {
    AudioManager* audio = AudioManager::get();
    Define::enablesound = 0;
    audio->PlayAudioClip(engine::MakeAudioClip("Off"), false, true, 1, 0);
    EXPECT_EQ(Playing(audio->EffectSources()), 0) << "switch 0";
    // The switch is on again, so the silence that follows comes from the zero effect volume alone.
    // Both ways of playing are tried against it.
    Define::enablesound = 5;
    audio->SetSFXVolume(0);
    audio->PlayAudioClip(engine::MakeAudioClip("Mute"), false, true, 1, 0);
    AudioManager::PlayAudioClip(engine::MakeAudioClip("Mute"));
    EXPECT_EQ(Playing(audio->EffectSources()), 0) << "volume 0";
    audio->PlayAudioClip(nullptr, true, false, 1, 0);
    EXPECT_EQ(Playing(audio->MusicSources()), 0);
}

TEST_F(Sound, NoManagerIsMadeWhileQuitting) {
    AudioManager* audio = AudioManager::get();
    H().Step();  // application events reach started components
    // The quit is announced before the node is destroyed. Otherwise get() would find no manager
    // and make a new one; here it has to answer null and leave no node behind.
    World().SendAppQuit();
    audio->GetNode()->Destroy();
    H().Step();
    EXPECT_FALSE(AudioManager::isActivity());
    EXPECT_EQ(AudioManager::get(), nullptr);
    EXPECT_EQ(World().FindByName("_AudioManager"), nullptr);
    AudioManager::StopClipAudio(engine::MakeAudioClip("Any"));  // harmless without a manager
}

// ---- the effect path of the game rules ----

TEST_F(Sound, ANameStaysBlockedForATenthOfASecondOfRealTime) {
    Define* define = Define::get();
    AudioManager* audio = AudioManager::get();
    World().SetTimeScale(0);  // the guard runs on real time, so a paused game does not hold it
    // The first play opens the guard for its name; the second, in the same frame, is refused with
    // null. An empty or unknown name gives null as well, so null alone does not tell why nothing
    // played.
    ASSERT_NE(define->PlayWave("Button00"), nullptr);
    EXPECT_EQ(define->PlayWave("Button00"), nullptr);
    EXPECT_NE(define->PlayWave("PopUp"), nullptr) << "other names are not blocked";
    EXPECT_EQ(define->PlayWave(""), nullptr);
    EXPECT_EQ(define->PlayWave("NoSuchClip"), nullptr);
    EXPECT_EQ(PlaysOf(audio->EffectSources(), "Button00"), 1);

    const double start = World().GetTime().realtimeSinceStartup;
    // Retries once a frame until the guard lets the name through. The call that ends the loop is
    // itself the second recorded play, and the limit of 60 frames keeps a stuck guard from hanging
    // the test.
    for (int frame = 0; frame < 60 && !define->PlayWave("Button00"); ++frame) H().Step();
    const double blocked = World().GetTime().realtimeSinceStartup - start;
    EXPECT_GT(blocked, 0.1);
    EXPECT_LT(blocked, 0.2);
    EXPECT_EQ(PlaysOf(audio->EffectSources(), "Button00"), 2);

    // Unguarded plays always go through; a delayed one waits on real time too.
    EXPECT_NE(define->PlayWaveDuplicate("Button00"), nullptr);
    EXPECT_EQ(PlaysOf(audio->EffectSources(), "Button00"), 3);
    define->PlayWaveForSceond("Button_Menu", 0.5f);
    // The half second must run out between the 20th and the 40th frame, although the time scale is
    // still 0.
    H().Step(20);
    EXPECT_EQ(PlaysOf(audio->EffectSources(), "Button_Menu"), 0);
    H().Step(20);
    EXPECT_EQ(PlaysOf(audio->EffectSources(), "Button_Menu"), 1);
}

TEST_F(Sound, EffectsPlayAtTheVolumeOfTheirStep) {
    Define* define = Define::get();
    AudioManager* audio = AudioManager::get();
    struct Case {
        int step;
        float volume;
    };
    // The expected volumes fit (step + 1) / 10, held at 1: step 5 gives 0.6 and step 1 gives 0.2,
    // while 10 and 42 would give 1.1 and 4.3 and are cut to 1.
    for (Case c : {Case{10, 1.0f}, Case{5, 0.6f}, Case{1, 0.2f}, Case{42, 1.0f}}) {
        Define::enablesound = c.step;
        // No frame passes between the cases, so without this the name guard would refuse Button00
        // from the second case on.
        define->recentSounds.clear();
        ASSERT_NE(define->PlayWave("Button00"), nullptr);
        const auto& last = audio->EffectSources()[0]->PlayLog().back();
        EXPECT_FLOAT_EQ(last.volume, c.volume) << c.step;
        // Frees source 0, so the next case plays there too and the last entry of its log is the
        // one to check.
        audio->EffectSources()[0]->Stop();
    }
    Define::enablesound = 0;
    define->recentSounds.clear();
    EXPECT_NE(define->PlayWave("Button00"), nullptr) << "the clip is still answered";
    EXPECT_EQ(Playing(audio->EffectSources()), 0) << "but nothing plays";
}

}  // namespace
