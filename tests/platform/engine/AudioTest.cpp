// Headless sound: clips from the "Sound" folder, and sources across play, pause, resume and stop.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/Audio.h"
#include "platform/engine/World.h"

using namespace engine;

namespace {

// Checks sound sources without a sound device: stepping the world moves a source's position, and
// the tests read back its time, its flags and its log of plays. The world owns the node, and the
// fixture keeps a plain pointer to its source. A clip has to be assigned before Play, and settings
// such as pitch, loop and volume are put in place before the play they are meant for. The last
// test leaves the source alone and loads clips from a temporary folder.
struct AudioTest : ::testing::Test {
    World world;
    AudioSource* src = nullptr;
    AudioTest() {
        world.RegisterScene("S", [](Scene&, World&) {});
        world.LoadSceneNow("S");
        Node* n = world.CreateNode("_AudioManager");
        n->AddComponent<AudioListener>();
        src = n->AddComponent<AudioSource>();
    }
    // Turns seconds into whole frames of 0.125 s. Adding 0.5 rounds to the nearest frame: 0.75 s
    // gives 6.5, cut to 6. Lengths that are not multiples of 0.125 are therefore rounded.
    void Seconds(float s) { world.StepFrames(static_cast<int>(s / 0.125f + 0.5f), 0.125f); }
};

TEST_F(AudioTest, AClipPlaysForItsLengthScaledByPitch) {
    src->clip = MakeAudioClip("Coin00", 1.0f);
    src->Play();
    Seconds(0.75f);
    EXPECT_TRUE(src->IsPlaying());
    EXPECT_FLOAT_EQ(src->Time(), 0.75f);
    Seconds(0.25f);
    EXPECT_FALSE(src->IsPlaying()) << "done after its length";

    src->SetPitch(2);
    src->Play();
    // At pitch 2 this covers 0.75 s of the clip, and the next 0.125 s covers the remaining 0.25 s.
    Seconds(0.375f);
    EXPECT_TRUE(src->IsPlaying());
    Seconds(0.125f);
    EXPECT_FALSE(src->IsPlaying()) << "twice as fast at pitch 2";
}

TEST_F(AudioTest, SoundIgnoresTheTimeScaleAndLoopsUntilStopped) {
    src->clip = MakeAudioClip("BGM", 2.0f);
    src->loop = true;
    world.SetTimeScale(0);
    src->Play();
    Seconds(5.5f);
    EXPECT_TRUE(src->IsPlaying());
    // 5.5 s on a 2 s loop is two full passes and 1.5 s of the third, all with the time scale at 0.
    EXPECT_FLOAT_EQ(src->Time(), 1.5f);
    src->Stop();
    EXPECT_FALSE(src->IsPlaying());
    EXPECT_FLOAT_EQ(src->Time(), 0);
}

TEST_F(AudioTest, PauseHoldsThePositionAndUnPauseContinues) {
    src->clip = MakeAudioClip("Roulette00", 1.0f);
    src->Play();
    Seconds(0.5f);
    src->Pause();
    EXPECT_FALSE(src->IsPlaying()) << "a paused source is idle";
    EXPECT_TRUE(src->IsPaused());
    // Longer than the clip itself, so a source that kept running while paused would have ended.
    Seconds(3);
    EXPECT_FLOAT_EQ(src->Time(), 0.5f);
    src->UnPause();
    EXPECT_TRUE(src->IsPlaying());
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(src->Time(), 0.75f);
    Seconds(0.25f);
    EXPECT_FALSE(src->IsPlaying());
    src->UnPause();
    EXPECT_FALSE(src->IsPlaying()) << "nothing to continue once it ended";

    src->Stop();
    src->UnPause();
    EXPECT_FALSE(src->IsPlaying()) << "a stopped source does not resume";
}

TEST_F(AudioTest, PlayLogRecordsEveryPlayWithItsSettings) {
    src->clip = MakeAudioClip("Button00");
    src->volume = 0.5f;
    src->panStereo = -1;
    src->Play();
    // The same source now gets another clip and setting. The first log entry must still show the
    // old ones, so entries hold the values as they were at the time of the play.
    src->clip = MakeAudioClip("PopUp");
    src->loop = true;
    src->Play();
    ASSERT_EQ(src->PlayLog().size(), 2u);
    EXPECT_EQ(src->PlayLog()[0].clip, "Button00");
    EXPECT_FLOAT_EQ(src->PlayLog()[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(src->PlayLog()[0].pan, -1);
    EXPECT_EQ(src->PlayLog()[1].clip, "PopUp");
    EXPECT_TRUE(src->PlayLog()[1].loop);
    // These bring the total to 102 plays, so the check holds only while kLogSize is no larger than
    // that.
    for (int i = 0; i < 100; ++i) src->Play();
    EXPECT_EQ(src->PlayLog().size(), AudioSource::kLogSize) << "the log keeps the latest plays only";
}

TEST_F(AudioTest, NoClipOrInactiveObjectPlaysNothing) {
    src->Play();
    EXPECT_FALSE(src->IsPlaying());
    src->clip = MakeAudioClip("Gem00");
    src->GetNode()->SetActive(false);
    // A play on a hidden object is dropped rather than postponed: showing the object again does
    // not start it.
    src->Play();
    src->GetNode()->SetActive(true);
    EXPECT_FALSE(src->IsPlaying());
    EXPECT_TRUE(src->PlayLog().empty());
    src->Play();
    src->GetNode()->SetActive(false);
    EXPECT_FALSE(src->IsPlaying()) << "hiding the object stops its sound";
}

TEST_F(AudioTest, ClipsLoadFromTheSoundFolderWithOptionalLengths) {
    auto root = std::filesystem::temp_directory_path() / "tz_audio_test";
    std::filesystem::create_directories(root / "Sound");
    // The files hold no real sound. Their names alone are enough to produce clips.
    for (const char* f : {"Coin00.ogg", "Button00.wav"}) std::ofstream(root / "Sound" / f) << "x";
    // "Fanfare" and "Broken" have no sound file but still become clips. "abc" is not a number, so
    // "Broken" gets the same 1.0 s as "Button00", which has no line here.
    std::ofstream(root / "Sound" / "clips.txt")
        << "# lengths in seconds\nCoin00\t0.4\nFanfare\t3.25\nBroken\tabc\n";
    Resources res;
    res.SetRoot(root.string());
    auto clips = LoadAudioClips(res);
    ASSERT_EQ(clips.size(), 4u);
    std::vector<std::pair<std::string, float>> got;
    // The clips are compared in the order returned, which has to be by name.
    for (auto& c : clips) got.emplace_back(c->name, c->length);
    EXPECT_EQ(got, (std::vector<std::pair<std::string, float>>{
                       {"Broken", 1.0f}, {"Button00", 1.0f}, {"Coin00", 0.4f}, {"Fanfare", 3.25f}}));
    EXPECT_TRUE(LoadAudioClips(res, "Nothing").empty());
    // This path leads back to the folder that was just loaded, so it is refused for its ".." and
    // not because the folder is absent.
    EXPECT_TRUE(LoadAudioClips(res, "../tz_audio_test/Sound").empty());
    std::filesystem::remove_all(root);
}

}  // namespace
