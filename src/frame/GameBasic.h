#pragma once
// The base of every scene controller (start-up, lobby, battle). Exactly one lives in a scene and is reached
// through GameBasic::Instance(). It keeps the registry of loaded screens and places each under the UI camera
// of its layer, shows message boxes, network errors and the loading bar, handles the back key and the quit
// question, runs actions handed over from other threads, switches the pause, creates objects and pooled
// objects, plays effects and damage numbers, fits the game camera and converts between game, screen and
// UI positions. GameBasic.cpp holds the screen half, GameBasicObjects.cpp the object half.
//
// Late frame step (after every frame step, routine and animation): the back key (lobby and battle only),
// then at most one queued main-thread action.
//
// Later layers plug in through the static hooks below instead of being called from here.
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/define/GameDefine.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/widgets/Handlers.h"

namespace engine {
class Camera;
class Collider;
class MainThreadQueue;
class Node;
}  // namespace engine
namespace widgets {
class Panel;
}

class UIPanelBasic;
class UIPanelMessagebox;
class UIPanelLoading;
class OnceAnimation;
class OnceAnimMemPool;

enum class GameSceneState { Logo = 0, Title = 1, Lobby = 2, Play = 3 };

// The back end's result codes; the member names are also the localisation keys of their messages.
enum ErrorCode : int {
    eErrorCode_UknowFailed = 0,
    eErrorCode_Success = 1,
    eErrorCode_NotExistInfo = 200,
    eErrorCode_NotRankingEventTime = 211,
    eErrorCode_AlreadyReceiveReward = 212,
    eErrorCode_ExistUser = 213,
    eErrorCode_NotFoundUser = 214,
    eErrorCode_NotBattleEventTime = 215,
    eErrorCode_NotFoundBattleInfo = 226,
    eErrorCode_AllreadyGetedMail = 230,
    eErrorCode_NotEnoughTicket = 239,
    eErrorCode_InSettlement = 240,
    eErrorCode_NotEnoughGold = 241,
    eErrorCode_NotEnoughSummonStone = 242,
    eErrorCode_NotEnoughGem = 243,
    eErrorCode_NotEnoughEmblemStone = 244,
    eErrorCode_NotEnoughSoulPoint = 245,
    eErrorCode_NotEnoughItem = 247,
    eErrorCode_NotEnoughStamina = 248,
    eErrorCode_NotEnoughScroll = 249,
    eErrorCode_MaxLv = 250,
    eErrorCode_DataError = 251,
    eErrorCode_DataSync = 252,
    eErrorCode_BlockAccount = 300,
    eErrorCode_CheckingServer = 301,
    eErrorCode_NetworkAdmin = 302,
    eErrorCode_NotEnoughShadowCristal = 303,
};
// The member name of a code; "" for a number that is no member.
std::string_view ErrorCodeName(int code);
// The localisation key of a code: its member name, or its decimal digits.
std::string ErrorCodeKey(int code);

using MainThreadAction = std::function<void()>;
using SimpleCallback = std::function<void()>;

// The scene's camera shaker (ObjectShake implements it): the controller starts shakes and asks whether
// one runs.
class CameraShaker {
  public:
    virtual ~CameraShaker() = default;
    virtual void PlayObjectShake(float distance, float speed, int count) = 0;
    virtual bool isShaking() const = 0;
};

struct PooledObject {
    engine::Handle<engine::Node> sceneObject;  // its object name is its pool key
    int idnr = 0;
    float lastUseTime = 0;  // real seconds since start-up when made or last handed out
};

class GameBasic : public engine::Component {
  public:
    // ---- hooks later layers set ----

    // Called with true just before the game quits from the quit question (the notification manager
    // schedules its notices there).
    static inline widgets::HandlerList<bool> onApplicationPauseHooks;

    // ---- scene data (set by the scene builder) ----

    engine::Camera* m_camera2d = nullptr;
    engine::Camera* m_camera2dDummy = nullptr;
    engine::Camera* m_camera2dFore = nullptr;
    // UI cameras: 0 back layer, 1 normal layer, 2 front layer.
    engine::Camera* m_camera[3] = {nullptr, nullptr, nullptr};
    GameDefine::SoundClip m_bgm;
    GameSceneState gameState = GameSceneState::Logo;
    widgets::Panel* panelBack = nullptr;
    widgets::Panel* panelFore = nullptr;
    widgets::Panel* panelNorm = nullptr;
    // Damage-number pools, one per style.
    std::vector<OnceAnimMemPool*> memPoolDamageFont;
    CameraShaker* m_cameraShake = nullptr;

    // Serial number of pooled objects; keeps counting across scenes.
    static inline int _genIdnr = 1000;
    // Whether the device was asked to keep the screen on (the game camera fit asks).
    static inline bool screenNeverSleeps = false;

    GameBasic();
    GameBasic(const GameBasic& o);
    ~GameBasic() override;

    // The controller of the running scene; null between two scenes.
    static GameBasic* Instance() { return s_current; }

    engine::Vec3 touchedPosition() const { return m_touchedPosition; }
    void SetTouchedPosition(engine::Vec3 p) { m_touchedPosition = p; }
    bool isShowResulted() const { return m_isShowResulted; }
    void SetShowResulted(bool v) { m_isShowResulted = v; }

    // ---- screens ----

    // The registered screen of that name, else the resource "Panel/<name>" loaded, placed under `parent`
    // (null: the UI camera of its layer) and registered. Not shown. Null for an empty name, a missing
    // resource or one without a screen component, and after the controller's destruction.
    virtual UIPanelBasic* LoadPanel(std::string_view name, engine::Node* parent = nullptr);
    // LoadPanel, then a hidden screen loses "(Clone)" from its name and is shown.
    virtual UIPanelBasic* GetPanel(std::string_view name, engine::Node* parent = nullptr);
    template <class T>
    T* GetPanel(std::string_view name, engine::Node* parent = nullptr);
    // The name derived from the class: "UIPanelLoading" looks up "PanelLoading".
    template <class T>
    T* GetPanel() {
        return GetPanel<T>(PanelNameOf<T>(), nullptr);
    }
    virtual bool isPanelEnable(std::string_view name) const;
    template <class T>
    bool isPanelEnable() const {
        return isPanelEnable(PanelNameOf<T>());
    }
    // Hides a registered, shown screen (it stays registered).
    virtual void ClosePanel(std::string_view name);
    // Hides every shown screen whose name is not in `except`.
    virtual void ClosePanelAll(const std::vector<std::string>& except = {});
    // Unregisters the screen and destroys its object; nothing for an unregistered screen.
    void RemovePanel(UIPanelBasic* panel);
    // Registers `panel` under `name` unless the name is taken.
    void AddEnablePanel(std::string_view name, UIPanelBasic* panel);
    // The shown screen of the highest depth (the earlier one on ties) that is not playing its opening.
    std::string GetEnableFrontPanelName() const;
    // Registered screens that are shown and not parked out of sight.
    int GetEnablePanelCount() const;
    // The registered screen of that name, or null (no loading, no showing).
    UIPanelBasic* FindPanel(std::string_view name) const;

    // ---- messages and the loading bar ----

    virtual UIPanelMessagebox* ShowNoticeMessagebox(std::string_view text);
    virtual UIPanelMessagebox* ShowOneButtonMessagebox(std::string_view text, SimpleCallback onOK,
                                                       SimpleCallback onCancel);
    virtual UIPanelMessagebox* ShowTwoButtonMessagebox(std::string_view text, SimpleCallback onOK,
                                                       SimpleCallback onCancel);
    // Pauses the game and shows a one-button message whose OK quits at once; background taps are ignored
    // and the close button hidden.
    virtual UIPanelMessagebox* ShowMessageboxWithAppQuit(std::string_view text);
    // The quit question: OK quits (QuitGame), cancel does nothing.
    virtual UIPanelMessagebox* ShowExitGameMessage();
    // The message of a back-end result code; 301 and 302 leave only the quit path.
    UIPanelMessagebox* ShowNetworkErrorMessage(int code);
    // Hides the loading bar, shows the text as a notice; always 1.
    int StopLoadingBarWithMessage(std::string_view text);
    // Shows (after `delay` seconds of real time) or hides the loading bar and sets AutoFade's networking
    // flag to match. Hiding a bar that is not shown only clears the flag and returns null.
    virtual UIPanelLoading* ShowLoadingBar(bool show, float delay);
    // Queues an action for the main thread; safe from any thread. The queue belongs to the world, so an
    // action queued while the scene changes runs under the next controller (bind scene objects by handle).
    void ContinueWithOnMainThread(MainThreadAction action);
    // Wraps a completion callback (a request's, an advert's, a purchase's) so that it runs only while this
    // controller lives: one arriving after the scene changed is dropped. `fn` returns nothing.
    template <class F>
    auto WhileAlive(F fn) const {
        return [self = HandleAs<GameBasic>(), fn = std::move(fn)](auto&&... args) mutable {
            if (self.Get()) fn(std::forward<decltype(args)>(args)...);
        };
    }
    // Time scale 0 while paused, else `timeScale`; a change of the pause flag pauses or resumes the
    // effects on the sound manager's pause list.
    virtual void SetGamePause(bool pause, float timeScale = 1);
    // The quit question's OK: stops the game, lets the pause hooks run and quits 0.2 s of real time later
    // (so a paused game quits too).
    virtual void QuitGame();

    // ---- hooks of the derived controllers (empty here) ----
    virtual void ShowGameResult(bool isSuccess, float seconds) {}
    virtual void OnEverySecond() {}
    virtual void OnEveryMinute() {}

    // ---- objects ----

    // The resource at world `position` (no rotation) under `parent`, scaled and shown; null when missing.
    engine::Node* CreateGameObject(std::string_view path, engine::Node* parent, engine::Vec3 position,
                                   engine::Vec3 scale);
    engine::Node* CreateGameObject(std::string_view path, engine::Node* parent, engine::Vec3 position,
                                   float uniformScale);
    // Out of sight at (10000, 10000, 0); the caller moves it.
    engine::Node* CreateGameObject(std::string_view path, engine::Node* parent);
    // A copy of `original` under `parent` at the local `position`, scaled and shown; null for no original.
    engine::Node* CreateGameObject(const engine::Node* original, engine::Node* parent, engine::Vec3 position,
                                   engine::Vec3 scale);

    // A hidden pooled object of the name's key, shown; else a new one from "Prefabs/00 Gen/<name>" (or
    // the name itself when it holds a "/"). A reused object is moved under `parent` at `position` when
    // `parent` is given and keeps its place otherwise.
    engine::Node* CreateObjectOfPool(std::string_view name, engine::Vec3 position, engine::Node* parent);
    engine::Node* CreateObjectOfPool(std::string_view name, engine::Node* parent);
    // Hides every shown pooled object whose name contains `text`.
    void DisableObjectsOfPool(std::string_view text);
    // Destroys the hidden pooled objects unused for `seconds` of real time or more.
    void RemoveObjectOfPool(float seconds);
    const std::vector<PooledObject>& PooledObjects() const { return m_pooledObjects; }
    // "Effect/Hit 01" gives "Effect_Hit01"; a name without "/" is its own key.
    static std::string PoolKey(std::string_view name);

    // ---- effects ----

    engine::Node* CreateGame2DEffectOnceObject(std::string_view name, engine::Node* parent,
                                               engine::Vec3 localPosition, engine::Vec3 localScale);
    OnceAnimation* CreateGame2DEffectOnceObject(std::string_view name, engine::Vec3 worldPosition,
                                                engine::Node* parent, float scale);
    engine::Node* Create2DSpriteEffect(std::string_view name, engine::Node* parent,
                                       engine::Vec3 localPosition);
    // A damage number of the style's pool at the game position (nothing in power-saving mode).
    void CreateDamageFont(int style, std::string_view text, engine::Vec3 worldPosition, float scale);
    // The same for an amount, written by ToExpAlphabet only when a number shows.
    void CreateDamageFont(int style, int64_t amount, engine::Vec3 worldPosition, float scale);
    void CreateDamageFontFromPool(std::string_view name, std::string_view text, engine::Vec3 worldPosition,
                                  float scale);

    // ---- camera and coordinates (results have z = 0; screen points are pixels) ----

    float GetGame2dCameraScale() const;
    // Fits the game camera's half-height to the screen and returns it.
    float Submit2dCameraRatio(engine::Camera* camera);
    // A game position in the local space of the front UI root.
    engine::Vec3 Convert2DPositionToUIPosition(engine::Vec3 position, engine::Camera* camera = nullptr) const;
    // A game position in the local space of `uiParent`, through the normal UI camera.
    engine::Vec3 Convert2DPositionToUIPosition(engine::Vec3 position, const engine::Node* uiParent,
                                               engine::Camera* camera) const;
    engine::Vec3 ConvertGamePositionToUIPosition(engine::Vec3 position,
                                                 engine::Camera* camera = nullptr) const;
    engine::Vec3 ConvertUIPositionToGamePosition(engine::Vec3 position,
                                                 engine::Camera* camera = nullptr) const;
    engine::Vec3 ConvertUIPositionTo2DPosition(engine::Vec3 position, engine::Camera* camera = nullptr) const;
    engine::Vec3 ConvertTouchPositionToUIPosition(const engine::Node* uiParent,
                                                  engine::Vec2 screenPoint) const;
    // The same for the current touch (the first finger, else the mouse).
    engine::Vec3 ConvertTouchPositionToUIPosition(const engine::Node* uiParent) const;
    // The touch's game point is strictly closer than `radius` to `center` (x and y only).
    bool IntersectCircleTouch(engine::Vec3 center, engine::Vec2 screenPoint, float radius) const;
    bool IntersectCircleTouch(const engine::Collider& collider, engine::Vec2 screenPoint) const;
    // A UI touch area on a layer whose name holds "UI" lies under the point.
    bool isTouchedUILayer(engine::Vec2 screenPoint) const;

    // ---- shake ----

    virtual void PlayShakeObject(int kind);
    bool isCameraShaking() const;

    // The name a typed look-up uses for a screen class: its class name without any "UI".
    template <class T>
    static const std::string& PanelNameOf() {
        static const std::string name = StripUI(T().TypeName());
        return name;
    }
    static std::string StripUI(std::string_view className);

  protected:
    // Derived controllers call the base steps first.
    void OnCreate() override;
    void OnDestroy() override;
    void OnLateFrame() final;

  private:
    void HandleBackKey();
    void RunOneMainThreadAction();
    // Once a run, a message that this session's progress is not being saved.
    void TellUnsavedOnce();
    UIPanelMessagebox* ShowMessagebox(int type, std::string_view text, SimpleCallback onOK,
                                      SimpleCallback onCancel);
    engine::Routine QuitAfterDelay();
    engine::Camera* GameCamera(engine::Camera* given) const;

    static inline GameBasic* s_current = nullptr;
    engine::MainThreadQueue* m_mainThreadActions = nullptr;
    engine::Vec3 m_touchedPosition;
    bool m_isShowResulted = false;
    std::vector<PooledObject> m_pooledObjects;
    // The screen registry in insertion order; gone once the controller is destroyed.
    std::vector<std::pair<std::string, engine::Handle<UIPanelBasic>>> m_panels;
    bool m_hasRegistry = true;
    // This scene's loading bar set AutoFade::isNetworking; it is cleared when the scene goes.
    bool m_raisedNetworking = false;
};

template <class T>
T* GameBasic::GetPanel(std::string_view name, engine::Node* parent) {
    UIPanelBasic* screen = GetPanel(name, parent);
    if (!screen) return nullptr;
    T* typed = dynamic_cast<T*>(screen);
    if (!typed) engine::LogError("screen \"{}\" is not a {}", name, T().TypeName());
    return typed;
}
