/*
 * Runs the options screen: it shows the settings held as statics in Define and turns taps into
 * changed settings, other panels or back-end requests. OnCreate wires the controls, Show copies
 * the current state into them, and a repeating UpdateWindow keeps the sign-in and mailbox marks
 * current. Some work waits in member flags for OnFrame, which applies a volume change when the
 * touch ends and carries account removal from one message box to the next. Completions hold a
 * handle to the screen, because it may be gone when the reply arrives. For a returning player,
 * sign-in goes on to load the server save and then reloads the lobby.
 */
#include "account/UIPanelOption.h"

#include <fmt/format.h>
#include <algorithm>
#include <exception>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "account/AccountScreen.h"
#include "account/UIPanelOptionLanguage.h"
#include "account/UIPanelOptionMailbox.h"
#include "account/UIPanelPolicy.h"
#include "core/define/AudioManager.h"
#include "core/player/PlayerValues.h"
#include "core/save/SaveDataManager.h"
#include "core/tables/MailboxData.h"
#include "frame/AutoFade.h"
#include "frame/FrameLink.h"
#include "frame/GameBasic.h"
#include "frame/UIPanelLoading.h"
#include "online/ServerRequestClient.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/OutsideText.h"
#include "platform/engine/Settings.h"
#include "platform/engine/World.h"
#include "platform/widgets/HitBox.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/LocalText.h"
#include "platform/widgets/ProgressBar.h"
#include "platform/widgets/Sprite.h"
#include "shop/PurchaseManager.h"

namespace {

using Define = GameDefine::Define;

constexpr engine::Color kOpaqueBlack{0, 0, 0, 1};

// May be null, and each caller here checks it: without a scene, notices, message boxes and the
// loading bar are skipped.
GameBasic* Scene() {
    return GameBasic::Instance();
}

bool SignedIn() {
    return SaveDataManager::GetInstance().IsLoggedIn();
}

void Notice(std::string_view text) {
    if (GameBasic* scene = Scene()) scene->ShowNoticeMessagebox(text);
}

void HideLoadingBar() {
    if (GameBasic* scene = Scene()) scene->ShowLoadingBar(false, 0);
}

void ShowNetworkError(int code) {
    if (GameBasic* scene = Scene()) scene->ShowNetworkErrorMessage(code);
}

// A volume option from a slider's share: a whole step from 0 to 10.
int VolumeStep(float value) {
    // The cast drops the fraction, so 0.57 becomes 5 and 0.99 still gives 9. Clamping comes first,
    // so a value outside 0 to 1 cannot produce a step outside the range.
    return static_cast<int>(std::clamp(value * 10.0f, 0.0f, 10.0f));
}

// A completion that must end its sequence even when the screen is gone by then: the pause is cleared
// and the loading bar hidden first, then the screen (when it still lives) does the rest.
template <class... Args>
auto Finishing(engine::Handle<UIPanelOption> self, void (UIPanelOption::*handler)(Args...)) {
    // The argument list is generic so that one helper serves both the sign-in reply (success,
    // message) and the data replies (success, code, reply). The pause is cleared before the
    // handler runs, which lets OnSignInFinished set it again for the load that follows.
    return [self, handler](auto&&... args) {
        Define::isPause = false;
        HideLoadingBar();
        if (UIPanelOption* screen = self.Get()) (screen->*handler)(std::forward<decltype(args)>(args)...);
    };
}

// The purchase manager sends its first pending store order to the back end again.
void RestorePendingPurchase() {
    if (InAppManager* manager = InAppManager::instance)
        manager->InvalidatePendingProcessing();
    else
        engine::LogInfo("options: no purchase manager to restore a purchase with");
}

}  // namespace

void UIPanelOption::OnCreate() {
    UIPanelBasic::OnCreate();
    WireClick(*this, m_btnMailbox, &UIPanelOption::onClickMailbox);
    WireClick(*this, m_btnLanguage, &UIPanelOption::onClickLanguage);
    WireClick(*this, m_btnLogin, &UIPanelOption::onClickLogin);
    WireClick(*this, m_btnSaveData, &UIPanelOption::onClickSaveData);
    WireClick(*this, m_btnRemoveAccount, &UIPanelOption::onClickRemoveAccount);
    WireClick(*this, m_btnRecoverPurchase, &UIPanelOption::onClickRecoverPurchase);
    WireClick(*this, m_btnLastVersion, &UIPanelOption::onClickLastVersion);
    WireClick(*this, m_btnGDPRShow, &UIPanelOption::onClickGDPRShow);
    WireClick(*this, m_btnPowerSave, &UIPanelOption::onClickPowerSave);
    WireClick(*this, m_btnAlarm, &UIPanelOption::onClickAlarm);
    WireClick(*this, m_btnReview, &UIPanelOption::onClickReview);
    WireClick(*this, m_btnContactUs, &UIPanelOption::onClickContactUs);
    // The slider listeners hold a handle and not `this`, as WireClick does for buttons. The float
    // they receive is ignored, because the handlers read the slider's own value.
    auto self = HandleAs<UIPanelOption>();
    if (m_sliderBGM)
        m_sliderBGM->onChange.Add([self](float) {
            if (UIPanelOption* s = self.Get()) s->OnProgressBGM();
        });
    if (m_sliderSFX)
        m_sliderSFX->onChange.Add([self](float) {
            if (UIPanelOption* s = self.Get()) s->OnProgressSound();
        });
}

void UIPanelOption::OnCloned(const engine::CloneMap& map) {
    UIPanelBasic::OnCloned(map);
    // After a clone these members still hold the source screen's nodes, and the map swaps them for
    // the copies. A control member added to the class must be added here too, or the clone would
    // show, hide and wire the original's control.
    for (engine::Node** node :
         {&m_btnMailbox, &m_btnLogin, &m_btnContactUs, &m_btnPowerSave, &m_btnAlarm, &m_btnLanguage,
          &m_btnReview, &m_btnRecoverPurchase, &m_btnLastVersion, &m_btnSaveData, &m_btnRemoveAccount,
          &m_btnGDPRShow, &m_obPowerSaveChecker, &m_obAlarmChecker, &m_noticLogin, &m_noticLastVersion,
          &m_noticRestorePurchase, &m_noticMailbox})
        map.RemapInPlace(*node);
    RemapComponent(map, m_sliderBGM);
    RemapComponent(map, m_sliderSFX);
    RemapComponent(map, m_strIdnr);
    RemapComponent(map, m_strVersion);
    RemapComponent(map, m_loginIcon);
}

void UIPanelOption::OnEnable() {
    // The first run comes one full period after enabling; Show calls UpdateWindow itself, so the
    // marks are already right when the screen appears.
    InvokeRepeating([this] { UpdateWindow(); }, kRefreshSeconds, kRefreshSeconds);
}

// ---- showing ----

void UIPanelOption::Show() {
    // Show also redraws a screen that is already open, after a switch is tapped or a sign-in ends,
    // so it must be repeatable. Both fields are cleared so that no touch or slider change from
    // before is carried over.
    m_volumeChangeKind = 0;
    m_touchHeld = false;
    const bool signedIn = SignedIn();
    if (m_strIdnr) m_strIdnr->SetText(signedIn ? "ID: " + Define::GetGameCenterIdnr() : std::string("GUEST"));
    if (m_strVersion) m_strVersion->SetText(fmt::format("Ver {}", Define::AppVersion));
    // Settings are kept as steps from 0 to 10 and the slider works from 0 to 1, so a stored 7 is
    // shown as 0.7. VolumeStep does the reverse.
    if (m_sliderBGM) m_sliderBGM->SetValue(static_cast<float>(Define::enablemusic) / 10.0f);
    if (m_sliderSFX) m_sliderSFX->SetValue(static_cast<float>(Define::enablesound) / 10.0f);
    SetShown(m_obPowerSaveChecker, Define::enablePowerSaving > 0);
    SetShown(m_obAlarmChecker, Define::enablealarm > 0);
    if (m_loginIcon) m_loginIcon->spriteName = signedIn ? "Option_Login1" : "Option_Login0";
    const FrameLink& link = FrameLink::Get();
    // The order of the test matters: receipts are counted just when a purchase manager exists.
    SetShown(m_noticRestorePurchase,
             link.PurchaseManagerExists() && link.GetQueryInventoryReceiptCount() > 0);
    SetShown(m_noticLastVersion, Define::isNewBuildVersion);
    // The same key is read by onClickGDPRShow, so the button is offered only when there is an
    // answer to open.
    SetShown(m_btnGDPRShow, engine::StoredSettings::Global().HasKey("GDPREnable"));
    // Signed in, the button stays as it looks but can no longer be pressed.
    if (m_btnLogin)
        if (auto* box = m_btnLogin->GetComponent<widgets::HitBox>()) box->SetEnabled(!signedIn);
    UpdateWindow();
    UIPanelBasic::Show();
}

void UIPanelOption::UpdateWindow() {
    // These two marks can change while the screen stays open, which is why the timer refreshes
    // them; the rest of the screen waits for the next Show.
    SetShown(m_noticLogin, !SignedIn());
    SetShown(m_noticMailbox, MailboxData::CountActiveMails() > 0);
}

// ---- volumes ----

void UIPanelOption::OnProgressBGM() {
    // Kind 1 stands for music and 2 for sound. The setting changes at each step of the drag, but
    // the audio volume and the saved options wait for the release seen in OnFrame.
    m_volumeChangeKind = 1;
    if (m_sliderBGM) Define::enablemusic = VolumeStep(m_sliderBGM->Value());
}

void UIPanelOption::OnProgressSound() {
    m_volumeChangeKind = 2;
    if (m_sliderSFX) Define::enablesound = VolumeStep(m_sliderSFX->Value());
}

void UIPanelOption::OnFrame() {
    // Remembering the touch lets the branch below run once, on the first frame after the finger or
    // button is lifted, so a long drag saves the options a single time.
    if (GetWorld().GetInput().AnyTouchOrClick()) {
        m_touchHeld = true;
    } else if (m_touchHeld) {
        m_touchHeld = false;
        // The kind is still 0 after a touch that moved no slider, so ordinary taps do not write
        // the options.
        if (m_volumeChangeKind > 0) ApplyVolumeChange();
    }
    // Work a message box's yes asked for runs a frame later, once that box has closed.
    if (m_removeSecondStep == 1) {
        // Cleared before the box opens; otherwise each following frame would open another one.
        m_removeSecondStep = 0;
        if (GameBasic* scene = Scene()) {
            auto self = HandleAs<UIPanelOption>();
            scene->ShowTwoButtonMessagebox(
                widgets::LocalText::GetText("eDemand_RemoveAccount2"),
                [self] {
                    if (UIPanelOption* s = self.Get()) s->OnRemoveConfirmedSecond();
                },
                nullptr);
        }
    }
    // A guest has no account on the back end, so the removal goes straight to its last step as a
    // success with code 0.
    if (m_removeLocalOnly == 1) {
        m_removeLocalOnly = 0;
        OnRemoveAccountFinished(true, 0, "");
    }
}

void UIPanelOption::ApplyVolumeChange() {
    AudioManager* audio = AudioManager::get();
    if (m_volumeChangeKind == 2) {
        // The 0 to 10 step becomes a volume from 0 to 1, and a negative setting counts as silence.
        if (audio) audio->SetSFXVolume(std::max(0, Define::enablesound) / 10.0f);
    } else if (m_volumeChangeKind == 1 && audio) {
        audio->SetBGMVolume(Define::enablemusic / 10.0f);
        // Music at step 0 is paused and not just muted. Any other step resumes it only if it was
        // paused, so a track that is already playing is left alone.
        if (Define::enablemusic == 0)
            audio->PauseBGA();
        else if (audio->isBGAPause())
            audio->ResumeBGA();
    }
    // Reached without an audio manager as well, so the chosen step is still saved. The reset keeps
    // the next plain tap from applying it again.
    m_volumeChangeKind = 0;
    Define::save_option();
}

// ---- screens opened from here ----

void UIPanelOption::onClickMailbox(engine::Node* sender) {
    PlaySound("PopUp");
    if (GameBasic* scene = Scene())
        if (auto* mailbox = scene->GetPanel<UIPanelOptionMailbox>()) mailbox->Show();
}

void UIPanelOption::onClickLanguage(engine::Node* sender) {
    PlaySound("PopUp");
    if (GameBasic* scene = Scene())
        if (auto* language = scene->GetPanel<UIPanelOptionLanguage>()) language->Show();
}

void UIPanelOption::onClickGDPRShow(engine::Node* sender) {
    const std::string packed = engine::StoredSettings::Global().GetString("GDPREnable");
    if (packed.empty()) return;
    nlohmann::json answer;
    try {
        // RunUnZip reports text it cannot unpack with an exception, so a damaged stored answer
        // ends in a log line and the consent screen stays closed. The object check below turns
        // away JSON of any other kind.
        answer = engine::ParseOutsideJson(Define::RunUnZip(packed));
    } catch (const std::exception& e) {
        engine::LogWarning("options: the stored consent answer cannot be unpacked: {}", e.what());
        return;
    }
    if (!answer.is_object()) return;
    PlaySound("Button00");
    if (GameBasic* scene = Scene())
        if (auto* consent = scene->GetPanel<UIPanelPolicyEurope>()) consent->Show(answer);
}

// ---- switches and links ----

void UIPanelOption::onClickPowerSave(engine::Node* sender) {
    PlaySound("Button00");
    // Any positive value counts as on, the same test Show uses for the check mark, so the switch
    // always flips what the player sees.
    Define::enablePowerSaving = Define::enablePowerSaving > 0 ? 0 : 1;
    Define::save_option();
    // The rate is asked for after the flag has changed, so that it can follow the new setting at
    // once.
    Define::SetTargetFrameRate(Define::GetTargetFrameRate());
    Show();
}

void UIPanelOption::onClickAlarm(engine::Node* sender) {
    PlaySound("Button00");
    Define::enablealarm = Define::enablealarm > 0 ? 0 : 1;
    Define::save_option();
    Show();
}

void UIPanelOption::onClickReview(engine::Node* sender) {
    PlaySound("Button00");
    Define::ConnectReviewPage();
}

void UIPanelOption::onClickContactUs(engine::Node* sender) {
    PlaySound("Button00");
    Define::isVideoRunning = true;
    Define::OpenContactUS();
}

void UIPanelOption::onClickLastVersion(engine::Node* sender) {
    PlaySound("Button00");
    GameBasic* scene = Scene();
    if (!scene) return;
    // The flag that shows the badge also decides the answer: without a new build the player gets a
    // notice, otherwise the question whether to open the store page.
    if (!Define::isNewBuildVersion) {
        scene->ShowNoticeMessagebox(widgets::LocalText::GetText("eDemand_NewUpdateNone"));
        return;
    }
    auto self = HandleAs<UIPanelOption>();
    scene->ShowTwoButtonMessagebox(
        widgets::LocalText::GetText("eDemand_NewUpdate"),
        [self] {
            if (UIPanelOption* s = self.Get()) s->OnNewUpdateConfirmed();
        },
        nullptr);
}

void UIPanelOption::OnNewUpdateConfirmed() {
    // The badge is hidden at once and the flag cleared with it, because the next Show would
    // otherwise bring the badge back.
    SetShown(m_noticLastVersion, false);
    Define::isNewBuildVersion = false;
    Define::ConnectReviewPage();
}

void UIPanelOption::onClickRecoverPurchase(engine::Node* sender) {
    if (!SignedIn()) {
        AskForSignIn();
        return;
    }
    PlaySound("Button00");
    // Hidden as soon as the player acts. The next Show counts the receipts again, so the badge
    // returns if some are still waiting.
    SetShown(m_noticRestorePurchase, false);
    RestorePendingPurchase();
}

// ---- sign-in and the server save ----

void UIPanelOption::AskForSignIn() {
    GameBasic* scene = Scene();
    if (!scene) return;
    auto self = HandleAs<UIPanelOption>();
    scene->ShowTwoButtonMessagebox(
        widgets::LocalText::GetText("eErrorCode_NeedLogin"),
        [self] {
            if (UIPanelOption* s = self.Get()) s->OnNeedLoginConfirmed();
        },
        nullptr);
}

void UIPanelOption::OnNeedLoginConfirmed() {
    PlaySound("Button00");
    StartSignIn();
}

void UIPanelOption::onClickLogin(engine::Node* sender) {
    if (SignedIn()) return;
    StartSignIn();
}

void UIPanelOption::StartSignIn() {
    // Checked again because the message box's yes also leads here, and the player may have signed
    // in while the box was open.
    if (SignedIn()) return;
    // The busy test comes before the pause and the loading bar, so a refused attempt leaves
    // nothing to undo. Once they are set, Finishing ends both, whatever the result.
    if (ServerRequestClient::GetInstance().IsBusy()) {
        Notice(kNetworkBusyNotice);
        return;
    }
    PlaySound("Button00");
    Define::isPause = true;
    if (GameBasic* scene = Scene()) scene->ShowLoadingBar(true, 0);
    SaveDataManager::GetInstance().SignIn(
        Finishing(HandleAs<UIPanelOption>(), &UIPanelOption::OnSignInFinished));
}

void UIPanelOption::OnSignInFinished(bool success, const std::string& message) {
    if (!success) {
        Notice(message);
        return;
    }
    // A new player has no server save to fetch, so the screen is just redrawn as signed in and the
    // local progress stays.
    if (SaveDataManager::GetInstance().serverIsNewPlayer) {
        Notice(widgets::LocalText::GetText("eDemand_LoginComplete"));
        Show();
        return;
    }
    // The load runs on with the game paused again; its completion ends the pause.
    Define::isPause = true;
    ServerRequestClient::GetInstance().RequestDataLoad(
        Define::GetGameCenterIdnr(),
        Finishing(HandleAs<UIPanelOption>(), &UIPanelOption::OnDataLoadFinished));
}

void UIPanelOption::OnDataLoadFinished(bool success, int code, const std::string& reply) {
    if (!success) {
        ShowNetworkError(code);
        return;
    }
    const nlohmann::json answer = engine::ParseOutsideJson(reply);
    // The reply comes from outside, so its shape is checked before use: anything but an object is
    // shown as a network error and the local save stays.
    if (!answer.is_object()) {
        ShowNetworkError(0);
        return;
    }
    const auto data = answer.find("data");
    // A `data` field that is absent or not a string counts as empty. The whole apply step is then
    // skipped and the lobby reloads with the local save.
    const std::string packed = data != answer.end() && data->is_string() ? data->get<std::string>() : "";
    if (!packed.empty()) {
        std::string save;
        try {
            // Unpacking throws on a damaged save. Returning here happens before anything is
            // applied, so local progress is untouched.
            save = Define::RunUnZip(packed);
        } catch (const std::exception& e) {
            engine::LogWarning("options: the server save cannot be unpacked: {}", e.what());
            ShowNetworkError(0);
            return;
        }
        if (!save.empty() && SaveDataManager::GetInstance().ParseServerSave(save, true) != 1) {
            // Nothing was applied: the local save stays, and the lobby is not reloaded.
            ShowNetworkError(0);
            return;
        }
        // A stage chosen on this device may lie past the loaded progress: the lobby chooses again.
        PlayerValues::selectedStage.SetAt(0, 0);
        PlayerValues::selectedStage.SetAt(1, 0);
    }
    // The lobby is loaded afresh so that it starts from the save just applied.
    AutoFade::LoadLevel("GameLobby", 0.1f, 0.1f, kOpaqueBlack, false);
}

void UIPanelOption::onClickSaveData(engine::Node* sender) {
    if (!SignedIn()) {
        AskForSignIn();
        return;
    }
    if (ServerRequestClient::GetInstance().IsBusy()) {
        Notice(kNetworkBusyNotice);
        return;
    }
    PlaySound("Button00");
    GameBasic* scene = Scene();
    // The bar can be missing in two ways, with no scene or with a null result from ShowLoadingBar.
    // Either way the save itself goes ahead.
    if (UIPanelLoading* loading = scene ? scene->ShowLoadingBar(true, 0) : nullptr)
        loading->EnableSavingDataWindow();
    const std::string save = SaveDataManager::GetInstance().BuildSaveJson();
    if (save.size() <= kShortestSave) {
        // Nothing worth sending: the bar goes and the player is told, instead of waiting on no reply.
        HideLoadingBar();
        Notice(widgets::LocalText::GetText("eErrorCode_FailedDataSave"));
        return;
    }
    // Finishing hides the loading bar even if the player has left the screen before the reply.
    ServerRequestClient::GetInstance().RequestDataSave(
        Define::GetGameCenterIdnr(), save,
        Finishing(HandleAs<UIPanelOption>(), &UIPanelOption::OnDataSaveFinished));
}

void UIPanelOption::OnDataSaveFinished(bool success, int code, const std::string& reply) {
    // A successful save gives no message: the loading bar going away is the sign that it is done.
    if (!success) ShowNetworkError(code);
}

// ---- account removal ----

void UIPanelOption::onClickRemoveAccount(engine::Node* sender) {
    // Removal asks twice. A yes to this box sets m_removeSecondStep, OnFrame then opens the second
    // box, and a yes there either calls the back end or, for a guest, sets m_removeLocalOnly for
    // the next frame.
    PlaySound("Button00");
    GameBasic* scene = Scene();
    if (!scene) return;
    auto self = HandleAs<UIPanelOption>();
    scene->ShowTwoButtonMessagebox(
        widgets::LocalText::GetText("eDemand_RemoveAccount1"),
        [self] {
            if (UIPanelOption* s = self.Get()) s->OnRemoveConfirmedFirst();
        },
        nullptr);
}

void UIPanelOption::OnRemoveConfirmedFirst() {
    m_removeSecondStep = 1;
}

void UIPanelOption::OnRemoveConfirmedSecond() {
    if (!SignedIn()) {
        m_removeLocalOnly = 1;
        return;
    }
    if (GameBasic* scene = Scene()) scene->ShowLoadingBar(true, 0);
    auto self = HandleAs<UIPanelOption>();
    // The back end is asked first and local data is deleted only when it reports success, so a
    // failed request leaves both in place. Finishing is not used because no pause was set for this
    // request.
    ServerRequestClient::GetInstance().RequestRemoveAccount(
        Define::GetGameCenterIdnr(), [self](bool success, int code, const std::string& reply) {
            HideLoadingBar();
            if (UIPanelOption* s = self.Get()) s->OnRemoveAccountFinished(success, code, reply);
        });
}

void UIPanelOption::OnRemoveAccountFinished(bool success, int code, const std::string& reply) {
    HideLoadingBar();
    if (!success) {
        ShowNetworkError(code);
        return;
    }
    // The pause is set and the app marked not ready before the data goes, and neither is undone
    // here, since the app is meant to quit next.
    Define::isPause = true;
    Define::isAppReady = false;
    // Removes s00.txt, s01.txt and s02.txt. The error_code form does not throw on a failure, and a
    // file that does not exist is no error, so the loop goes through all three.
    for (int i = 0; i < 3; ++i) {
        std::error_code ec;
        std::filesystem::remove(fmt::format("{}/s0{}.txt", Define::dataPath(), i), ec);
    }
    // This empties the whole store, the consent answer under "GDPREnable" included. Save follows
    // so that the deletion outlasts the quit.
    engine::StoredSettings::Global().DeleteAll();
    engine::StoredSettings::Global().Save();
    // Values already in memory are not reset here, so the flow ends in a box that quits the app
    // and does not return to the lobby.
    if (GameBasic* scene = Scene())
        scene->ShowMessageboxWithAppQuit(widgets::LocalText::GetText("eDemand_RemoveAccount3"));
}
