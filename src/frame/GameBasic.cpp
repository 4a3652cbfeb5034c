// GameBasic, screen half: the screen registry, messages, the loading bar, the back key, the quit question,
// the main-thread queue and the pause.
#include "frame/GameBasic.h"

#include <algorithm>
#include <array>
#include <exception>

#include "core/define/AudioManager.h"
#include "frame/AutoFade.h"
#include "frame/UIPanelBasic.h"
#include "frame/UIPanelLoading.h"
#include "frame/UIPanelMessagebox.h"
#include "platform/engine/Input.h"
#include "platform/engine/Settings.h"
#include "platform/engine/World.h"
#include "platform/widgets/LocalText.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/UiInput.h"

namespace {

struct ErrorCodeEntry {
    int code;
    std::string_view name;
};
// A new ErrorCode member needs an entry here and a larger array size; without one its message is
// looked up by its digits.
constexpr std::array<ErrorCodeEntry, 27> kErrorCodes = {{
    {eErrorCode_UknowFailed, "eErrorCode_UknowFailed"},
    {eErrorCode_Success, "eErrorCode_Success"},
    {eErrorCode_NotExistInfo, "eErrorCode_NotExistInfo"},
    {eErrorCode_NotRankingEventTime, "eErrorCode_NotRankingEventTime"},
    {eErrorCode_AlreadyReceiveReward, "eErrorCode_AlreadyReceiveReward"},
    {eErrorCode_ExistUser, "eErrorCode_ExistUser"},
    {eErrorCode_NotFoundUser, "eErrorCode_NotFoundUser"},
    {eErrorCode_NotBattleEventTime, "eErrorCode_NotBattleEventTime"},
    {eErrorCode_NotFoundBattleInfo, "eErrorCode_NotFoundBattleInfo"},
    {eErrorCode_AllreadyGetedMail, "eErrorCode_AllreadyGetedMail"},
    {eErrorCode_NotEnoughTicket, "eErrorCode_NotEnoughTicket"},
    {eErrorCode_InSettlement, "eErrorCode_InSettlement"},
    {eErrorCode_NotEnoughGold, "eErrorCode_NotEnoughGold"},
    {eErrorCode_NotEnoughSummonStone, "eErrorCode_NotEnoughSummonStone"},
    {eErrorCode_NotEnoughGem, "eErrorCode_NotEnoughGem"},
    {eErrorCode_NotEnoughEmblemStone, "eErrorCode_NotEnoughEmblemStone"},
    {eErrorCode_NotEnoughSoulPoint, "eErrorCode_NotEnoughSoulPoint"},
    {eErrorCode_NotEnoughItem, "eErrorCode_NotEnoughItem"},
    {eErrorCode_NotEnoughStamina, "eErrorCode_NotEnoughStamina"},
    {eErrorCode_NotEnoughScroll, "eErrorCode_NotEnoughScroll"},
    {eErrorCode_MaxLv, "eErrorCode_MaxLv"},
    {eErrorCode_DataError, "eErrorCode_DataError"},
    {eErrorCode_DataSync, "eErrorCode_DataSync"},
    {eErrorCode_BlockAccount, "eErrorCode_BlockAccount"},
    {eErrorCode_CheckingServer, "eErrorCode_CheckingServer"},
    {eErrorCode_NetworkAdmin, "eErrorCode_NetworkAdmin"},
    {eErrorCode_NotEnoughShadowCristal, "eErrorCode_NotEnoughShadowCristal"},
}};

// A screen at x or y of 1000 or more is parked out of sight.
bool IsParked(const engine::Node& node) {
    // Only the positive side counts, and the position is local to the parent: x = 1000 is parked,
    // x = -2000 is not.
    const engine::Vec3 p = node.LocalPosition();
    return p.x >= 1000 || p.y >= 1000;
}

// A screen without a panel ranks as depth 0 instead of being left out.
int DepthOf(const UIPanelBasic& screen) {
    return screen.panel ? screen.panel->depth : 0;
}

// A parked screen still counts as shown; callers that care test IsParked as well.
bool IsShown(const UIPanelBasic& screen) {
    return screen.GetNode()->ActiveSelf();
}

}  // namespace

std::string_view ErrorCodeName(int code) {
    for (const ErrorCodeEntry& e : kErrorCodes)
        if (e.code == code) return e.name;
    // Both results refer to storage that is never freed, so the view may be kept.
    return {};
}

// 241 gives "eErrorCode_NotEnoughGold"; 999, which is no member, gives "999".
std::string ErrorCodeKey(int code) {
    std::string_view name = ErrorCodeName(code);
    return name.empty() ? std::to_string(code) : std::string(name);
}

std::string GameBasic::StripUI(std::string_view className) {
    std::string name(className);
    // The search restarts at the front after each erase, so a pair that only forms by the removal
    // goes too: "UUII" becomes "UI" and then "".
    for (size_t at = name.find("UI"); at != std::string::npos; at = name.find("UI")) name.erase(at, 2);
    return name;
}

GameBasic::GameBasic() {
    // With no current world the queue stays null until OnCreate, and actions posted before then
    // are dropped.
    if (engine::World* world = engine::World::Current()) m_mainThreadActions = &world->MainThread();
}

// A copy is a new controller: the registry, the pool and the run state are its own.
GameBasic::GameBasic(const GameBasic& o)
    : Component(o),
      m_camera2d(o.m_camera2d),
      m_camera2dDummy(o.m_camera2dDummy),
      m_camera2dFore(o.m_camera2dFore),
      m_camera{o.m_camera[0], o.m_camera[1], o.m_camera[2]},
      m_bgm(o.m_bgm),
      gameState(o.gameState),
      panelBack(o.panelBack),
      panelFore(o.panelFore),
      panelNorm(o.panelNorm),
      memPoolDamageFont(o.memPoolDamageFont),
      m_cameraShake(o.m_cameraShake),
      m_mainThreadActions(o.m_mainThreadActions) {}

GameBasic::~GameBasic() {
    // The next scene's controller may already have registered itself; only the current one may
    // clear the pointer.
    if (s_current == this) s_current = nullptr;
}

void GameBasic::OnCreate() {
    s_current = this;
    m_mainThreadActions = &GetWorld().MainThread();
}

void GameBasic::OnDestroy() {
    // The flag is shared by all scenes, so it is lowered only if this controller raised it.
    if (m_raisedNetworking) AutoFade::isNetworking = false;
    m_raisedNetworking = false;
    m_panels.clear();
    // From here on LoadPanel returns null and AddEnablePanel does nothing, so late calls during
    // teardown cannot bring screens back.
    m_hasRegistry = false;
    if (s_current == this) s_current = nullptr;
}

// ---- the registry ----

UIPanelBasic* GameBasic::FindPanel(std::string_view name) const {
    // An entry whose screen was destroyed gives null as well, so callers see it as not registered.
    for (const auto& [key, screen] : m_panels)
        if (key == name) return screen.Get();
    return nullptr;
}

UIPanelBasic* GameBasic::LoadPanel(std::string_view name, engine::Node* parent) {
    if (name.empty() || !m_hasRegistry) return nullptr;
    // A registered screen is returned where it is; `parent` matters only for the first load.
    if (UIPanelBasic* known = FindPanel(name)) return known;
    // An entry whose screen was destroyed by someone else is loaded afresh.
    std::erase_if(m_panels, [&](const auto& e) { return e.first == name; });

    const std::string path = "Panel/" + std::string(name);
    // Built detached first, so the root's layer picks the camera before the screen comes to life.
    std::unique_ptr<engine::Node> built = GetWorld().GetResources().BuildPrefab(path, GetWorld());
    if (!built) return nullptr;
    // The suffix marks a screen that GetPanel has not shown yet; GetPanel removes it on the first
    // showing.
    built->SetName(built->Name() + "(Clone)");
    if (!built->GetComponent<UIPanelBasic>()) {
        engine::LogError("resource \"{}\" is not a screen", path);
        return nullptr;
    }
    if (!m_camera[1]) {
        // Without a normal UI camera the screen stays a loose root and is not registered.
        engine::Scene* scene =
            GetWorld().ActiveScene() ? GetWorld().ActiveScene() : &GetWorld().PersistentScene();
        return scene->AddRoot(std::move(built))->GetComponent<UIPanelBasic>();
    }
    // An explicit parent wins over the layer. A layer other than the two named below, or one whose
    // camera is missing, falls back to the normal UI camera.
    engine::Node* home = parent;
    if (!home) {
        const std::string& layer = built->LayerName();
        engine::Camera* chosen = m_camera[1];
        if (layer == "UIBack" && m_camera[0])
            chosen = m_camera[0];
        else if (layer == "UIFore" && m_camera[2])
            chosen = m_camera[2];
        home = chosen->GetNode();
    }
    // Place and scale are reset while the screen is still detached, so it joins the scene already
    // in position.
    built->SetLocalPosition({0, 0, 0});
    built->SetLocalScale({1, 1, 1});
    UIPanelBasic* screen = home->AddChild(std::move(built))->GetComponent<UIPanelBasic>();
    // A screen flagged as not basic stays out of the registry: the next LoadPanel builds another
    // one, and the back key, ClosePanelAll and the counts do not see it.
    if (!screen->m_isNotBasicPanel)
        m_panels.emplace_back(std::string(name), screen->HandleAs<UIPanelBasic>());
    return screen;
}

UIPanelBasic* GameBasic::GetPanel(std::string_view name, engine::Node* parent) {
    UIPanelBasic* screen = LoadPanel(name, parent);
    if (!screen) return nullptr;
    engine::Node* node = screen->GetNode();
    // A screen that is already shown comes back untouched. For a hidden one only the node is
    // activated; calling its Show is left to the caller.
    if (!node->ActiveSelf()) {
        std::string n = node->Name();
        if (auto at = n.find("(Clone)"); at != std::string::npos) {
            // 7 is the length of "(Clone)": "PanelLoading(Clone)" becomes "PanelLoading".
            n.erase(at, 7);
            node->SetName(std::move(n));
        }
        node->SetActive(true);
    }
    return screen;
}

bool GameBasic::isPanelEnable(std::string_view name) const {
    if (m_panels.empty()) return false;
    UIPanelBasic* screen = FindPanel(name);
    return screen && IsShown(*screen);
}

void GameBasic::ClosePanel(std::string_view name) {
    UIPanelBasic* screen = FindPanel(name);
    if (screen && IsShown(*screen)) screen->OnOut(false);
}

void GameBasic::ClosePanelAll(const std::vector<std::string>& except) {
    // A screen's hide may close or remove others: walk a snapshot by handle.
    std::vector<std::pair<std::string, engine::Handle<UIPanelBasic>>> snapshot = m_panels;
    for (const auto& [name, handle] : snapshot) {
        // The try sits inside the loop so that one failing screen is logged and the others are
        // still closed.
        try {
            UIPanelBasic* screen = handle.Get();
            // Checked at each turn, not when the snapshot is taken, because an earlier hide may
            // have destroyed or hidden this screen.
            if (!screen || !IsShown(*screen)) continue;
            if (std::find(except.begin(), except.end(), name) != except.end()) continue;
            screen->OnOut(false);
        } catch (const std::exception& e) {
            engine::LogWarning("closing screen \"{}\" failed: {}", name, e.what());
        }
    }
}

void GameBasic::RemovePanel(UIPanelBasic* panel) {
    if (!panel) return;
    for (auto it = m_panels.begin(); it != m_panels.end(); ++it) {
        if (it->second.Get() != panel) continue;
        // The entry goes before the object is destroyed, so code run by the destruction no longer
        // finds the screen. The erase also invalidates the iterator, which is why the loop ends
        // here.
        m_panels.erase(it);
        panel->GetNode()->Destroy();
        return;
    }
}

void GameBasic::AddEnablePanel(std::string_view name, UIPanelBasic* panel) {
    if (!m_hasRegistry || !panel || FindPanel(name)) return;
    m_panels.emplace_back(std::string(name), panel->HandleAs<UIPanelBasic>());
}

std::string GameBasic::GetEnableFrontPanelName() const {
    std::string front;
    // Starting at -1 lets a screen of depth 0 be the front one. The result is "" when no screen
    // qualifies.
    int maxDepth = -1;
    for (const auto& [name, handle] : m_panels) {
        UIPanelBasic* screen = handle.Get();
        if (!screen || !IsShown(*screen)) continue;
        const int depth = DepthOf(*screen);
        if (depth > maxDepth && !screen->isPlayingAnimation()) {
            maxDepth = depth;
            front = name;
        }
    }
    return front;
}

int GameBasic::GetEnablePanelCount() const {
    int count = 0;
    for (const auto& [name, handle] : m_panels) {
        UIPanelBasic* screen = handle.Get();
        if (screen && IsShown(*screen) && !IsParked(*screen->GetNode())) ++count;
    }
    return count;
}

// ---- messages ----

UIPanelMessagebox* GameBasic::ShowMessagebox(int type, std::string_view text, SimpleCallback onOK,
                                             SimpleCallback onCancel) {
    // Every message uses the box of this one name, so a message arriving while another is up calls
    // Show on the same box.
    auto* box = GetPanel<UIPanelMessagebox>("PanelMessagebox", nullptr);
    if (!box) return nullptr;
    box->Show(static_cast<MessageboxType>(type), text, std::move(onOK), std::move(onCancel));
    return box;
}

UIPanelMessagebox* GameBasic::ShowNoticeMessagebox(std::string_view text) {
    return ShowMessagebox(static_cast<int>(MessageboxType::Notic), text, nullptr, nullptr);
}

UIPanelMessagebox* GameBasic::ShowOneButtonMessagebox(std::string_view text, SimpleCallback onOK,
                                                      SimpleCallback onCancel) {
    return ShowMessagebox(static_cast<int>(MessageboxType::OneButto), text, std::move(onOK),
                          std::move(onCancel));
}

UIPanelMessagebox* GameBasic::ShowTwoButtonMessagebox(std::string_view text, SimpleCallback onOK,
                                                      SimpleCallback onCancel) {
    return ShowMessagebox(static_cast<int>(MessageboxType::TowButto), text, std::move(onOK),
                          std::move(onCancel));
}

UIPanelMessagebox* GameBasic::ShowMessageboxWithAppQuit(std::string_view text) {
    // Sets the flag alone; unlike SetGamePause it leaves the time scale and the sound effects as
    // they are.
    GameDefine::Define::isPause = true;
    UIPanelMessagebox* box = ShowOneButtonMessagebox(
        text, [] { GameDefine::AndroidPluginUtil::QuitApp(); }, [] {});
    if (box) {
        // These close the ways around the OK button, so the player cannot dismiss the message and
        // carry on. They need the box, which is null when its resource could not be loaded.
        box->DisableBackgroundExit(true);
        box->DisableBackKeyExit();
    }
    return box;
}

UIPanelMessagebox* GameBasic::ShowExitGameMessage() {
    // The box keeps this callback and may outlive the controller; the wrapper makes a late OK do
    // nothing instead of using a dead `this`.
    return ShowTwoButtonMessagebox(widgets::LocalText::GetText("eDemand_GameExit"),
                                   WhileAlive([this] { QuitGame(); }), [] {});
}

UIPanelMessagebox* GameBasic::ShowNetworkErrorMessage(int code) {
    const std::string text = widgets::LocalText::GetText(ErrorCodeKey(code));
    // These two codes end in quitting the game; any other code, even one without a name, is a
    // plain notice.
    if (code == eErrorCode_CheckingServer || code == eErrorCode_NetworkAdmin)
        return ShowMessageboxWithAppQuit(text);
    return ShowNoticeMessagebox(text);
}

int GameBasic::StopLoadingBarWithMessage(std::string_view text) {
    // The bar must go first: it lies at depth 200, above the message box at 100, and its
    // background takes every touch.
    ShowLoadingBar(false, 0);
    ShowNoticeMessagebox(text);
    return 1;
}

UIPanelLoading* GameBasic::ShowLoadingBar(bool show, float delay) {
    // Without this early return, GetPanel below would load and activate the bar just to hide it
    // again.
    if (!show && !isPanelEnable("PanelLoading")) {
        AutoFade::isNetworking = false;
        m_raisedNetworking = false;
        return nullptr;
    }
    auto* loading = GetPanel<UIPanelLoading>("PanelLoading", nullptr);
    if (!loading) return nullptr;
    if (show)
        loading->Show(delay);
    else
        loading->OnOut(false);
    // Reached only when the bar exists; if it could not be loaded, both flags keep their former
    // values.
    AutoFade::isNetworking = show;
    m_raisedNetworking = show;
    return loading;
}

// ---- quitting, pause, main-thread queue ----

void GameBasic::QuitGame() {
    GameDefine::Define::isPause = true;
    GameDefine::Define::isAppReady = false;
    // The hooks run right here, before the delayed quit is even started, so their work is not cut
    // off by the process ending.
    onApplicationPauseHooks.Invoke(true);
    StartRoutine(QuitAfterDelay());
}

engine::Routine GameBasic::QuitAfterDelay() {
    // Real time: the quit must go through while the game is paused (time scale 0).
    co_await engine::WaitRealSeconds{0.2f};
    GameDefine::AndroidPluginUtil::QuitApp();
}

void GameBasic::SetGamePause(bool pause, float timeScale) {
    // Applied on every call, before the early return, so the speed can change without a change of
    // pause: SetGamePause(false, 2) in a running game sets the scale to 2 and leaves the sound
    // alone.
    GetWorld().SetTimeScale(pause ? 0 : timeScale);
    if (pause == GameDefine::Define::isPause) return;
    GameDefine::Define::isPause = pause;
    if (pause)
        AudioManager::PauseSFX();
    else
        AudioManager::ResumeSFX();
}

void GameBasic::ContinueWithOnMainThread(MainThreadAction action) {
    // An empty action, or one posted while there is no queue, is dropped silently.
    if (action && m_mainThreadActions) m_mainThreadActions->Post(std::move(action));
}

void GameBasic::OnLateFrame() {
    if (gameState > GameSceneState::Title) HandleBackKey();
    RunOneMainThreadAction();
    // Comes last so that a message opened by the back key or the queued action in this frame holds
    // the notice back.
    TellUnsavedOnce();
}

void GameBasic::TellUnsavedOnce() {
    // In the lobby, where the player is free to read it, and never over a message already up.
    if (gameState != GameSceneState::Lobby || AutoFade::Fading() || isPanelEnable("PanelMessagebox")) return;
    // Asked only after the checks above, since taking the notice uses it up; asked earlier, it
    // would be lost whenever the moment was wrong.
    if (!engine::StoredSettings::Global().TakeUnsavedNotice()) return;
    ShowOneButtonMessagebox(widgets::LocalText::GetText("SaveUnavailable"), nullptr, nullptr);
}

void GameBasic::RunOneMainThreadAction() {
    if (!m_mainThreadActions) return;
    // The action leaves the queue before it runs. One frame runs one action, so an action that
    // posts another sees it run in a later frame at the earliest.
    std::optional<MainThreadAction> action = m_mainThreadActions->TakeOne();
    if (!action || !*action) return;
    try {
        (*action)();
    } catch (const std::exception& e) {
        // The player is told first, then everything still waiting in the queue is discarded, and
        // the exception goes on to the caller of the late frame step.
        ShowNoticeMessagebox(e.what());
        m_mainThreadActions->Clear();
        throw;
    }
}

void GameBasic::HandleBackKey() {
    engine::World& world = GetWorld();
    // Reacts to the release of the key, so holding it down does not close several screens.
    if (!world.GetInput().GetKeyUp(engine::Key::Escape)) return;
    if (widgets::UiInput::Of(world).Hook()) return;
    // The loading bar lies above the message box, so the key is swallowed instead of opening a
    // quit question underneath it.
    if (isPanelEnable("PanelLoading")) return;
    // A message that leaves only quitting keeps the back key from closing or replacing it.
    if (auto* box = dynamic_cast<UIPanelMessagebox*>(FindPanel("PanelMessagebox"));
        box && IsShown(*box) && box->m_isBackKeyExitDisabled)
        return;

    UIPanelBasic* top = nullptr;
    int maxDepth = 0;
    int count = 0;
    for (const auto& [name, handle] : m_panels) {
        UIPanelBasic* screen = handle.Get();
        if (!screen || !IsShown(*screen) || IsParked(*screen->GetNode()) || !screen->panel) continue;
        // Ties go to the later screen, unlike in GetEnableFrontPanelName. `count` rises only when
        // a screen reaches the highest depth so far, so it depends on registration order: depths
        // 0, 10, 5 give a count of 2 and the screen at 10 as `top`.
        if (screen->panel->depth >= maxDepth) {
            top = screen;
            maxDepth = screen->panel->depth;
            ++count;
        }
    }
    // More than one step means something lies over the base screen. Exit is called after the loop
    // because it may change the registry being walked.
    if (count > 1) {
        // A top screen that does not allow the back key swallows it; nothing beneath it is closed
        // and no quit question appears.
        if (top->m_isEnableBackKeyOut) top->Exit(false);
        return;
    }
    ShowExitGameMessage();
}
