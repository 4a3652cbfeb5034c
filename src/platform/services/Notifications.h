#pragma once
// The local notification service: channels, the permission question, scheduling and cancelling.
#include <chrono>
#include <string>
#include <vector>

#include "platform/services/Delivery.h"

namespace services {

using WallClock = std::chrono::system_clock;

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;  // the service's scale: 4 is high
    bool enableLights = false;
    bool canBypassDnd = false;
    bool canShowBadge = true;
    bool enableVibration = true;
    std::string group;
    int lockScreenVisibility = 0;  // 0: the service's default
};

struct Notification {
    int id = 0;  // 0: the service picks one
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    WallClock::time_point fireTime;
    std::string channelId;
};

enum class NotificationPermission { NotRequested, Pending, Granted, Denied };

class INotifications {
  public:
    virtual ~INotifications() = default;

    virtual bool RegisterChannel(const NotificationChannel& channel) = 0;
    // Starts the question; Permission() is Pending until the answer is in.
    virtual void RequestPermission() = 0;
    virtual NotificationPermission Permission() const = 0;
    virtual void SetShowInForeground(bool show) = 0;
    // The id of the scheduled notification; 0 when the service refused it.
    virtual int Schedule(const Notification& notification) = 0;
    virtual void Cancel(int id) = 0;
    virtual void CancelAll() = 0;
    virtual void Update(double realSeconds) = 0;
};

struct LocalNotificationsOptions {
    NotificationPermission answer = NotificationPermission::Granted;
    double answerSeconds = 0.0;  // the time the player takes to answer; 0: at the next Update
};

// Notifications kept in a list: nothing is shown, tests read what would be.
class LocalNotifications final : public INotifications {
  public:
    explicit LocalNotifications(LocalNotificationsOptions options = {}) : options_(options) {}

    bool RegisterChannel(const NotificationChannel& channel) override;
    void RequestPermission() override;
    NotificationPermission Permission() const override { return permission_; }
    void SetShowInForeground(bool show) override { showInForeground_ = show; }
    int Schedule(const Notification& notification) override;
    void Cancel(int id) override;
    void CancelAll() override { scheduled_.clear(); }
    void Update(double realSeconds) override { queue_.Advance(realSeconds); }

    LocalNotificationsOptions& Options() { return options_; }
    const std::vector<NotificationChannel>& Channels() const { return channels_; }
    const std::vector<Notification>& Scheduled() const { return scheduled_; }
    bool ShowInForeground() const { return showInForeground_; }

  private:
    LocalNotificationsOptions options_;
    EventQueue queue_;
    NotificationPermission permission_ = NotificationPermission::NotRequested;
    bool showInForeground_ = false;
    std::vector<NotificationChannel> channels_;
    std::vector<Notification> scheduled_;
    int nextId_ = 1;
};

}  // namespace services
