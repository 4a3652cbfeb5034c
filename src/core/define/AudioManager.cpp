/*
 * Plays music and effects from two fixed pools of audio sources on a single node that survives
 * scene changes. A play request takes the first idle source of its pool and is dropped if there is
 * none. get() finds or creates the manager, whereas several static calls use the existing instance
 * and do nothing without one. Volumes are kept in the manager and pushed to the sources, and
 * paused effects are remembered so that the same ones can be resumed.
 */
#include "core/define/AudioManager.h"

#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"

using GameDefine::Define;
using GameDefine::SoundClip;

namespace {

// Clips match by identity or by name, so two separately loaded clips of one name count as the
// same. Two null clips match as well, which is why FindAudioSource rejects null first.
bool SameClip(const SoundClip& a, const SoundClip& b) {
    return a == b || (a && b && a->name == b->name);
}

}  // namespace

// The source pools are not copied, since those components belong to the other node; only settings
// and names carry over.
AudioManager::AudioManager(const AudioManager& o)
    : Component(o),
      currentBGM(o.currentBGM),
      m_volumeBGM(o.m_volumeBGM),
      m_volumeEffect(o.m_volumeEffect),
      m_pauseNames(o.m_pauseNames) {}

// ---- instance lifetime ----

AudioManager* AudioManager::get() {
    if (instance) return instance;
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    // A manager already in the world is adopted before a new one is made, which avoids a second
    // set of sources.
    if (AudioManager* found = world->FindComponent<AudioManager>()) {
        instance = found;
        return instance;
    }
    // Nothing new is created during shutdown, so callers must expect null.
    if (m_isApplicationQuit) return nullptr;
    engine::Node* node = world->CreateNode("_AudioManager");
    node->AddComponent<engine::AudioListener>();
    instance = node->AddComponent<AudioManager>();
    world->KeepAcrossScenes(node);
    return instance;
}

bool AudioManager::isActivity() {
    return instance != nullptr;
}

void AudioManager::OnCreate() {
    m_isApplicationQuit = false;
    // The pools are built once; a second pass would add another set of sources to the node.
    if (m_initialized) return;
    engine::Node* node = GetNode();
    m_musicSources.reserve(kMusicSourceCount);
    m_effectSources.reserve(kEffectSourceCount);
    m_pausedEffects.reserve(kEffectSourceCount);
    for (int i = 0; i < kMusicSourceCount; ++i)
        m_musicSources.push_back(node->AddComponent<engine::AudioSource>());
    for (int i = 0; i < kEffectSourceCount; ++i)
        m_effectSources.push_back(node->AddComponent<engine::AudioSource>());
    // Settings are divided by 10, so 7 becomes 0.7. This follows the creation of the sources
    // because the setters write to those that exist.
    SetBGMVolume(Define::enablemusic / 10.0f);
    SetSFXVolume(Define::enablesound / 10.0f);
    m_initialized = true;
}

void AudioManager::OnDestroy() {
    // Destroying a duplicate must not drop the pointer to the live manager.
    if (instance == this) instance = nullptr;
}

// ---- playing ----

engine::AudioSource* AudioManager::FirstIdle(bool isEffect) const {
    // Null means that the whole pool is busy; the callers then skip the sound and interrupt
    // nothing.
    for (engine::AudioSource* s : isEffect ? m_effectSources : m_musicSources)
        if (!s->IsPlaying()) return s;
    return nullptr;
}

void AudioManager::PlayClip(const SoundClip& clip, bool loop, bool isEffect) {
    if (!clip && loop) return;
    // Effects are skipped at zero volume, but music still starts, so that raising the volume later
    // makes it audible.
    if (isEffect && (!clip || m_volumeEffect <= 0)) return;
    engine::AudioSource* source = FirstIdle(isEffect);
    if (!source) return;
    source->clip = clip;
    source->loop = loop;
    // Effects follow the game speed, so a time scale of 2 doubles their pitch; music keeps its
    // normal pitch.
    source->SetPitch(isEffect ? GetWorld().GetTime().timeScale : 1.0f);
    source->Play();
}

void AudioManager::PlayBGMClip(const SoundClip& clip) {
    if (!instance) return;
    // Recorded even if no source is free. A track that is already playing is not stopped here.
    instance->currentBGM = clip;
    instance->PlayClip(clip, true, false);
}

void AudioManager::PlayAudioClip(const SoundClip& clip) {
    if (instance) instance->PlayClip(clip, false, true);
}

void AudioManager::PlayAudioClip(const SoundClip& clip, bool loop, bool isEffect, float volume, float pan) {
    if ((isEffect ? Define::enablesound : Define::enablemusic) <= 0) return;
    if (!clip && loop) return;
    if (isEffect && (!clip || m_volumeEffect <= 0)) return;
    engine::AudioSource* source = FirstIdle(isEffect);
    if (!source) return;
    source->clip = clip;
    source->loop = loop;
    // The given volume is used as it is, not scaled by m_volumeEffect, and a later SetSFXVolume or
    // SetBGMVolume overwrites it.
    source->volume = volume;
    source->panStereo = pan;
    source->Play();
}

void AudioManager::StopBGM() {
    if (!instance) return;
    for (engine::AudioSource* s : instance->m_musicSources) s->Stop();
}

bool AudioManager::isPlaying(const SoundClip& clip) {
    if (!instance) return false;
    engine::AudioSource* s = instance->FindAudioSource(clip);
    // A source keeps its clip after playback ends, so finding the clip does not yet mean that it
    // is heard.
    return s && s->IsPlaying();
}

void AudioManager::StopClipAudio(const SoundClip& clip) {
    if (m_isApplicationQuit) return;
    if (AudioManager* m = get()) m->StopAudioClip(clip);
}

// ---- pausing ----

void AudioManager::PauseSFX() {
    if (!instance) return;
    instance->m_pausedEffects.clear();
    for (engine::AudioSource* s : instance->m_effectSources) {
        // Only playing effects whose names were registered with AddPuaseAudioName are paused; the
        // others run on. The list lets ResumeSFX continue exactly these sources.
        if (!s->IsPlaying() || !s->clip || !instance->m_pauseNames.contains(s->clip->name)) continue;
        s->Pause();
        instance->m_pausedEffects.push_back(s);
    }
}

void AudioManager::ResumeSFX() {
    if (!instance || instance->m_pausedEffects.empty()) return;
    for (engine::AudioSource* s : instance->m_pausedEffects) s->UnPause();
    instance->m_pausedEffects.clear();
}

void AudioManager::AddPuaseAudioName(std::string_view name) {
    m_pauseNames.emplace(name);
}

void AudioManager::PauseBGA() {
    for (engine::AudioSource* s : m_musicSources) s->Pause();
}

void AudioManager::ResumeBGA() {
    for (engine::AudioSource* s : m_musicSources) s->UnPause();
}

void AudioManager::PauseBGA(const SoundClip& clip) {
    for (engine::AudioSource* s : m_musicSources)
        if (SameClip(s->clip, clip)) s->Pause();
}

void AudioManager::ResumeBGA(const SoundClip& clip) {
    for (engine::AudioSource* s : m_musicSources)
        if (SameClip(s->clip, clip)) s->UnPause();
}

bool AudioManager::isBGAPause() const {
    // True when no music source is playing, which includes the case where no music was ever
    // started.
    for (engine::AudioSource* s : m_musicSources)
        if (s->IsPlaying()) return false;
    return true;
}

// ---- volumes and look-up ----

void AudioManager::SetBGMVolume(float v) {
    m_volumeBGM = v;
    for (engine::AudioSource* s : m_musicSources) s->volume = v;
}

void AudioManager::SetSFXVolume(float v) {
    m_volumeEffect = v;
    for (engine::AudioSource* s : m_effectSources) s->volume = v;
}

engine::AudioSource* AudioManager::FindAudioSource(const SoundClip& clip) const {
    if (!clip) return nullptr;
    // Music sources are searched before effects, so a clip held by both pools yields the music
    // source.
    for (engine::AudioSource* s : m_musicSources)
        if (SameClip(s->clip, clip)) return s;
    for (engine::AudioSource* s : m_effectSources)
        if (SameClip(s->clip, clip)) return s;
    return nullptr;
}

void AudioManager::StopAudioClip(const SoundClip& clip) {
    if (!clip) return;
    engine::AudioSource* s = FindAudioSource(clip);
    if (s && s->IsPlaying()) s->Stop();
}
