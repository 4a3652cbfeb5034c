// The full-stamina notice scheduled on the way to the background, and the start-up holders.
#include <chrono>
#include <optional>

#include "OnlineFixture.h"
#include "online/LocalPushManager.h"
#include "online/PlatformServices.h"
#include "platform/widgets/LocalText.h"

namespace tz::test {
namespace {

using PC = PlayerCounters;

// Runs the manager from its prefab on top of the online fixture, so pause messages reach it
// through the world as they do in the game. The fixture resets the statics around each test, which
// lets a test change the stamina or the alarm setting without restoring it.
class LocalPushManagerTest : public OnlineFixture {
  protected:
    void SetUp() override {
        OnlineFixture::SetUp();
        World().Instantiate("Prefabs/00 Gen/LocalPushManager");
        Step(3);  // start: channel registered, permission asked and answered
        ASSERT_NE(LocalPushManager::Instance(), nullptr);
    }
    // The cast to a reference throws if the installed service is not the local one, so a wrong
    // set-up cannot pass unnoticed.
    services::LocalNotifications& Notices() {
        return dynamic_cast<services::LocalNotifications&>(services::Get().Notifications());
    }
    // The last refill step `seconds` ago, packed.
    int64_t SecondsAgo(int seconds) {
        // Counts back from the fixture's fake clock, the same clock the expected fire times are
        // measured against.
        return GameDefine::Moment{engine::ToTicks(clock_.UtcNow() - std::chrono::seconds(seconds)),
                                  GameDefine::DateTimeKind::Utc}
            .ToBinary();
    }
};

// Checks the delay worked out on pause: 540 seconds for each stamina point missing from 25, less
// the time already spent on the running refill.
TEST_F(LocalPushManagerTest, FullStaminaDelayTable) {
    ASSERT_EQ(Notices().Channels().size(), 1u);
    EXPECT_EQ(Notices().Channels()[0].id, "my_channel_id");
    EXPECT_EQ(Notices().Channels()[0].importance, 4);

    struct Case {
        int stamina;
        std::optional<int> secondsSinceRefill;  // none: no refill running yet
        std::optional<int> delay;               // none: nothing scheduled
    };
    // With 20 stamina and 100 seconds gone, 5 * 540 - 100 = 2600. With 23 and 600 seconds, 2 * 540
    // - 600 = 480, so more than one step may have passed. At 24 and exactly 540 seconds nothing is
    // left to wait for, and no notice is made.
    const Case cases[] = {
        {24, 100, 440},          {20, 100, 2600}, {25, 100, std::nullopt}, {30, 0, std::nullopt},
        {24, 600, std::nullopt},  // the point is overdue: nothing to announce
        {24, 540, std::nullopt}, {23, 600, 480},  {0, 0, 13500},           {24, std::nullopt, 540},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.stamina << " stamina, " << c.secondsSinceRefill.value_or(-1) << " s");
        PC::SetStamina(c.stamina);
        // A start of 0 stands for no running refill; 24 stamina then waits the full 540 seconds.
        PC::staminaRegenStart = c.secondsSinceRefill ? SecondsAgo(*c.secondsSinceRefill) : 0;
        World().SendAppPause(true);
        if (c.delay) {
            ASSERT_EQ(Notices().Scheduled().size(), 1u);
            const auto& notice = Notices().Scheduled()[0];
            EXPECT_EQ(
                std::chrono::duration_cast<std::chrono::seconds>(notice.fireTime - clock_.UtcNow()).count(),
                *c.delay);
            EXPECT_EQ(notice.channelId, "my_channel_id");
            EXPECT_EQ(notice.text, widgets::LocalText::GetText("Text038"));
            EXPECT_EQ(notice.title, widgets::LocalText::GetText("Title"));
            EXPECT_EQ(notice.smallIcon, "icon_0");
            EXPECT_EQ(notice.largeIcon, "icon_1");
        } else {
            EXPECT_TRUE(Notices().Scheduled().empty());
        }
        // Coming back must clear the notice, or the next row would count the one left by this row.
        World().SendAppPause(false);  // back in the foreground: nothing stays pending
        EXPECT_TRUE(Notices().Scheduled().empty());
    }
}

// Switching the alarm off stops new notices but does not cancel one that is already pending.
TEST_F(LocalPushManagerTest, AlarmOffSchedulesNothingAndLeavesPendingNotices) {
    PC::SetStamina(24);
    PC::staminaRegenStart = SecondsAgo(100);
    GameBasic::onApplicationPauseHooks.Invoke(true);  // the quit question's OK
    ASSERT_EQ(Notices().Scheduled().size(), 1u);
    const auto fireTime = Notices().Scheduled()[0].fireTime;

    GameDefine::Define::enablealarm = 0;
    // If the notice were wrongly rescheduled, 10 stamina would give 15 * 540 - 100 = 8000 seconds
    // instead of the 440 from before, so the unchanged fire time proves that it was left alone.
    PC::SetStamina(10);
    LocalPushManager::Instance()->applicationPause(true);
    ASSERT_EQ(Notices().Scheduled().size(), 1u);
    EXPECT_EQ(Notices().Scheduled()[0].fireTime, fireTime);

    // Removes the old notice so that the last check sees just what the pause through the world
    // adds.
    Notices().CancelAll();
    World().SendAppPause(true);
    EXPECT_TRUE(Notices().Scheduled().empty());
}

TEST_F(LocalPushManagerTest, StartUpHoldersComeAndGoWithTheirObjects) {
    engine::Node* services = World().Instantiate("Prefabs/00 Gen/InitializePlatformServices");
    engine::Node* apple = World().Instantiate("Prefabs/00 Gen/AppleLoginManager");
    World().Instantiate("Prefabs/00 Gen/QvGameManager");
    Step(3);
    ASSERT_NE(InitializePlatformServices::Instance(), nullptr);
    EXPECT_TRUE(OnlineLink::Get().ServiceInitializerExists());
    EXPECT_TRUE(OnlineLink::Get().LocalPushManagerExists());
    auto& online = dynamic_cast<services::LocalOnlineServices&>(services::Get().OnlineServices());
    EXPECT_EQ(online.Environment(), "production");
    EXPECT_EQ(online.State(), services::IOnlineServices::Status::Initialised);
    ASSERT_NE(AppleLoginManager::Instance(), nullptr);
    EXPECT_TRUE(AppleLoginManager::Instance()->errorCode.empty());
    EXPECT_NE(QvGameManager::Instance(), nullptr);

    // Deactivating the node is enough to clear the Apple holder's instance, while the services
    // holder is destroyed. The step afterwards gives the world a frame to carry this out before
    // the checks.
    apple->SetActive(false);
    services->Destroy();
    Step(1);
    EXPECT_EQ(AppleLoginManager::Instance(), nullptr);
    EXPECT_EQ(InitializePlatformServices::Instance(), nullptr);
    EXPECT_FALSE(OnlineLink::Get().ServiceInitializerExists());
}

}  // namespace
}  // namespace tz::test
