#pragma once
// The lobby's settings screen: the account line and build version, the music and effect volumes
// (applied and stored once the finger is lifted), the power-saving and notification switches, and the
// account actions: sign in (then the server save replaces the local one and the lobby reloads), cloud
// save, account removal after two confirmations, purchase restore, version check, support mail, store
// page, the consent screen again, the mailbox and the language choice.
//
// A sign-in, load or save started here ends on every outcome: each completion clears the pause and
// hides the loading bar, even when the screen is gone by then. Account removal deletes local data
// only once the back end confirmed it (a guest's data lives only on the device).
#include <string>

#include "frame/UIPanelBasic.h"

namespace widgets {
class Label;
class Slider;
class Sprite;
}  // namespace widgets

class UIPanelOption : public UIPanelBasic {
    TZ_COMPONENT(UIPanelOption)
  public:
    static constexpr float kRefreshSeconds = 0.5f;
    // A save text this short holds no game: it is not sent.
    static constexpr size_t kShortestSave = 10;

    // ---- screen data ----
    engine::Node* m_btnMailbox = nullptr;
    engine::Node* m_btnLogin = nullptr;
    engine::Node* m_btnContactUs = nullptr;
    engine::Node* m_btnPowerSave = nullptr;
    engine::Node* m_btnAlarm = nullptr;
    engine::Node* m_btnLanguage = nullptr;
    engine::Node* m_btnReview = nullptr;
    engine::Node* m_btnRecoverPurchase = nullptr;
    engine::Node* m_btnLastVersion = nullptr;
    engine::Node* m_btnSaveData = nullptr;
    engine::Node* m_btnRemoveAccount = nullptr;
    engine::Node* m_btnGDPRShow = nullptr;
    widgets::Slider* m_sliderBGM = nullptr;
    widgets::Slider* m_sliderSFX = nullptr;
    widgets::Label* m_strIdnr = nullptr;
    widgets::Label* m_strVersion = nullptr;
    widgets::Sprite* m_loginIcon = nullptr;
    engine::Node* m_obPowerSaveChecker = nullptr;
    engine::Node* m_obAlarmChecker = nullptr;
    engine::Node* m_noticLogin = nullptr;
    engine::Node* m_noticLastVersion = nullptr;
    engine::Node* m_noticRestorePurchase = nullptr;
    engine::Node* m_noticMailbox = nullptr;

    // ---- state ----
    int m_volumeChangeKind = 0;  // 0 none, 1 music, 2 effects: changed and not yet applied
    bool m_touchHeld = false;
    int m_removeSecondStep = 0;
    int m_removeLocalOnly = 0;

    UIPanelOption() = default;
    UIPanelOption(const UIPanelOption& o) = default;

    void Show() override;
    void UpdateWindow() override;
    void RepaintWindow() override {}
    void OnProgressBGM();
    void OnProgressSound();
    void ApplyVolumeChange();

    void onClickMailbox(engine::Node* sender);
    void onClickLanguage(engine::Node* sender);
    void onClickLogin(engine::Node* sender);
    void onClickSaveData(engine::Node* sender);
    void onClickRemoveAccount(engine::Node* sender);
    void onClickRecoverPurchase(engine::Node* sender);
    void onClickLastVersion(engine::Node* sender);
    void onClickGDPRShow(engine::Node* sender);
    void onClickPowerSave(engine::Node* sender);
    void onClickAlarm(engine::Node* sender);
    void onClickReview(engine::Node* sender);
    void onClickContactUs(engine::Node* sender);

    void OnSignInFinished(bool success, const std::string& message);
    void OnDataLoadFinished(bool success, int code, const std::string& reply);
    void OnDataSaveFinished(bool success, int code, const std::string& reply);
    void OnRemoveAccountFinished(bool success, int code, const std::string& reply);
    void OnRemoveConfirmedFirst();
    void OnRemoveConfirmedSecond();
    void OnNeedLoginConfirmed();
    void OnNewUpdateConfirmed();

  protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;
    void OnCloned(const engine::CloneMap& map) override;

  private:
    void StartSignIn();
    void AskForSignIn();
};
