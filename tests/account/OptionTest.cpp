// The options screen in the lobby against the local back end: the account line, cloud save and the
// sign-in that loads the server save, account removal after two confirmations, and the switches and
// volume sliders with what they store.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

#include "AccountFixture.h"
#include "core/player/PlayerValues.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Input.h"
#include "platform/widgets/HitBox.h"
#include "platform/widgets/LocalText.h"
#include "platform/widgets/ProgressBar.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/Widget.h"
#include "shop/PurchaseManager.h"
#include "account/UIPanelOption.h"

namespace tz::test {
namespace {

using Failure = testsupport::LocalBackend::Failure;
using GameDefine::Define;

// Helpers shared by the option tests: reaching the panel through the lobby button, turning a
// slider share into a touch position, and building a packed save for the local back end to hold.
class OptionTest : public AccountFixture {
  protected:
    // Needs the lobby to be open. Gives null when the tap fails or the panel is missing or hidden,
    // so callers assert on the pointer before they use it.
    UIPanelOption* OpenOptions() {
        if (!Tap(UIPanelMainFore::get()->m_btnOption)) return nullptr;
        auto* option = Screen<UIPanelOption>("PanelOption");
        return option && Shown(option->GetNode()) ? option : nullptr;
    }
    // A finger at a share (0 to 1) along a slider's bar.
    engine::Vec2 SliderPoint(const widgets::Slider& slider, float share) {
        // The share is measured on the bar in the node's own space, then taken through world space
        // to the screen, because touches are queued in screen points. A bar from x = -100 and 200
        // wide gives x = 54 for a share of 0.77, at half its height.
        const engine::Node& node = *slider.GetNode();
        const engine::Rect bar = node.GetComponent<widgets::Widget>()->LocalRect();
        const engine::Vec3 local{bar.x + bar.width * share, bar.y + bar.height / 2, 0};
        return widgets::FindUiCamera(node)->WorldToScreenPoint(node.TransformPoint(local)).xy();
    }
    // The save is built from the live counters, with the gold swapped in only while it is built.
    // Everything else in it is what the counters hold at the call, so a caller sets those first.
    static std::string ServerSaveWithGold(int64_t gold) {
        const int64_t kept = PlayerCounters::GetGold();
        PlayerCounters::SetGold(gold);
        const std::string save = SaveDataManager::GetInstance().BuildSaveJson();
        PlayerCounters::SetGold(kept);
        return Define::RunZip(save);
    }
};

TEST_F(OptionTest, CloudSaveSendsTheWholeSaveAndAGuestIsAskedToSignInFirst) {
    EnterLobby();
    UIPanelOption* option = OpenOptions();
    ASSERT_NE(option, nullptr);
    EXPECT_EQ(option->m_strIdnr->Text(), "GUEST");
    EXPECT_EQ(option->m_loginIcon->spriteName, "Option_Login0");
    EXPECT_TRUE(Shown(option->m_noticLogin));
    EXPECT_EQ(option->m_strVersion->Text(), "Ver 1.05");

    // Requests from entering the lobby are dropped here, and five frames pass after the tap, so a
    // save request sent late would still be seen by the check.
    Backend().ClearRequests();
    ASSERT_TRUE(Tap(option->m_btnSaveData));
    EXPECT_EQ(BoxText(), widgets::LocalText::GetText("eErrorCode_NeedLogin"));
    Step(5);
    EXPECT_FALSE(Backend().LastRequest("dataSave")) << "a guest sends nothing";
    Box()->OnOut(false);

    SignIn();
    option->Show();
    EXPECT_EQ(option->m_strIdnr->Text(), std::string("ID: ") + kPlayer);
    EXPECT_EQ(option->m_loginIcon->spriteName, "Option_Login1");
    Step(40);
    EXPECT_FALSE(Shown(option->m_noticLogin)) << "the marker follows within 0.5 s";

    // The gold is changed only in memory, so finding 4321 in the uploaded save shows that it was
    // built from the current counters.
    PlayerCounters::SetGold(4321);
    ASSERT_TRUE(Tap(option->m_btnSaveData));
    // The save as it stood when the request left; only the play time runs on meanwhile.
    auto withoutPlayTime = [](const std::string& text) {
        // Parsing without exceptions turns a broken save into a value that is not an object. It is
        // handed back as it is, and the comparison fails instead of the test throwing.
        nlohmann::json save = nlohmann::json::parse(text, nullptr, false);
        if (save.is_object() && save.contains("number")) save["number"].erase("C4");
        return save;
    };
    // Built before more frames are stepped, so nothing but the play time has had a chance to
    // differ from the save that was sent.
    const nlohmann::json built = withoutPlayTime(SaveDataManager::GetInstance().BuildSaveJson());
    // The back end holds the save before the client has dealt with the answer, so both are waited
    // for.
    ASSERT_TRUE(StepUntil([&] { return Backend().Save(kPlayer).has_value() && Idle(); }));
    EXPECT_EQ(withoutPlayTime(Define::RunUnZip(*Backend().Save(kPlayer))), built);
    EXPECT_EQ(built["number"]["A0"], 4321);
    Step(2);
    EXPECT_FALSE(LoadingShown());
    EXPECT_FALSE(Box());
}

// The sign-in from the options ends on every outcome and never leaves the game paused: a new account is
// greeted, an account with a server save gets it and the lobby reloads, a load that never answers times
// out and changes nothing.
TEST_F(OptionTest, SignInLoadsTheServerSaveOrEndsCleanly) {
    // What the back end holds and whether it answers, then what must follow. Only the row with a
    // save and an answer ends with 777 gold and a lobby reload; the other two keep the device's 0
    // gold and its progress of 6.
    struct Case {
        const char* name;
        bool serverSave;
        bool loadAnswers;
        int64_t gold;  // after the sign-in
        bool reloads;
    };
    // The new account has to come first: the save set for the player in the second row stays on
    // the back end, and the third row relies on one being there too. The check that no load was
    // sent also counts on no earlier row having sent one.
    for (const Case& c :
         {Case{"new account", false, true, 0, false}, Case{"server save", true, true, 777, true},
          Case{"load times out", true, false, 0, false}}) {
        SCOPED_TRACE(c.name);
        SaveDataManager::ResetInstance();
        Backend().ClearFailures();
        // Progress 1 goes in before the server save is built, since the save copies it. The device
        // moves on to 6 only afterwards, so the two can be told apart at the end.
        PlayerCounters::SetStageProgress(1);
        if (c.serverSave) Backend().SetSave(kPlayer, ServerSaveWithGold(777));
        if (!c.loadAnswers) Backend().FailFunction("dataLoad", Failure::NoAnswer);
        // Local gold starts at 0 in memory and in the settings, so 777 can only have come from the
        // server save.
        PlayerCounters::SetGold(0);
        SaveDataManager::GetInstance().SaveField("A0");
        // This device is further on than the server save, and has a stage of its own chosen.
        PlayerCounters::SetStageProgress(6);
        SaveDataManager::GetInstance().SaveField("D4");
        EnterLobby();
        // Stage 5 is within a progress of 6 but past the server save's 1, so in the second row the
        // final check holds only if the choice was brought down after the load.
        PlayerValues::selectedStage.SetAt(0, 5);
        UIPanelOption* option = OpenOptions();
        ASSERT_NE(option, nullptr);

        ASSERT_TRUE(Tap(option->m_btnLogin));
        EXPECT_TRUE(Define::isPause);
        bool reloaded = false;
        // The fade to the lobby passes, so it is looked for on every poll and remembered. Looking
        // once after the wait could miss it.
        ASSERT_TRUE(StepUntil([&] {
            reloaded = reloaded || (AutoFade::Fading() && AutoFade::Instance()->m_targetScene == "GameLobby");
            return !Define::isPause && Idle() && !LoadingShown();
        }));
        EXPECT_EQ(reloaded, c.reloads);
        EXPECT_EQ(PlayerCounters::GetGold(), c.gold);
        EXPECT_TRUE(SaveDataManager::GetInstance().IsLoggedIn());
        if (!c.serverSave) {
            EXPECT_EQ(BoxText(), widgets::LocalText::GetText("eDemand_LoginComplete"));
            EXPECT_FALSE(Backend().LastRequest("dataLoad"));
        }
        // Lets go of the load held in the third row. The progress is compared after this, so an
        // answer let out late must not replace the device's 6 either.
        Backend().ReleaseHeld();
        // The next row enters the lobby again, so a reload still fading is waited out first.
        ASSERT_TRUE(StepUntil([] { return !AutoFade::Fading(); }));
        // No stage past the progress stays chosen.
        EXPECT_LE(PlayerValues::selectedStage.GetAt(0), PlayerCounters::GetStageProgress());
        // The server's 1 replaces the device's 6 although it is lower: a loaded save wins over
        // local progress.
        EXPECT_EQ(PlayerCounters::GetStageProgress(), c.serverSave && c.loadAnswers ? 1 : 6);
    }
}

// The failing attempt runs first because the successful one wipes the data that both attempts
// check.
TEST_F(OptionTest, RemovalDeletesLocalDataOnlyOnceTheBackEndConfirms) {
    EnterLobby();
    SignIn();
    PlayerCounters::SetGold(99);
    SaveDataManager::GetInstance().SaveAllFields();
    // A file in the data folder, next to the stored settings, shows that removal clears both
    // places and that a failed request leaves both alone.
    const std::filesystem::path file = std::filesystem::path(Define::dataPath()) / "s00.txt";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "cached";
    UIPanelOption* option = OpenOptions();
    ASSERT_NE(option, nullptr);

    // Goes through both questions and waits for the request to end. The frames after each yes give
    // the next box time to open before its text is read.
    auto removeTwice = [&] {
        ASSERT_TRUE(Tap(option->m_btnRemoveAccount));
        EXPECT_EQ(BoxText(), widgets::LocalText::GetText("eDemand_RemoveAccount1"));
        ASSERT_TRUE(AnswerYes());
        Step(2);
        EXPECT_EQ(BoxText(), widgets::LocalText::GetText("eDemand_RemoveAccount2"));
        ASSERT_TRUE(AnswerYes());
        ASSERT_TRUE(StepUntil([&] { return Idle() && !LoadingShown(); }));
        Step(2);
    };

    Backend().FailFunction("removeAccount", Failure::Http500);
    removeTwice();
    EXPECT_TRUE(Settings().HasKey("A0")) << "a failure deletes nothing";
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_FALSE(Define::isPause);
    // A box left by the failure is closed, so that the next text read is the first removal
    // question.
    if (UIPanelMessagebox* box = Box()) box->OnOut(false);

    Backend().ClearFailures();
    Backend().ClearRequests();
    removeTwice();
    const auto sent = Backend().LastRequest("removeAccount");
    ASSERT_TRUE(sent && sent->decoded);
    EXPECT_EQ(nlohmann::json::parse(sent->json)["playerId"], kPlayer);
    EXPECT_FALSE(Settings().HasKey("A0"));
    // The music setting goes as well, so the wipe covers options and not just the saved counters.
    EXPECT_FALSE(Settings().HasKey("enablemusic"));
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(BoxText(), widgets::LocalText::GetText("eDemand_RemoveAccount3"));
    // Unlike the failed attempt, a finished removal leaves the game paused and marked not ready
    // behind its last message.
    EXPECT_TRUE(Define::isPause);
    EXPECT_FALSE(Define::isAppReady);
}

TEST_F(OptionTest, AGuestRemovalSendsNothingAndWipesTheDeviceAFrameLater) {
    EnterLobby();
    PlayerCounters::SetGold(5);
    SaveDataManager::GetInstance().SaveField("A0");
    UIPanelOption* option = OpenOptions();
    ASSERT_NE(option, nullptr);
    Backend().ClearRequests();
    ASSERT_TRUE(Tap(option->m_btnRemoveAccount));
    ASSERT_TRUE(AnswerYes());
    Step(2);
    UIPanelMessagebox* second = Box();
    ASSERT_NE(second, nullptr);
    // The handler is called directly so that no frame runs between the yes and the next check.
    // That shows the wipe waits for the following step.
    second->onClickOK(second->m_btnOK);
    EXPECT_TRUE(Settings().HasKey("A0")) << "not inside the box's yes";
    Step(1);
    EXPECT_FALSE(Settings().HasKey("A0"));
    EXPECT_EQ(BoxText(), widgets::LocalText::GetText("eDemand_RemoveAccount3"));
    // A few more frames give a stray request time to arrive before the count is read.
    Step(5);
    EXPECT_EQ(Backend().RequestCount(), 0u);
}

// A store order left unfinished by an earlier run is marked on the restore button; restoring sends it to
// the back end and the lobby hands the product out.
TEST_F(OptionTest, RestoreSendsTheUnfinishedStoreOrderAndHandsTheProductOut) {
    const std::string bundle = PurchaseTable::GetInstance().GetPurchaseInfo(8900).bundle;
    services::LocalStoreOptions store;
    store.folder = AccountTestFolder() / "store";
    // Orders from a former test run would otherwise be found in the folder and counted as
    // unfinished.
    std::filesystem::remove_all(store.folder);
    {
        // The earlier run: paid, never confirmed.
        services::LocalStore earlier(store);
        // Each store call is followed by an update that moves the store on before the next:
        // connect, fetch the products, then buy. The purchase gets up to ten updates of 0.1 to
        // become pending.
        bool pending = false;
        earlier.Subscribe({.onPurchasePending = [&](const services::Order&) { pending = true; }});
        earlier.Connect();
        earlier.Update(0.1);
        earlier.FetchProducts({{bundle}});
        earlier.Update(0.1);
        earlier.Purchase(bundle);
        for (int i = 0; i < 10 && !pending; ++i) earlier.Update(0.1);
        ASSERT_TRUE(pending);
    }
    // This second store opens the same folder after the first is gone, so the unfinished order
    // reaches it only through what was written there. It is set before the lobby opens, so the
    // lobby works with it.
    services::Get().SetStore(std::make_unique<services::LocalStore>(store));
    EnterLobby();
    SignIn();
    ASSERT_TRUE(StepUntil(
        [] { return InAppManager::instance && InAppManager::instance->GetQueryInventoryReceiptCount() > 0; },
        5));
    UIPanelOption* option = OpenOptions();
    ASSERT_NE(option, nullptr);
    EXPECT_TRUE(Shown(option->m_noticRestorePurchase));

    const int gems = PlayerCounters::GetGems();
    Backend().ClearRequests();
    ASSERT_TRUE(Tap(option->m_btnRecoverPurchase));
    // The mark goes with the tap itself, before the back end has answered.
    EXPECT_FALSE(Shown(option->m_noticRestorePurchase));
    // The product's 220 gems are waited for as an exact sum, so a wrong amount never meets the
    // condition.
    ASSERT_TRUE(StepUntil([&] { return PlayerCounters::GetGems() == gems + 220 && Idle(); }));
    const auto sent = Backend().LastRequest("purchaseProduct");
    ASSERT_TRUE(sent && sent->decoded);
    EXPECT_EQ(nlohmann::json::parse(sent->json)["productId"], bundle);
    auto& now = dynamic_cast<services::LocalStore&>(services::Get().Store());
    // Confirmation may come some frames after the gems, so it is polled for.
    EXPECT_TRUE(StepUntil([&] { return now.UnconfirmedOrders().empty(); }, 2)) << "confirmed once handed out";
}

TEST_F(OptionTest, SwitchesAndVolumesAreStoredAndAVolumeAppliesWhenTheFingerLifts) {
    EnterLobby();
    UIPanelOption* option = OpenOptions();
    ASSERT_NE(option, nullptr);
    EXPECT_FALSE(Shown(option->m_obPowerSaveChecker));
    EXPECT_TRUE(Shown(option->m_obAlarmChecker));
    EXPECT_FALSE(Shown(option->m_btnGDPRShow)) << "no consent answer stored";

    ASSERT_TRUE(Tap(option->m_btnPowerSave));
    // The fallback of -1 is a value no switch stores, so a missing key cannot pass for on or off.
    EXPECT_EQ(Settings().GetInt("enablePowerSaving", -1), 1);
    EXPECT_TRUE(Shown(option->m_obPowerSaveChecker));
    EXPECT_EQ(World().GetTime().targetFrameRate, 40);
    ASSERT_TRUE(Tap(option->m_btnAlarm));
    EXPECT_EQ(Settings().GetInt("enablealarm", -1), 0);
    EXPECT_FALSE(Shown(option->m_obAlarmChecker));

    AudioManager* audio = AudioManager::get();
    // The music has to be playing at the start, or the pause seen at the far left would prove
    // nothing about the slider.
    ASSERT_FALSE(audio->isBGAPause()) << "the lobby music plays";
    engine::Input& input = World().GetInput();
    struct Move {
        float share;
        int stored;
        bool musicPaused;
    };
    // 0.77 of the bar is step 7 (truncated); the far left pauses the music, moving up resumes it.
    for (const Move& m : {Move{0.77f, 7, false}, Move{0.0f, 0, true}, Move{0.35f, 3, false}}) {
        SCOPED_TRACE(m.share);
        const engine::Vec2 point = SliderPoint(*option->m_sliderBGM, m.share);
        // Taken before the touch, since each move starts from the volume the one before it left:
        // 0.7 after the first, then 0.
        const float volumeBefore = audio->volumeBGM();
        input.QueueTouch(0, point, engine::TouchPhase::Began);
        Step(3);
        // The step follows the finger at once, while the audible volume and the pause wait for the
        // finger to lift.
        EXPECT_EQ(Define::enablemusic, m.stored);
        EXPECT_EQ(audio->volumeBGM(), volumeBefore) << "nothing while the finger is down";
        input.QueueTouch(0, point, engine::TouchPhase::Ended);
        Step(3);
        // A step is a tenth of full volume: a share of 0.35 gives 3.5, cut to 3, so the volume is
        // 0.3 and 3 is stored.
        EXPECT_FLOAT_EQ(audio->volumeBGM(), m.stored / 10.0f);
        EXPECT_EQ(Settings().GetInt("enablemusic", -1), m.stored);
        EXPECT_EQ(audio->isBGAPause(), m.musicPaused);
    }
    // The effects slider cuts the same way: 0.95 gives step 9, not 10, and a volume of 0.9.
    const engine::Vec2 sfx = SliderPoint(*option->m_sliderSFX, 0.95f);
    input.QueueTouch(0, sfx, engine::TouchPhase::Began);
    Step(2);
    input.QueueTouch(0, sfx, engine::TouchPhase::Ended);
    Step(3);
    EXPECT_FLOAT_EQ(audio->volumeEffect(), 0.9f);
    EXPECT_EQ(Settings().GetInt("enablesound", -1), 9);
}

}  // namespace
}  // namespace tz::test
