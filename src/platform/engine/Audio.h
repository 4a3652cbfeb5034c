#pragma once
// Sound, headless. A clip is a name with a length; a source "plays" its clip for the length divided by its
// pitch, on real time (the game's time scale does not slow sound), and then stops unless it loops. Each
// source keeps a log of the plays it was asked for, so tests can see which source played what.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Effects.h"
#include "platform/engine/Resources.h"

namespace engine {

struct AudioClip {
    static constexpr float kDefaultLength = 1;
    std::string name;
    float length = kDefaultLength;  // seconds
};

// Every clip of a resource folder ("Sound"), sorted by name: each file is a clip named by its file name
// without the extension. An optional "clips.txt" in the folder gives lengths, one "name<TAB>seconds" a
// line ('#' starts a comment), and may name clips that have no file. A folder that climbs out of the
// resource root is refused; a missing folder gives no clips.
std::vector<std::shared_ptr<const AudioClip>> LoadAudioClips(const Resources& resources,
                                                             std::string_view folder = "Sound");
std::shared_ptr<const AudioClip> MakeAudioClip(std::string name, float length = AudioClip::kDefaultLength);

struct AudioPlayRecord {
    std::string clip;
    double time = 0;  // real time of the play
    bool loop = false;
    float volume = 1;
    float pan = 0;
    float pitch = 1;
};

class AudioSource : public Component {
    TZ_COMPONENT(AudioSource)
  public:
    static constexpr size_t kLogSize = 64;  // the log keeps the latest plays

    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    float volume = 1;
    float panStereo = 0;  // -1 left to 1 right

    AudioSource();
    AudioSource(const AudioSource& o);

    float Pitch() const { return pitch_; }
    void SetPitch(float pitch);  // negative pitches play as 0 (standing still)

    // Starts the clip from the beginning; nothing without a clip or while the object is inactive.
    void Play();
    // Holds the position; UnPause continues from it.
    void Pause();
    void UnPause();
    void Stop();
    bool IsPlaying() const;
    bool IsPaused() const { return state_ == State::Paused; }
    // Seconds into the clip.
    float Time() const;
    const std::vector<AudioPlayRecord>& PlayLog() const { return log_; }
    void ClearLog() { log_.clear(); }

  protected:
    void OnDisable() override { Stop(); }

  private:
    enum class State { Stopped, Playing, Paused };
    double Now() const;
    double Elapsed() const;
    State state_ = State::Stopped;
    float pitch_ = 1;
    PlayClock clock_;
    std::vector<AudioPlayRecord> log_;
};

// Where sound is heard from; headless a marker the sound manager's object carries.
class AudioListener : public Component {
    TZ_COMPONENT(AudioListener)
};

}  // namespace engine
