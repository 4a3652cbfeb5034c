#pragma once
// The controller of the start-up scene: the title with its version, the local save, the consent question
// of a first run, the persistent service objects, the choice of how to sign in (guest, the platform game
// account, the iOS account) or the repeat of the stored one, the progress bar that fills while the
// sign-in runs, the server save for a device without progress of its own, and the change to "GameLobby".
//
// The bar does not measure work: the start-up goes on once the bar is full AND a sign-in has finished.
// It finishes once: a save-data reply hides the bar, so the finishing step never runs a second time and
// never asks for the save twice. Every reply is bound to this controller's life, so a reply arriving
// after the scene changed is dropped.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"
#include "frame/GameBasic.h"

namespace widgets {
class Label;
class Sprite;
}  // namespace widgets

class GameLogo : public GameBasic {
    TZ_COMPONENT(GameLogo)
  public:
    static constexpr float kBarFillPerSecond = 0.33f;
    // A consent request that has not answered by then counts as failed (the start-up never hangs on it).
    static constexpr float kConsentTimeoutSeconds = 10;

    // ---- scene data ----
    engine::Node* m_btnLoginWithGuest = nullptr;
    engine::Node* m_btnLoginWithGoogle = nullptr;
    engine::Node* m_btnLoginWithApple = nullptr;
    widgets::Sprite* m_progressLoading = nullptr;  // filled 0..1
    widgets::Label* m_strProgress = nullptr;
    widgets::Label* m_strVersion = nullptr;

    // ---- state ----
    bool m_isBusy = false;
    bool m_forceConsent = false;  // nothing sets it
    engine::Handle<UIPanelBasic> m_consentScreen;
    // 0 no sign-in finished, 1 guest ready, 2 game account ready.
    int m_signInState = 0;

    GameLogo() = default;
    GameLogo(const GameLogo& o) = default;

    // The current scene controller when it is the start-up scene; null otherwise (another kind is logged).
    static GameLogo* get();

    void InitializeGame();
    void OnEverySecond() override;

    void OnClickGuest(engine::Node* sender);
    void OnClickGameAccount(engine::Node* sender);
    void OnClickAppleAccount(engine::Node* sender);
    void OnConsentReply(bool success, const std::string& text);
    void OnGuestTimeReply(bool success, int code, const std::string& text);
    void OnGameAccountSignIn(bool success, const std::string& message);
    void OnDataLoadReply(bool success, int code, const std::string& text);

    // This device has no progress of its own: no gold, no gems, still at stage 1.
    static bool IsLocalDataFresh();
    bool IsProgressShown() const;
    float Progress() const;
    // Whether the save-data request has been sent.
    bool DataLoadRequested() const { return m_dataLoadRequested; }

  protected:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnFrame() override;
    void OnDestroy() override;
    void OnCloned(const engine::CloneMap& map) override;

  private:
    void RequestConsent();
    void FinishStartUp();
    void RequestDataLoad();
    void ChangeToLobby();
    void ShowButtons(bool guest, bool gameAccount, bool iosAccount);
    void ShowProgress(bool shown);
    // The server save replaces the local one only for a signed-in account whose device has nothing yet.
    static bool NeedsServerSave();
    engine::Routine ConsentTimeout();

    engine::RoutineHandle m_consentRequest;
    engine::RoutineHandle m_consentTimeout;
    bool m_consentAnswered = false;
    bool m_dataLoadRequested = false;
    bool m_finished = false;
};
