#pragma once
// The game's one local notification: while the game is in the background it tells the player when the
// stamina bar will be full again. Going to the background schedules a fresh notice, coming back
// cancels it; with the notification option off nothing is scheduled (and nothing cancelled).
//
// A single persistent object made by the start-up scene from "Prefabs/00 Gen/LocalPushManager". The
// quit question reaches applicationPause(true) through GameBasic's pause hooks. Errors of the
// notification service are swallowed. Main thread only.
#include <cstdint>
#include <optional>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/widgets/Handlers.h"

enum class PushKind { StaminaFull = 0 };

class LocalPushManager : public engine::Component {
    TZ_COMPONENT(LocalPushManager)
  public:
    static constexpr const char* kChannelId = "my_channel_id";

    LocalPushManager() = default;
    LocalPushManager(const LocalPushManager& o) : Component(o) {}
    ~LocalPushManager() override;

    // The live manager, or null (no creation on access).
    static LocalPushManager* Instance() { return s_instance; }

    void AddPush(PushKind kind);
    void ClearPush();
    // True schedules the notice (AddPush), false cancels the pending ones.
    void applicationPause(bool paused);

    // Seconds until the stamina is full, counted from now; nullopt when it is full already. May be 0 or
    // less when the next point is overdue (then nothing is scheduled).
    static std::optional<int64_t> StaminaFullDelay();

  protected:
    void OnCreate() override;
    void OnStart() override;
    void OnAppPause(bool paused) override;
    void OnDestroy() override;

  private:
    engine::Routine PermissionRoutine();
    void ScheduleNotice(int64_t delaySeconds, const std::string& text);

    static inline LocalPushManager* s_instance = nullptr;
    widgets::ListenerId m_pauseHook = 0;
};
