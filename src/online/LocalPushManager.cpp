/*
 * Keeps the pending stamina notice in step with the game's pause state. The engine's OnAppPause
 * and GameBasic's pause hooks both lead to AddPush or ClearPush, and AddPush cancels before it
 * schedules, so being paused by both routes does not pile up notices. StaminaFullDelay works out
 * the time and ScheduleNotice hands it to the service on the channel that OnStart registers.
 * Exceptions from registering, asking, cancelling or scheduling end as log lines.
 */
#include "online/LocalPushManager.h"

#include <chrono>
#include <exception>
#include <string>

#include "core/define/GameDefine.h"
#include "core/player/PlayerCounters.h"
#include "core/tables/StaticTables.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Settings.h"
#include "platform/engine/World.h"
#include "platform/services/Services.h"
#include "platform/widgets/LocalText.h"
#include "frame/GameBasic.h"

namespace {

services::INotifications& Service() {
    return services::Get().Notifications();
}

}  // namespace

LocalPushManager::~LocalPushManager() {
    if (s_instance == this) s_instance = nullptr;
}

void LocalPushManager::OnCreate() {
    // The first manager keeps the slot; a later one still adds its own pause hook but is not
    // returned by Instance().
    if (!s_instance) s_instance = this;
    // Only a root node is kept; under a parent, the manager shares that parent's lifetime.
    if (!GetNode()->Parent()) GetWorld().KeepAcrossScenes(GetNode());
    // The hook holds a handle instead of a plain pointer, so a call that arrives after the manager
    // is gone finds null and does nothing.
    engine::Handle<LocalPushManager> self = HandleAs<LocalPushManager>();
    m_pauseHook = GameBasic::onApplicationPauseHooks.Add([self](bool paused) {
        if (LocalPushManager* manager = self.Get()) manager->applicationPause(paused);
    });
}

void LocalPushManager::OnDestroy() {
    GameBasic::onApplicationPauseHooks.Remove(m_pauseHook);
    m_pauseHook = 0;
    if (s_instance == this) s_instance = nullptr;
}

void LocalPushManager::OnStart() {
    StartRoutine(PermissionRoutine());
    services::NotificationChannel channel;
    channel.id = kChannelId;
    channel.name = "Default Channel";
    channel.description = "Generic notifications";
    channel.importance = 4;
    channel.enableLights = true;
    channel.canBypassDnd = false;
    channel.canShowBadge = false;
    channel.enableVibration = false;
    channel.group.clear();
    channel.lockScreenVisibility = 0;
    try {
        Service().RegisterChannel(channel);
    } catch (const std::exception& e) {
        engine::LogWarning("notifications: the channel was not registered: {}", e.what());
    }
}

// Polls once a frame until the player has answered, then cancels notices left from an earlier run,
// whatever the answer was. If the request itself throws, the routine ends without that cancel.
engine::Routine LocalPushManager::PermissionRoutine() {
    try {
        Service().RequestPermission();
    } catch (const std::exception& e) {
        engine::LogWarning("notifications: no permission asked: {}", e.what());
        co_return;
    }
    while (Service().Permission() == services::NotificationPermission::Pending) co_await engine::NextFrame{};
    ClearPush();
}

// The running point needs the rest of its period and each further point a whole one. At 7 of 10
// with a period of 300 and 100 seconds elapsed: 300 - 100 = 200 for the eighth, plus 2 * 300 for
// the last two, gives 800.
std::optional<int64_t> LocalPushManager::StaminaFullDelay() {
    const int64_t current = PlayerCounters::GetStamina();
    const int64_t maximum = StaticTables::MaxStamina.GetValue();
    const int64_t period = StaticTables::StaminaRegenSeconds.GetValue();
    if (current >= maximum) return std::nullopt;
    // No refill running yet means the next point starts counting now.
    const int64_t since = PlayerCounters::staminaRegenStart;
    const int64_t elapsed = since == 0 ? 0 : GameDefine::Define::GetDeltaTimeOfCurrentTime(since);
    int64_t delay = period - elapsed;
    const int64_t missing = maximum - current - 1;
    if (missing >= 1) delay += missing * period;
    return delay;
}

void LocalPushManager::AddPush(PushKind kind) {
    if (GameDefine::Define::enablealarm == 0) return;
    ClearPush();
    if (kind != PushKind::StaminaFull) return;
    // With full stamina there is no delay, so the old notice stays cancelled and no new one
    // follows.
    if (auto delay = StaminaFullDelay()) ScheduleNotice(*delay, widgets::LocalText::GetText("Text038"));
}

void LocalPushManager::ClearPush() {
    try {
        Service().CancelAll();
    } catch (const std::exception& e) {
        engine::LogWarning("notifications: not cancelled: {}", e.what());
    }
}

void LocalPushManager::ScheduleNotice(int64_t delaySeconds, const std::string& text) {
    // An overdue point can make the delay zero or negative, which would put the fire time in the
    // past.
    if (delaySeconds <= 0) return;
    services::Notification notice;
    notice.title = widgets::LocalText::GetText("Title");
    notice.text = text;
    notice.smallIcon = "icon_0";
    notice.largeIcon = "icon_1";
    notice.fireTime = engine::Clock().UtcNow() + std::chrono::seconds(delaySeconds);
    notice.channelId = kChannelId;
    try {
        Service().SetShowInForeground(true);
        if (Service().Schedule(notice) == 0) engine::LogInfo("notifications: the service refused the notice");
    } catch (const std::exception& e) {
        engine::LogWarning("notifications: not scheduled: {}", e.what());
    }
}

void LocalPushManager::applicationPause(bool paused) {
    if (paused)
        AddPush(PushKind::StaminaFull);
    else
        ClearPush();
}

void LocalPushManager::OnAppPause(bool paused) {
    if (paused) {
        AddPush(PushKind::StaminaFull);
        // Stored settings are written now because a mobile system may end a background process
        // without further notice. The hook route through applicationPause does not save.
        engine::StoredSettings::Global().Save();
    } else {
        ClearPush();
    }
}
