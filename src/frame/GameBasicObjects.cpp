// GameBasic, object half: object creation, the shared object pool, effects and damage numbers, the game
// camera fit, coordinate conversions, touch tests and the camera shake.
#include <algorithm>

#include "core/define/GameDefine.h"
#include "frame/GameBasic.h"
#include "frame/OnceAnimation.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Effects.h"
#include "platform/engine/Input.h"
#include "platform/engine/Random.h"
#include "platform/engine/World.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/UiInput.h"

namespace {

// Objects made without a position start here, outside the view, until the caller places them.
constexpr engine::Vec3 kOutOfSight{10000, 10000, 0};
// Default spot for pooled objects taken without a position. The effect helpers below overwrite it
// as soon as they have the object.
constexpr engine::Vec3 kPoolPark{1000, 1000, 0};

// Drops the depth picked up on the way through a camera, so converted points lie on the z = 0
// plane.
engine::Vec3 Flat(engine::Vec3 v) {
    return {v.x, v.y, 0};
}

// Restarts the effect's run when the object carries one.
OnceAnimation* RestartOnce(engine::Node* node) {
    // A null node and a node without the component both give null, so callers may pass the result
    // of a failed creation straight in.
    auto* once = node ? node->GetComponent<OnceAnimation>() : nullptr;
    if (once) once->initialize(false);
    return once;
}

}  // namespace

// ---- objects ----

engine::Node* GameBasic::CreateGameObject(std::string_view path, engine::Node* parent, engine::Vec3 position,
                                          engine::Vec3 scale) {
    engine::Node* node = GetWorld().Instantiate(path, parent);
    if (!node) return nullptr;
    // Position goes through SetPosition, not SetLocalPosition as in the cloning overload below, so
    // it is not relative to the parent. The rotation is reset too, which discards any the prefab
    // had.
    node->SetPosition(position);
    node->SetEulerAngles({0, 0, 0});
    node->SetLocalScale(scale);
    node->SetActive(true);
    return node;
}

engine::Node* GameBasic::CreateGameObject(std::string_view path, engine::Node* parent, engine::Vec3 position,
                                          float uniformScale) {
    return CreateGameObject(path, parent, position, {uniformScale, uniformScale, uniformScale});
}

engine::Node* GameBasic::CreateGameObject(std::string_view path, engine::Node* parent) {
    return CreateGameObject(path, parent, kOutOfSight, {1, 1, 1});
}

engine::Node* GameBasic::CreateGameObject(const engine::Node* original, engine::Node* parent,
                                          engine::Vec3 position, engine::Vec3 scale) {
    if (!original) return nullptr;
    engine::Node* node = GetWorld().Clone(*original, parent);
    // Here the position is relative to the parent, and the rotation is left as the clone has it.
    node->SetLocalPosition(position);
    node->SetLocalScale(scale);
    node->SetActive(true);
    return node;
}

// ---- the shared pool ----

namespace {
// The pool key of `name` written into `key`, whose room is reused from call to call.
void WritePoolKey(std::string_view name, std::string& key) {
    // Only the last folder and the file name make the key, with spaces removed: "Prefabs/00
    // Gen/Hit" becomes "00Gen_Hit". Paths that differ only further up therefore share a key. A
    // name without a slash is kept unchanged, spaces included, so plain "Hit" has the key "Hit"
    // and is pooled apart from the full path.
    const size_t last = name.rfind('/');
    if (last == std::string_view::npos) {
        key.assign(name);
        return;
    }
    // A slash at index 0 needs its own case: last - 1 would wrap to npos, the search would find
    // the same slash again and the folder length would underflow. "/Hit" gives "_Hit".
    const size_t before = last == 0 ? std::string_view::npos : name.rfind('/', last - 1);
    const size_t start = before == std::string_view::npos ? 0 : before + 1;
    key.assign(name.substr(start, last - start));
    key += '_';
    key += name.substr(last + 1);
    std::erase(key, ' ');
}
}  // namespace

std::string GameBasic::PoolKey(std::string_view name) {
    std::string key;
    WritePoolKey(name, key);
    return key;
}

engine::Node* GameBasic::CreateObjectOfPool(std::string_view name, engine::Vec3 position,
                                            engine::Node* parent) {
    // Taking a pooled object is every frame's work: the key goes into a kept buffer instead of a new string.
    static thread_local std::string scratch;
    WritePoolKey(name, scratch);
    // This refers to the shared buffer, which a nested call on the same thread rewrites. It may be
    // read only until an object is created below.
    const std::string& key = scratch;
    const float now = static_cast<float>(GetWorld().GetTime().realtimeSinceStartup);
    engine::Node* taken = nullptr;
    // An entry is free when its node is inactive, so switching a node off is all it takes to give
    // it back. Entries whose node is gone are erased on the way; the index then stays put, because
    // the next entry has moved into that slot. The search stops at the first match, so dead
    // entries behind it wait for a later call.
    for (size_t i = 0; i < m_pooledObjects.size();) {
        engine::Node* n = m_pooledObjects[i].sceneObject.Get();
        if (!n || n->IsDestroyed()) {
            m_pooledObjects.erase(m_pooledObjects.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (n->Name() == key && !n->ActiveSelf()) {
            // The time is stamped on taking, not on giving back; RemoveObjectOfPool measures age
            // from it.
            m_pooledObjects[i].lastUseTime = now;
            taken = n;
            break;
        }
        ++i;
    }
    if (!taken) {
        const std::string newKey = key;  // creating the object may take from the pool itself
        engine::Node* home = parent ? parent : GetNode();
        // A name with a slash is a full path; a bare one is looked up in the general folder, so
        // "Hit" loads "Prefabs/00 Gen/Hit".
        const std::string path = name.find('/') != std::string_view::npos
                                     ? std::string(name)
                                     : "Prefabs/00 Gen/" + std::string(name);
        taken = CreateGameObject(path, home, position, {1, 1, 1});
        if (!taken) return nullptr;
        // The search above compares node names with the key, so a new object must carry the key as
        // its name. Renaming a pooled node later would keep it from being found again.
        taken->SetName(newKey);
        m_pooledObjects.push_back({taken->GetHandle(), _genIdnr++, now});
    } else if (parent) {
        // Position and scale are set after the parent so that they hold under the new one. Without
        // a parent argument a reused object keeps its old parent, position and scale, and the
        // caller has to place it. The rotation is not reset in either case.
        taken->SetParent(parent, true);
        taken->SetPosition(position);
        taken->SetLocalScale({1, 1, 1});
    }
    // A reused object is switched on last, once it has been placed, so it does not become active
    // at its old spot.
    taken->SetActive(true);
    return taken;
}

engine::Node* GameBasic::CreateObjectOfPool(std::string_view name, engine::Node* parent) {
    return CreateObjectOfPool(name, kPoolPark, parent);
}

void GameBasic::DisableObjectsOfPool(std::string_view text) {
    // The text is matched anywhere in the node name, which is the pool key: "Gen_Hit" matches
    // "00Gen_Hit", while a text with a slash or space from the path does not. An empty text
    // matches every active entry. The entries stay in the pool and can be taken again at once.
    for (const PooledObject& entry : m_pooledObjects)
        if (engine::Node* n = entry.sceneObject.Get();
            n && n->ActiveSelf() && n->Name().find(text) != std::string::npos)
            n->SetActive(false);
}

void GameBasic::RemoveObjectOfPool(float seconds) {
    const float now = static_cast<float>(GetWorld().GetTime().realtimeSinceStartup);
    std::erase_if(m_pooledObjects, [&](const PooledObject& entry) {
        engine::Node* n = entry.sceneObject.Get();
        // Age runs from the last taking: with 60 seconds, an object taken at 100 and switched off
        // at 155 goes at 160. Active objects stay however old they are, and entries without a node
        // are left for CreateObjectOfPool to erase.
        if (!n || n->ActiveSelf() || now - entry.lastUseTime < seconds) return false;
        n->Destroy();
        return true;
    });
}

// ---- effects ----

engine::Node* GameBasic::CreateGame2DEffectOnceObject(std::string_view name, engine::Node* parent,
                                                      engine::Vec3 localPosition, engine::Vec3 localScale) {
    engine::Node* node = CreateObjectOfPool(name, parent);
    if (!node) return nullptr;
    // Set after taking, since the pool puts the object at its parking spot or leaves it where it
    // was last used.
    node->SetLocalPosition(localPosition);
    node->SetLocalScale(localScale);
    RestartOnce(node);
    return node;
}

OnceAnimation* GameBasic::CreateGame2DEffectOnceObject(std::string_view name, engine::Vec3 worldPosition,
                                                       engine::Node* parent, float scale) {
    engine::Node* node = CreateObjectOfPool(name, parent);
    if (!node) return nullptr;
    node->SetPosition(worldPosition);
    node->SetLocalScale({scale, scale, scale});
    // Null can also mean that the object was created but carries no OnceAnimation; it is then
    // still active in the scene.
    return RestartOnce(node);
}

engine::Node* GameBasic::Create2DSpriteEffect(std::string_view name, engine::Node* parent,
                                              engine::Vec3 localPosition) {
    engine::Node* node = CreateObjectOfPool(name, parent);
    if (!node) return nullptr;
    node->SetLocalPosition(localPosition);
    RestartOnce(node);
    // A reused object's sheet may have stopped anywhere in its last run, so it is rewound before
    // it plays.
    if (auto* sheet = node->GetComponentInChildren<engine::SpriteSheetAnimation>(true)) {
        sheet->Rewind();
        sheet->Play();
    }
    return node;
}

void GameBasic::CreateDamageFont(int style, std::string_view text, engine::Vec3 worldPosition, float scale) {
    if (GameDefine::Define::enablePowerSaving > 0) return;
    // The negative test comes first because the cast would turn -1 into a huge index. A style
    // without a pool shows nothing.
    if (style < 0 || static_cast<size_t>(style) >= memPoolDamageFont.size() || !memPoolDamageFont[style])
        return;
    OnceAnimation* number = memPoolDamageFont[static_cast<size_t>(style)]->GetObject();
    if (!number) return;
    // Cosmetic stream: showing more or fewer numbers never shifts the battle's draws.
    engine::Random& jitter = engine::Random::Cosmetic();
    // The jitter is added in game space, before the conversion, so its size on screen follows the
    // game camera's zoom.
    engine::Vec3 at = worldPosition;
    at.x += jitter.Range(-0.2f, 0.2f);
    at.y += jitter.Range(-0.1f, 0.1f);
    engine::Node* node = number->GetNode();
    node->SetLocalPosition(Convert2DPositionToUIPosition(at, nullptr));
    node->SetLocalScale({scale, scale, 1});
    number->initialize(false);
    number->SetTextLabel(text);
}

void GameBasic::CreateDamageFont(int style, int64_t amount, engine::Vec3 worldPosition, float scale) {
    // Tested here as well so that no text is formatted when the number would not be shown. The
    // conversion to double is exact up to 2^53; larger amounts are rounded.
    if (GameDefine::Define::enablePowerSaving > 0) return;
    CreateDamageFont(style, GameDefine::Define::ToExpAlphabet(static_cast<double>(amount)), worldPosition,
                     scale);
}

void GameBasic::CreateDamageFontFromPool(std::string_view name, std::string_view text,
                                         engine::Vec3 worldPosition, float scale) {
    if (GameDefine::Define::enablePowerSaving > 0) return;
    // Without the camera the parent is null, and a new object then goes under this controller's
    // own node.
    engine::Node* parent = m_camera[0] ? m_camera[0]->GetNode() : nullptr;
    engine::Node* node = CreateObjectOfPool(name, parent);
    if (!node) return;
    engine::Random& jitter = engine::Random::Cosmetic();
    engine::Vec3 at = worldPosition;
    at.x += jitter.Range(-0.2f, 0.2f);
    at.y += jitter.Range(-0.1f, 0.1f);
    node->SetLocalPosition(Convert2DPositionToUIPosition(at, nullptr));
    node->SetLocalScale({scale, scale, 1});
    if (auto* once = node->GetComponent<OnceAnimation>()) {
        once->initialize(false);
        once->SetTextLabel(text);
    }
}

// ---- camera and coordinates ----

float GameBasic::GetGame2dCameraScale() const {
    const engine::World& world = GetWorld();
    // 1 for a screen 1.875 times as tall as it is wide, more for taller ones: 1000 by 2000 gives 2
    // / 1.875, about 1.07.
    return world.ScreenHeight() / world.ScreenWidth() / 1.875f;
}

float GameBasic::Submit2dCameraRatio(engine::Camera* camera) {
    float halfHeight = 5;
    if (camera) {
        const float ratio = GetWorld().ScreenHeight() / GetWorld().ScreenWidth();
        // On tall screens the half height grows with the ratio, which keeps the visible width
        // fixed at 10 / 1.875, about 5.33 units: 1000 by 2000 gets a half height of 5.33 and a
        // half width of 2.67. Below 1.5 the half height stays 5 and the width varies instead. The
        // flag is only ever set here, not cleared.
        if (ratio < 1.5f)
            GameDefine::Define::isHorizontalScreen = true;
        else
            halfHeight = GetGame2dCameraScale() * 5;
        camera->orthographicSize = halfHeight;
    }
    screenNeverSleeps = true;
    return halfHeight;
}

engine::Camera* GameBasic::GameCamera(engine::Camera* given) const {
    if (given) return given;
    return m_camera2dDummy ? m_camera2dDummy : m_camera2d;
}

engine::Vec3 GameBasic::Convert2DPositionToUIPosition(engine::Vec3 position, engine::Camera* camera) const {
    engine::Camera* game = GameCamera(camera);
    // A missing camera or panel gives the zero vector, which callers cannot tell from a real
    // origin.
    if (!game || !panelFore || !m_camera[0]) return {};
    // The screen is the common ground of the two cameras: game world to screen, screen to UI
    // world, then into the panel's local space. The result therefore belongs in SetLocalPosition
    // under a node that shares the panel's space.
    const engine::Vec3 screen = game->WorldToScreenPoint(position);
    const engine::Vec3 world = m_camera[0]->ScreenToWorldPoint({screen.x, screen.y, 0});
    return Flat(panelFore->GetNode()->InverseTransformPoint(world));
}

engine::Vec3 GameBasic::Convert2DPositionToUIPosition(engine::Vec3 position, const engine::Node* uiParent,
                                                      engine::Camera* camera) const {
    engine::Camera* game = GameCamera(camera);
    // This overload goes through the second UI camera, not the first, and answers in the space of
    // the given parent.
    if (!game || !uiParent || !m_camera[1]) return {};
    const engine::Vec3 screen = game->WorldToScreenPoint(position);
    const engine::Vec3 world = m_camera[1]->ScreenToWorldPoint({screen.x, screen.y, 0});
    return Flat(uiParent->InverseTransformPoint(world));
}

engine::Vec3 GameBasic::ConvertGamePositionToUIPosition(engine::Vec3 position, engine::Camera* camera) const {
    // Unlike GameCamera, this does not fall back to m_camera2d. The result is a world position of
    // the UI, not local to a panel.
    engine::Camera* game = camera ? camera : m_camera2dDummy;
    if (!game || !m_camera[1]) return {};
    const engine::Vec3 screen = game->WorldToScreenPoint(position);
    return Flat(m_camera[1]->ScreenToWorldPoint({screen.x, screen.y, 0}));
}

engine::Vec3 GameBasic::ConvertUIPositionToGamePosition(engine::Vec3 position, engine::Camera* camera) const {
    engine::Camera* game = camera ? camera : m_camera2dDummy;
    if (!game || !m_camera[1]) return {};
    // The same path as ConvertGamePositionToUIPosition run backwards, with the same choice of
    // cameras.
    const engine::Vec3 screen = m_camera[1]->WorldToScreenPoint(position);
    return Flat(game->ScreenToWorldPoint({screen.x, screen.y, 0}));
}

engine::Vec3 GameBasic::ConvertUIPositionTo2DPosition(engine::Vec3 position, engine::Camera* camera) const {
    return ConvertUIPositionToGamePosition(position, camera);
}

engine::Vec3 GameBasic::ConvertTouchPositionToUIPosition(const engine::Node* uiParent,
                                                         engine::Vec2 screenPoint) const {
    if (!uiParent || !m_camera[0]) return {};
    const engine::Vec3 world = m_camera[0]->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0});
    return Flat(uiParent->InverseTransformPoint(world));
}

engine::Vec3 GameBasic::ConvertTouchPositionToUIPosition(const engine::Node* uiParent) const {
    const engine::Input& input = GetWorld().GetInput();
    // The first finger wins; the mouse counts only while nothing touches the screen.
    const engine::Vec2 at = input.TouchCount() > 0 ? input.GetTouch(0).position : input.MousePosition();
    return ConvertTouchPositionToUIPosition(uiParent, at);
}

bool GameBasic::IntersectCircleTouch(engine::Vec3 center, engine::Vec2 screenPoint, float radius) const {
    if (!m_camera2d) return false;
    const engine::Vec3 world = m_camera2d->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0});
    // Depth is ignored and the edge is outside: a distance equal to the radius misses, so a radius
    // of 0 never hits.
    return engine::Vec2::Distance(world.xy(), center.xy()) < radius;
}

bool GameBasic::IntersectCircleTouch(const engine::Collider& collider, engine::Vec2 screenPoint) const {
    if (!m_camera2d) return false;
    const engine::Vec3 world = m_camera2d->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0});
    return collider.OverlapPoint(world.xy());
}

bool GameBasic::isTouchedUILayer(engine::Vec2 screenPoint) const {
    if (!m_camera[0]) return false;
    // The UI cameras share one projection, so the topmost touch area under the point is what a ray from
    // the back camera would meet first.
    auto hit = widgets::UiInput::Of(GetWorld()).Raycast(screenPoint);
    // Any layer whose name contains "UI" counts, not just one called exactly that.
    return hit && hit->node->LayerName().find("UI") != std::string::npos;
}

// ---- shake ----

void GameBasic::PlayShakeObject(int kind) {
    // The lobby fills m_cameraShake in InitializeGame, so a shake asked for before that does
    // nothing.
    if (GameDefine::Define::enablePowerSaving > 0 || !m_cameraShake) return;
    switch (kind) {
        case 1:
            m_cameraShake->PlayObjectShake(0.2f, 50, 3);
            break;
        case 2:
            m_cameraShake->PlayObjectShake(0.5f, 50, 5);
            break;
        default:
            m_cameraShake->PlayObjectShake(0.03f, 40, 2);
            break;
    }
}

bool GameBasic::isCameraShaking() const {
    return m_cameraShake && m_cameraShake->isShaking();
}
