/*
 * Follows the local notification service through asking for permission, registering a channel, and
 * scheduling and cancelling notices. Permission changes only as Update passes time, while
 * scheduling answers at once with an id, or with 0 for a refusal. The two builders share one
 * channel id, since a notice is accepted only on a registered channel.
 */
#include "platform/services/Notifications.h"

#include <gtest/gtest.h>

namespace services {
namespace {

NotificationChannel GameChannel() {
    NotificationChannel c;
    // Must equal the channelId set in StaminaNotice, or every notice built there would be refused.
    c.id = "my_channel_id";
    c.name = "Default Channel";
    c.description = "Generic notifications";
    c.importance = 4;
    c.enableLights = true;
    c.canShowBadge = false;
    c.enableVibration = false;
    return c;
}

Notification StaminaNotice(int delaySeconds) {
    Notification n;
    n.title = "Title";
    n.text = "Stamina is full";
    n.smallIcon = "icon_0";
    n.largeIcon = "icon_1";
    // The fire time is a point on the wall clock, not a delay, so it is fixed when the notice is
    // built. The id is left at its default, which lets the service choose one.
    n.fireTime = WallClock::now() + std::chrono::seconds(delaySeconds);
    n.channelId = "my_channel_id";
    return n;
}

TEST(LocalNotifications, PermissionIsPendingUntilThePlayerAnswers) {
    struct Case {
        // What the simulated player will answer; expected is the permission after the two-second
        // wait.
        NotificationPermission answer;
        NotificationPermission expected;
    };
    const Case cases[] = {
        {NotificationPermission::Granted, NotificationPermission::Granted},
        {NotificationPermission::Denied, NotificationPermission::Denied},
        {NotificationPermission::Pending, NotificationPermission::Pending},  // never answers
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        LocalNotifications notes({c.answer, 2.0});
        EXPECT_EQ(notes.Permission(), NotificationPermission::NotRequested);
        notes.RequestPermission();
        EXPECT_EQ(notes.Permission(), NotificationPermission::Pending);
        // 1.9 of 2.0 seconds leave the question open; the 0.1 below reaches the answer.
        notes.Update(1.9);
        EXPECT_EQ(notes.Permission(), NotificationPermission::Pending);
        notes.Update(0.1);
        EXPECT_EQ(notes.Permission(), c.expected);

        // A denied permission means nothing will be shown, so nothing is kept.
        ASSERT_TRUE(notes.RegisterChannel(GameChannel()));
        const int id = notes.Schedule(StaminaNotice(440));
        // Only Denied refuses a notice. With the answer still pending, scheduling works and the
        // notice is kept.
        EXPECT_EQ(id != 0, c.expected != NotificationPermission::Denied);
        EXPECT_EQ(notes.Scheduled().size(), id != 0 ? 1u : 0u);
    }
}

TEST(LocalNotifications, ScheduledNoticesAreListedAndCancelled) {
    LocalNotifications notes;
    // RequestPermission is not called in this test, and notices are accepted all the same.
    ASSERT_TRUE(notes.RegisterChannel(GameChannel()));
    notes.SetShowInForeground(true);
    EXPECT_TRUE(notes.ShowInForeground());

    EXPECT_EQ(notes.Schedule([] {
        Notification n = StaminaNotice(10);
        n.channelId = "unknown";
        return n;
    }()),
              0)
        << "a notice on a channel never registered is refused";

    // Taken before scheduling, so the measured delay can't fall below 440 seconds. The cast drops
    // fractions, 440.3 becoming 440, and the tolerance leaves a second for a slow run.
    const auto before = WallClock::now();
    const int a = notes.Schedule(StaminaNotice(440));
    const int b = notes.Schedule(StaminaNotice(2600));
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    EXPECT_NE(a, b);
    ASSERT_EQ(notes.Scheduled().size(), 2u);
    // Refers into the service's own list, so it is read before the next Schedule or Cancel changes
    // that list.
    const Notification& first = notes.Scheduled()[0];
    EXPECT_EQ(first.smallIcon, "icon_0");
    EXPECT_EQ(first.largeIcon, "icon_1");
    EXPECT_EQ(first.channelId, "my_channel_id");
    const auto delay = std::chrono::duration_cast<std::chrono::seconds>(first.fireTime - before).count();
    EXPECT_NEAR(static_cast<double>(delay), 440.0, 1.0);

    // Scheduling under an id already in use replaces that notice.
    Notification again = StaminaNotice(500);
    // A notice that carries an id asks for that one, and the count below stays at two.
    again.id = a;
    EXPECT_EQ(notes.Schedule(again), a);
    EXPECT_EQ(notes.Scheduled().size(), 2u);

    notes.Cancel(a);
    ASSERT_EQ(notes.Scheduled().size(), 1u);
    EXPECT_EQ(notes.Scheduled()[0].id, b);
    notes.Cancel(12345);  // unknown ids are no error
    notes.CancelAll();
    EXPECT_TRUE(notes.Scheduled().empty());
    EXPECT_EQ(notes.Channels().size(), 1u) << "cancelling keeps the channel";
}

}  // namespace
}  // namespace services
