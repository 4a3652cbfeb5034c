/*
 * Keeps channels, the permission answer and scheduled notifications in memory. A channel has to be
 * registered before a notification that names it can be scheduled. Scheduling is refused after a
 * denial but goes ahead while the question is unasked or pending. Only the permission answer goes
 * through the event queue, so it arrives from Update(); the other calls take effect at once.
 */
#include "platform/services/Notifications.h"

#include <algorithm>
#include <limits>

#include "platform/engine/Log.h"

namespace services {

bool LocalNotifications::RegisterChannel(const NotificationChannel& channel) {
    if (channel.id.empty()) {
        engine::LogWarning("notifications: a channel needs an id");
        return false;
    }
    auto it = std::find_if(channels_.begin(), channels_.end(),
                           [&](const NotificationChannel& c) { return c.id == channel.id; });
    if (it != channels_.end()) {
        *it = channel;  // registering again updates it, as the real service does
    } else {
        channels_.push_back(channel);
    }
    return true;
}

void LocalNotifications::RequestPermission() {
    if (permission_ == NotificationPermission::Pending) return;
    if (permission_ == NotificationPermission::Granted || permission_ == NotificationPermission::Denied)
        return;  // asked once per installation; the answer stands
    permission_ = NotificationPermission::Pending;
    // The delay is fixed here, but the answer is read when the event runs, so a change made
    // through Options() in the meantime still counts.
    queue_.Post(options_.answerSeconds, [this] {
        // An answer of Pending models a player who never answers.
        permission_ = options_.answer == NotificationPermission::NotRequested
                          ? NotificationPermission::Granted
                          : options_.answer;
    });
}

int LocalNotifications::Schedule(const Notification& notification) {
    if (std::none_of(channels_.begin(), channels_.end(),
                     [&](const NotificationChannel& c) { return c.id == notification.channelId; })) {
        engine::LogWarning("notifications: unknown channel '{}', not scheduled", notification.channelId);
        return 0;
    }
    if (permission_ == NotificationPermission::Denied) {
        engine::LogInfo("notifications: permission denied, not scheduled");
        return 0;
    }
    Notification n = notification;
    if (n.id <= 0) n.id = nextId_++;
    // Moves the counter past an id the caller chose: with nextId_ at 1, scheduling id 7 makes the
    // next picked id 8. The largest int is left out because adding 1 to it would overflow.
    if (n.id < std::numeric_limits<int>::max()) nextId_ = std::max(nextId_, n.id + 1);
    // The same id replaces the earlier notification.
    Cancel(n.id);
    scheduled_.push_back(std::move(n));
    return scheduled_.back().id;
}

void LocalNotifications::Cancel(int id) {
    std::erase_if(scheduled_, [id](const Notification& n) { return n.id == id; });
}

}  // namespace services
