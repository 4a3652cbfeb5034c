#pragma once
// The single sound player: 2 music and 20 effect sources on the persistent object "_AudioManager".
// A clip plays on the first idle source of its kind (stopped, paused or never started) or is dropped;
// music is never queued and never replaces a playing clip. Volumes change only through SetBGMVolume
// and SetSFXVolume. Clips are told apart by their names. Main thread only.
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/define/GameDefine.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Component.h"

class AudioManager : public engine::Component {
    TZ_COMPONENT(AudioManager)
  public:
    static constexpr int kMusicSourceCount = 2;
    static constexpr int kEffectSourceCount = 20;
    // The application is quitting: get() makes no new manager.
    static inline bool m_isApplicationQuit = false;

    AudioManager() = default;
    // A copy keeps the volumes and the pause list; it makes its own sources.
    AudioManager(const AudioManager& o);

    // ---- static: they act on the instance and do nothing without one, unless said ----

    // The instance; found in the loaded scenes or made when missing. Null while quitting.
    static AudioManager* get();
    // Whether there is an instance; never makes one.
    static bool isActivity();
    // Remembers the clip as currentBGM and plays it, looping, on an idle music source.
    static void PlayBGMClip(const GameDefine::SoundClip& clip);
    // Plays the clip once on an idle effect source, at the pitch of the game's time scale.
    static void PlayAudioClip(const GameDefine::SoundClip& clip);
    static void StopBGM();
    // False without an instance or when no playing source holds the clip.
    static bool isPlaying(const GameDefine::SoundClip& clip);
    // Pauses the playing effects whose clip name is on the pause list.
    static void PauseSFX();
    // Continues the effects PauseSFX paused.
    static void ResumeSFX();
    // get().StopAudioClip(clip) unless the application is quitting.
    static void StopClipAudio(const GameDefine::SoundClip& clip);

    // ---- instance ----

    // The play GameDefine::Define::PlayWave ends in: nothing while the kind's option switch is 0;
    // sets the source's volume and pan; the pitch is left as it is.
    void PlayAudioClip(const GameDefine::SoundClip& clip, bool loop, bool isEffect, float volume, float pan);
    void PauseBGA();
    // Continues the paused music sources.
    void ResumeBGA();
    void PauseBGA(const GameDefine::SoundClip& clip);
    void ResumeBGA(const GameDefine::SoundClip& clip);
    // True when no music source is playing.
    bool isBGAPause() const;
    void SetBGMVolume(float v);
    void SetSFXVolume(float v);
    // The first music source holding the clip, else the first such effect source, else null.
    engine::AudioSource* FindAudioSource(const GameDefine::SoundClip& clip) const;
    void StopAudioClip(const GameDefine::SoundClip& clip);
    void AddPuaseAudioName(std::string_view name);

    GameDefine::SoundClip currentBGM;
    float volumeBGM() const { return m_volumeBGM; }
    float volumeEffect() const { return m_volumeEffect; }
    std::span<engine::AudioSource* const> MusicSources() const { return m_musicSources; }
    std::span<engine::AudioSource* const> EffectSources() const { return m_effectSources; }
    const std::set<std::string, std::less<>>& PauseNames() const { return m_pauseNames; }

  protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnAppQuit() override { m_isApplicationQuit = true; }

  private:
    static inline AudioManager* instance = nullptr;
    void PlayClip(const GameDefine::SoundClip& clip, bool loop, bool isEffect);
    engine::AudioSource* FirstIdle(bool isEffect) const;

    bool m_initialized = false;
    // Sources are components of the manager's own object, so they live exactly as long as it does.
    std::vector<engine::AudioSource*> m_musicSources;
    std::vector<engine::AudioSource*> m_effectSources;
    std::vector<engine::AudioSource*> m_pausedEffects;
    float m_volumeBGM = 1;
    float m_volumeEffect = 1;
    std::set<std::string, std::less<>> m_pauseNames;
};
