/*
 * Runs the start-up scene from the consent question to the lobby change. OnStart hides the sign-in
 * widgets and calls RequestConsent, which leads to InitializeGame directly, after the consent
 * request or once a consent screen has closed. InitializeGame repeats the stored sign-in or offers
 * the buttons, and each finished sign-in raises m_signInState. OnFrame fills the bar and calls
 * FinishStartUp when the bar is full and that state is above 0. An account that needs the server
 * save goes through RequestDataLoad first, and its reply changes to the lobby itself.
 */
#include "frame/GameLogo.h"

#include <exception>
#include <nlohmann/json.hpp>

#include "core/define/AudioManager.h"
#include "core/define/GameDefine.h"
#include "core/player/PlayerCounters.h"
#include "core/save/OnlineLink.h"
#include "core/save/SaveDataManager.h"
#include "core/tables/TableText.h"
#include "frame/AutoFade.h"
#include "frame/FrameLink.h"
#include "frame/UIPanelBasic.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Log.h"
#include "platform/engine/OutsideText.h"
#include "platform/engine/Settings.h"
#include "platform/engine/TextFormat.h"
#include "platform/engine/WebRequest.h"
#include "platform/engine/World.h"
#include "platform/services/Services.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/LocalText.h"
#include "platform/widgets/Sprite.h"

namespace {

using Json = nlohmann::json;

constexpr engine::Color kOpaqueBlack{0, 0, 0, 1};
constexpr const char* kServicesPrefab = "Prefabs/00 Gen/InitializePlatformServices";
constexpr const char* kPushPrefab = "Prefabs/00 Gen/LocalPushManager";

engine::StoredSettings& Settings() {
    return engine::StoredSettings::Global();
}

bool Reachable() {
    return engine::NetworkReachability() != engine::Reachability::None;
}

// A null node is skipped, so a scene without one of the widgets still runs. The test reads the
// node's own flag, so a node already in the wanted state gets no second SetActive call.
void SetShown(engine::Node* node, bool shown) {
    if (node && node->ActiveSelf() != shown) node->SetActive(shown);
}

void PlayButtonSound() {
    if (GameDefine::Define* define = GameDefine::Define::get()) define->PlayWave("Button00", false);
}

}  // namespace

GameLogo* GameLogo::get() {
    GameBasic* current = GameBasic::Instance();
    if (!current) return nullptr;
    auto* logo = dynamic_cast<GameLogo*>(current);
    if (!logo)
        engine::LogError("the current scene controller is a {}, not the start-up scene", current->TypeName());
    return logo;
}

// All three conditions must hold: a player at stage 1 with 50 gold already counts as having
// progress, and the server save is then not requested.
bool GameLogo::IsLocalDataFresh() {
    return PlayerCounters::GetGold() == 0 && PlayerCounters::GetGems() == 0 &&
           PlayerCounters::GetStageProgress() == 1;
}

// Evaluated anew on each call from the current save state. It is asked once after an account
// sign-in and again in FinishStartUp, and the answers may differ if the save state changed in
// between.
bool GameLogo::NeedsServerSave() {
    const SaveDataManager& save = SaveDataManager::GetInstance();
    return save.serverHasSave && save.IsLoggedIn() && IsLocalDataFresh();
}

bool GameLogo::IsProgressShown() const {
    return m_progressLoading && m_progressLoading->GetNode()->ActiveSelf();
}

float GameLogo::Progress() const {
    return m_progressLoading ? m_progressLoading->FillAmount() : 0;
}

// ---- steps ----

void GameLogo::OnCreate() {
    // The listeners hold a handle instead of `this`. It is resolved at each click, so a click that
    // comes after the controller is gone does nothing.
    auto self = HandleAs<GameLogo>();
    auto wire = [&](engine::Node* button, void (GameLogo::*handler)(engine::Node*)) {
        GameDefine::Define::AddClickEventListener(button, [self, handler](engine::Node* sender) {
            if (GameLogo* logo = self.Get()) (logo->*handler)(sender);
        });
    };
    wire(m_btnLoginWithGuest, &GameLogo::OnClickGuest);
    wire(m_btnLoginWithGoogle, &GameLogo::OnClickGameAccount);
    wire(m_btnLoginWithApple, &GameLogo::OnClickAppleAccount);

    GameBasic::OnCreate();
    // The rules singleton comes first: its new-game defaults lie under the saved values loaded next.
    GameDefine::Define::get();
    if (m_camera2d) {
        m_camera2d->transparencySortAxis = {0, 1, 0};
        Submit2dCameraRatio(m_camera2d);
    }
    SaveDataManager::GetInstance().LoadAllSaveData();
    if (m_strVersion) m_strVersion->SetText(engine::Format("Ver.{0}", GameDefine::Define::AppVersion));
}

void GameLogo::OnStart() {
    if (m_bgm && !AudioManager::isPlaying(m_bgm)) {
        AudioManager::get();
        AudioManager::PlayBGMClip(m_bgm);
    }
    // The widgets are put in their starting state before RequestConsent, because that call can run
    // straight through InitializeGame and show the buttons or the bar at once.
    ShowButtons(false, false, false);
    ShowProgress(false);
    if (m_progressLoading) m_progressLoading->SetFillAmount(0);
    if (m_strProgress) m_strProgress->SetText("0%");
    GameDefine::Define::SetTargetFrameRate(0);
    RequestConsent();
}

void GameLogo::OnEnable() {
    // The first check comes after one second and then one follows each second, so a closed consent
    // screen is noticed up to a second late.
    InvokeRepeating([this] { OnEverySecond(); }, 1, 1);
}

void GameLogo::OnFrame() {
    if (!IsProgressShown()) return;
    // At 0.33 per second an empty bar needs about three seconds: a frame of 0.02 s adds 0.0066.
    // The fill is read back from the sprite, so the sprite itself holds the progress between
    // frames.
    float fill = m_progressLoading->FillAmount() + GetWorld().GetTime().smoothDeltaTime * kBarFillPerSecond;
    if (fill >= 1) {
        fill = 1;
        m_progressLoading->SetFillAmount(1);
        // With the bar full but no sign-in finished, this test is repeated each frame and the bar
        // stays at 100%. FinishStartUp hides the bar, which ends the work of OnFrame.
        if (m_signInState > 0) FinishStartUp();
    } else {
        m_progressLoading->SetFillAmount(fill);
    }
    if (m_strProgress) m_strProgress->SetText(engine::Format("{0:F0}%", fill * 100));
}

void GameLogo::OnDestroy() {
    GameBasic::OnDestroy();
    // Music is stopped only while this scene's own clip is playing, so a clip started by something
    // else keeps running.
    if (m_bgm && AudioManager::isPlaying(m_bgm)) AudioManager::StopBGM();
}

void GameLogo::OnCloned(const engine::CloneMap& map) {
    // The defaulted copy constructor copies the raw pointers, which still name the original's
    // widgets. Remapping points them at the copied ones; a new widget pointer in the class needs a
    // line here too.
    map.RemapInPlace(m_btnLoginWithGuest);
    map.RemapInPlace(m_btnLoginWithGoogle);
    map.RemapInPlace(m_btnLoginWithApple);
    RemapComponent(map, m_progressLoading);
    RemapComponent(map, m_strProgress);
    RemapComponent(map, m_strVersion);
}

// ---- consent ----

void GameLogo::RequestConsent() {
    if (Settings().HasKey("isProvision")) {
        // While a consent screen is still tracked, OnEverySecond makes this call when the screen
        // closes, so it is not made here as well.
        if (!m_consentScreen.Get()) InitializeGame();
        return;
    }
    const bool korean = services::Get().Device().Info().language == services::SystemLanguage::Korean;
    // m_forceConsent skips the Korean screen and also changes the argument of the request address
    // from 0 to 1.
    if (korean && !m_forceConsent) {
        UIPanelBasic* policy = GetPanel("PanelPolicy");
        if (!policy) {
            // Without the agreement screen nothing can be asked: go on, and ask again next start.
            engine::LogWarning("start-up: no agreement screen; the question waits for the next start");
            InitializeGame();
            return;
        }
        policy->Show();
        m_consentScreen = policy->HandleAs<UIPanelBasic>();
        return;
    }
    if (!Reachable()) {
        // Offline the request cannot succeed; failing at once keeps the start-up from waiting on it.
        OnConsentReply(false, "Network Not Reachable");
        return;
    }
    ShowLoadingBar(true, 1.5f);
    auto reply = WhileAlive([this](bool success, const std::string& text) { OnConsentReply(success, text); });
    // The timeout starts before the request, so a request that answers at once already finds a
    // timeout routine to stop.
    m_consentTimeout = StartRoutine(ConsentTimeout());
    m_consentRequest = StartRoutine(
        GameDefine::Define::GetHttpRequest(GameDefine::Define::GetGDPRWeaURL(m_forceConsent ? 1 : 0), reply));
}

engine::Routine GameLogo::ConsentTimeout() {
    co_await engine::WaitRealSeconds{kConsentTimeoutSeconds};
    if (m_consentAnswered) co_return;
    engine::LogWarning("start-up: the consent service did not answer in {} s", kConsentTimeoutSeconds);
    // Ending the request's routine cancels the request, so its answer can no longer arrive. This routine
    // ends by itself: the reply must not stop it from inside.
    StopRoutine(m_consentRequest);
    m_consentTimeout = {};
    OnConsentReply(false, "timed out");
}

void GameLogo::OnConsentReply(bool success, const std::string& text) {
    // The first answer wins, whether it is the reply, the timeout or the offline case. A later one
    // returns here and cannot start InitializeGame a second time.
    if (m_consentAnswered) return;
    m_consentAnswered = true;
    if (m_consentTimeout) StopRoutine(m_consentTimeout);
    ShowLoadingBar(false, 0);
    const Json reply = success ? engine::ParseOutsideJson(text) : Json();
    // The pointer refers into `reply` and is null for a failed request or text that is not a JSON
    // object. The result is then 0, which takes the branch without a consent screen.
    const Json* object = reply.is_object() ? &reply : nullptr;
    const int result = object ? ParseUtil::GetInt(object, "result") : 0;
    if (!success || result != 1) {
        Settings().SetInt("isProvision", 1);
        Settings().Save();
        InitializeGame();
        return;
    }
    // The reply is stored packed by RunZip, while "isProvision" is not written on this path. Only
    // the branch above sets that key in this class.
    Settings().SetString("GDPREnable", GameDefine::Define::RunZip(text));
    Settings().Save();
    UIPanelBasic* consent = GetPanel("PanelPolicyEurope");
    if (!consent) {
        // Consent is not recorded without the screen that asks for it; the next start asks again.
        engine::LogWarning("start-up: no consent screen; the question waits for the next start");
        InitializeGame();
        return;
    }
    FrameLink::Get().ShowPolicyEurope(*consent, reply);
    m_consentScreen = consent->HandleAs<UIPanelBasic>();
}

void GameLogo::OnEverySecond() {
    // Generation 0 means that no screen is being tracked. A handle that was set but no longer
    // resolves is a different case: that screen was destroyed, which counts as closed just like a
    // hidden one.
    if (m_consentScreen.Id().generation == 0) return;
    UIPanelBasic* screen = m_consentScreen.Get();
    if (screen && screen->GetNode()->ActiveSelf()) return;
    // Reset before going on, so the next tick returns at the first test and InitializeGame runs
    // once per screen.
    m_consentScreen.Reset();
    InitializeGame();
}

// ---- sign-in ----

void GameLogo::InitializeGame() {
    OnlineLink& online = OnlineLink::Get();
    const engine::Resources& resources = GetWorld().GetResources();
    // Each object makes itself persistent; a second start-up scene finds them and makes none.
    auto create = [&](bool exists, std::string_view path) {
        if (exists) return;
        if (!resources.HasPrefab(path)) {
            engine::LogDebug("start-up: {} is not built into this game", path);
            return;
        }
        CreateGameObject(path, nullptr);
    };
    create(online.ServiceInitializerExists(), kServicesPrefab);
    create(FrameLink::Get().AdvertManagerExists(), FrameLink::kAdvertManagerPrefab);
    create(online.LocalPushManagerExists(), kPushPrefab);

    // "Ae" holds the last finished sign-in: 1 repeats the guest, any other value except 0 repeats
    // the game account, and 0 or a missing key shows the buttons. The handlers get a null sender
    // here, which they do not use.
    const int kind = Settings().GetInt("Ae", 0);
    if (kind == 1) {
        OnClickGuest(nullptr);
    } else if (kind != 0) {
        OnClickGameAccount(nullptr);
    } else {
        const GameDefine::OSType os = GameDefine::Define::_OSType;
        ShowButtons(true, os == GameDefine::OSType::ANDROID, os == GameDefine::OSType::IOS);
    }
}

void GameLogo::OnClickGuest(engine::Node* sender) {
    if (m_isBusy) return;
    PlayButtonSound();
    ShowProgress(true);
    ShowButtons(false, false, false);
    Settings().Save();
    if (Reachable()) {
        OnlineLink::Get().RequestServerTime(
            "guest", WhileAlive([this](bool success, int code, const std::string& text) {
                OnGuestTimeReply(success, code, text);
            }));
    } else {
        // Offline there is no time to ask for, so the guest counts as ready at once and only the
        // bar is left to wait for.
        m_signInState = 1;
    }
}

void GameLogo::OnGuestTimeReply(bool success, int code, const std::string& text) {
    if (success) {
        const Json reply = engine::ParseOutsideJson(text);
        if (reply.is_object()) {
            const int64_t ms = ParseUtil::GetLong(&reply, "Q3");
            GameDefine::Define::SetGlobalTime(GameDefine::Define::GetMillisecondsToBinary(ms).ToBinary());
        }
    }
    // Reached for a failed or unreadable reply too: the server time is then left unset, but the
    // guest still gets in.
    m_signInState = 1;
}

void GameLogo::OnClickGameAccount(engine::Node* sender) {
    if (m_isBusy) return;
    if (!Reachable()) {
        ShowNoticeMessagebox(widgets::LocalText::GetText("eErrorCode_NetworkDisable"));
        return;
    }
    PlayButtonSound();
    ShowButtons(false, false, false);
    if (SaveDataManager::GetInstance().IsLoggedIn()) {
        // An account that is already signed in skips the request and continues as if it had just
        // succeeded.
        OnGameAccountSignIn(true, "");
        return;
    }
    // Blocks further clicks while the sign-in runs. Nothing in this class sets the flag back to
    // false.
    m_isBusy = true;
    ShowProgress(true);
    SaveDataManager::GetInstance().SignIn(WhileAlive(
        [this](bool success, const std::string& message) { OnGameAccountSignIn(success, message); }));
}

void GameLogo::OnClickAppleAccount(engine::Node* sender) {
    if (m_isBusy) return;
    if (!Reachable()) {
        ShowNoticeMessagebox(widgets::LocalText::GetText("eErrorCode_NetworkDisable"));
        return;
    }
    ShowButtons(false, false, false);
    PlayButtonSound();
}

void GameLogo::OnGameAccountSignIn(bool success, const std::string& message) {
    if (!success) {
        ShowMessageboxWithAppQuit(message);
        return;
    }
    Settings().SetInt("Ae", 2);
    Settings().Save();
    ShowProgress(true);
    // While the save is being fetched m_signInState stays 0, so a bar that fills up in the
    // meantime cannot finish the start-up; OnDataLoadReply does it instead.
    if (NeedsServerSave()) {
        RequestDataLoad();
        return;
    }
    m_signInState = 2;
}

// ---- finishing ----

void GameLogo::FinishStartUp() {
    if (m_signInState == 0 || m_finished) return;
    m_finished = true;
    m_isBusy = true;
    // The guest choice is stored only here, once the bar is full, whereas the game account's
    // choice is stored as soon as its sign-in succeeds.
    if (m_signInState == 1) {
        Settings().SetInt("Ae", 1);
        Settings().Save();
    }
    m_signInState = 0;
    ShowProgress(false);
    if (NeedsServerSave() && !m_dataLoadRequested) {
        ShowLoadingBar(true, 0);
        RequestDataLoad();
        return;
    }
    ChangeToLobby();
}

void GameLogo::RequestDataLoad() {
    // Set before the request goes out, so FinishStartUp cannot send a second one. It is never
    // cleared.
    m_dataLoadRequested = true;
    OnlineLink::Get().RequestDataLoad(GameDefine::Define::GetGameCenterIdnr(),
                                      WhileAlive([this](bool success, int code, const std::string& text) {
                                          OnDataLoadReply(success, code, text);
                                      }));
}

void GameLogo::OnDataLoadReply(bool success, int code, const std::string& text) {
    ShowLoadingBar(false, 0);
    // The bar goes too: once the save has answered, the finishing step must not run again.
    ShowProgress(false);
    m_finished = true;
    if (success) {
        const Json reply = engine::ParseOutsideJson(text);
        // `data` may be used only after the object test and the comparison with end(), and the
        // order of the conditions below ensures that. A missing or non-text "data" leaves the
        // local save as it is.
        const auto data = reply.is_object() ? reply.find("data") : reply.end();
        if (reply.is_object() && data != reply.end() && data->is_string()) {
            // An exception from unpacking or parsing ends here, so a damaged save is logged and
            // the change to the lobby still follows.
            try {
                const std::string save = GameDefine::Define::RunUnZip(data->get<std::string>());
                if (!save.empty() && SaveDataManager::GetInstance().ParseServerSave(save) != 1)
                    engine::LogWarning("start-up: the server save could not be read; the local one stays");
            } catch (const std::exception& e) {
                engine::LogWarning("start-up: the server save could not be unpacked: {}", e.what());
            }
        }
    }
    m_signInState = 2;
    ChangeToLobby();
}

void GameLogo::ChangeToLobby() {
    // The flag makes the click handlers return while the change is under way.
    m_isBusy = true;
    AutoFade::LoadLevel("GameLobby", 0.1f, 0.1f, kOpaqueBlack, false);
}

// ---- widgets ----

void GameLogo::ShowButtons(bool guest, bool gameAccount, bool iosAccount) {
    SetShown(m_btnLoginWithGuest, guest);
    SetShown(m_btnLoginWithGoogle, gameAccount);
    SetShown(m_btnLoginWithApple, iosAccount);
}

// Only the visibility changes; the fill stays, so showing the bar again continues from where it
// stood.
void GameLogo::ShowProgress(bool shown) {
    if (m_progressLoading) SetShown(m_progressLoading->GetNode(), shown);
}
