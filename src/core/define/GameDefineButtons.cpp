// Button wiring and the disabled marker, and sound effects with their duplicate guard.
#include <algorithm>
#include <vector>

#include "core/define/AudioManager.h"
#include "core/define/GameDefine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/widgets/EventListener.h"
#include "platform/widgets/HitBox.h"
#include "platform/widgets/Sprite.h"

namespace GameDefine {

namespace {

constexpr double kSoundBlockSeconds = 0.1;

bool HasMarker(std::string_view name) {
    return name.find(Define::kDisableMarker) != std::string_view::npos;
}

std::string WithoutMarkers(std::string name) {
    for (size_t at; (at = name.find(Define::kDisableMarker)) != std::string::npos;)
        name.erase(at, Define::kDisableMarker.size());
    return name;
}

bool IsExempt(const engine::Node& node) {
    return node.Tag().find("Exception") != std::string::npos;
}

void Tint(widgets::Widget* widget, bool enable) {
    if (widget && !IsExempt(*widget->GetNode()))
        widget->color = enable ? Define::kEnabledTint : Define::kDisabledTint;
}

// The first touch area on the object or below it (the object first), and the object's own.
void SwitchTouchAreas(engine::Node& object, bool enable) {
    if (auto* first = object.GetComponentInChildren<widgets::HitBox>(true)) first->SetEnabled(enable);
    if (auto* own = object.GetComponent<widgets::HitBox>()) own->SetEnabled(enable);
}

}  // namespace

// ---- buttons ----

widgets::ListenerId Define::AddClickEventListener(engine::Node* object, ClickHandler handler) {
    if (!object) return 0;
    return widgets::EventListener::Get(*object)->AddClick(std::move(handler));
}

widgets::ListenerId Define::AddClickEventListener(engine::Node* object, ClickHandler handler,
                                                  float holdSeconds) {
    if (!object) return 0;
    widgets::EventListener* listener = widgets::EventListener::Get(*object);
    listener->holdTime = holdSeconds;
    return listener->AddClick(std::move(handler));
}

bool Define::PopClickEventListener(engine::Node* object, widgets::ListenerId id) {
    if (!object) return false;
    auto* listener = object->GetComponent<widgets::EventListener>();
    return listener && listener->RemoveClick(id);
}

widgets::ListenerId Define::AddPressEventListener(engine::Node* object, PressHandler handler) {
    if (!object) return 0;
    return widgets::EventListener::Get(*object)->AddPress(std::move(handler));
}

void Define::SetButtonEnable(engine::Node* object, bool enable, bool withCollider) {
    if (!object) return;
    const bool marked = HasMarker(object->Name());
    if (enable) {
        if (!marked) return;
        object->SetName(WithoutMarkers(object->Name()));
    } else {
        if (marked) return;
        object->SetName(object->Name() + std::string(kDisableMarker));
    }
    Tint(object->GetComponent<widgets::Sprite>(), enable);
    if (withCollider) SwitchTouchAreas(*object, enable);
}

void Define::SetButtonEnable(engine::Node* object, bool enable, std::string_view enabledSprite,
                             std::string_view disabledSprite, bool withCollider) {
    if (!object) return;
    if (enable)
        object->SetName(WithoutMarkers(object->Name()));
    else if (!HasMarker(object->Name()))
        object->SetName(object->Name() + std::string(kDisableMarker));
    if (auto* sprite = object->GetComponent<widgets::Sprite>())
        sprite->spriteName = std::string(enable ? enabledSprite : disabledSprite);
    std::vector<widgets::Sprite*> sprites;
    object->GetComponentsInChildren<widgets::Sprite>(sprites, true);
    for (widgets::Sprite* s : sprites) Tint(s, enable);
    std::vector<widgets::TextureWidget*> textures;
    object->GetComponentsInChildren<widgets::TextureWidget>(textures, true);
    for (widgets::TextureWidget* t : textures) Tint(t, enable);
    if (withCollider) SwitchTouchAreas(*object, enable);
}

void Define::SetButtonForceEnable(engine::Node* object, bool enable, bool withCollider) {
    if (!object) return;
    Tint(object->GetComponent<widgets::Sprite>(), enable);
    if (withCollider) SwitchTouchAreas(*object, enable);
}

bool Define::isButtonEnable(const engine::Node* object) {
    return object && !HasMarker(object->Name());
}

void Define::UpdateButtonEnable(engine::Node* object, bool enable) {
    if (object && object->ActiveSelf() && isButtonEnable(object) != enable)
        SetButtonEnable(object, enable, true);
}

// ---- sound effects ----

void Define::LoadingSoundFiles() {
    if (!soundClips.empty()) return;
    for (auto& clip : engine::LoadAudioClips(GetWorld().GetResources(), "Sound"))
        soundClips[clip->name] = clip;
    if (soundClips.empty()) engine::LogWarning("no sound clips under \"Sound\"");
}

SoundClip Define::PlayWave(std::string_view name, bool loop) {
    if (name.empty()) return nullptr;
    for (auto& [played, when] : recentSounds)
        if (played == name) return nullptr;
    auto it = soundClips.find(name);
    if (it == soundClips.end()) return nullptr;
    recentSounds.emplace_back(std::string(name), GetWorld().GetTime().realtimeSinceStartup);
    if (AudioManager* audio = AudioManager::get()) {
        // A stored step outside 0..10 must not read past the table.
        const size_t step = static_cast<size_t>(std::clamp(enablesound, 0, 10));
        audio->PlayAudioClip(it->second, loop, true, effectVolumeSteps[step], 0);
    }
    return it->second;
}

SoundClip Define::PlayWaveDuplicate(std::string_view name) {
    if (name.empty()) return nullptr;
    auto it = soundClips.find(name);
    if (it == soundClips.end()) return nullptr;
    if (AudioManager* audio = AudioManager::get()) {
        const size_t step = static_cast<size_t>(std::clamp(enablesound, 0, 10));
        audio->PlayAudioClip(it->second, false, true, effectVolumeSteps[step], 0);
    }
    return it->second;
}

void Define::PlayWaveForSceond(std::string name, float seconds) {
    StartRoutine(PlayWaveLater(std::move(name), seconds));
}

engine::Routine Define::PlayWaveLater(std::string name, float seconds) {
    co_await engine::WaitRealSeconds{seconds};
    PlayWave(name, false);
}

// One stale name a pass, the oldest first: a name stays blocked at least 0.1 s, and longer while
// others wait before it.
void Define::PurgeOneRecentSound(double now) {
    auto stale = std::find_if(recentSounds.begin(), recentSounds.end(),
                              [now](const auto& entry) { return now - entry.second > kSoundBlockSeconds; });
    if (stale != recentSounds.end()) recentSounds.erase(stale);
}

}  // namespace GameDefine
