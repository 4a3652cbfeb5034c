// The start-up flows of the game as the executable sets it up (configuration, settings folder, online
// layer, scenes), from the scene-change scene to the lobby or to where the start-up stops, against the
// local HTTPS back end or offline. The player taps the sign-in buttons through the real touch path.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/AutoPlayer.h"
#include "app/Game.h"
#include "core/define/GameDefine.h"
#include "core/player/PlayerCounters.h"
#include "core/player/PlayerValues.h"
#include "core/save/OnlineLink.h"
#include "core/save/SaveDataManager.h"
#include "core/tables/ArtifactTable.h"
#include "core/tables/DailyQuestTable.h"
#include "core/tables/MissionBook.h"
#include "core/tables/PotentialTable.h"
#include "core/tables/StageTable.h"
#include "core/tables/TableText.h"
#include "core/tables/WeaponCatalog.h"
#include "core/tables/WeaponSummonTables.h"
#include "online/ServerRequestClient.h"
#include "online/WWWManager.h"
#include "platform/engine/Config.h"
#include "platform/engine/Settings.h"
#include "platform/engine/WebRequest.h"
#include "platform/services/Services.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/LocalText.h"
#include "frame/GameLogo.h"
#include "frame/GameToChange.h"
#include "support/Harness.h"
#include "support/LocalBackend.h"
#include "support/UiDriver.h"
#include "frame/AutoFade.h"
#include "frame/UIPanelMainFore.h"
#include "frame/UIPanelMessagebox.h"

namespace tz::test {
namespace {

namespace fs = std::filesystem;
// The same id signs the account in (SetAccount) and keys the save on the back end (SetSave), so a
// data load for the signed-in player finds that save.
constexpr const char* kPlayer = "P-1001";

// Puts the process-wide state back, since statics and singletons outlive a Harness and would carry
// one start's gold, account or tables into the next. The stored settings are not touched here:
// TearDown empties them, and each flow has a settings folder of its own.
void ResetRun() {
    GameDefine::Define::ResetStatics();
    PlayerCounters::ResetStatics();
    PlayerValues::ResetStatics();
    SaveDataManager::ResetInstance();
    ServerRequestClient::ResetInstance();
    services::Reset();
    TableInstance<WeaponCatalog>::Reset();
    TableInstance<StageTable>::Reset();
    TableInstance<PotentialTable>::Reset();
    TableInstance<ArtifactTable>::Reset();
    TableInstance<DailyQuestTable>::Reset();
    TableInstance<MissionBook>::Reset();
    TableInstance<WeaponSummonTables>::Reset();
    AutoFade::isNetworking = false;
    GameToChange::m_to_idx = "GameLogo";
    engine::SetNetworkReachability(std::nullopt);
}

// A missing label yields a text that no gold amount equals, so the comparison fails readably
// instead of crashing.
std::string TextOf(const widgets::Label* label) {
    return label ? label->Text() : std::string("<none>");
}

// What the platform remembers of the game account.
enum class Account { None, SignedIn, SignInFails };

// One row of the flow table: what is stored or rigged before the start, then what must follow. The
// defaults describe an offline start with nothing stored that reaches the lobby with 0 gold, so a
// row names just its differences. Designated initialisers must follow the declaration order, so a
// new field's place matters to the rows.
struct Flow {
    const char* name;
    // ---- before the start ----
    bool online = false;
    // 1 in the guest row, 2 for a returning game account. With nullopt the key stays absent, and
    // the lobby check then expects the 1 that tapping guest stores.
    std::optional<int> storedKind;  // "Ae"
    bool consentAnswered = false;   // "isProvision" stored
    Account account = Account::None;
    std::optional<std::string> consentReply;  // the consent service's reply; nullopt: its own
    std::optional<testsupport::LocalBackend::Failure> consentFailure;
    bool serverSave = false;  // the back end holds a save of the account
    bool dataLoadFails = false;
    bool dataLoadSlowFails = false;  // held until the start-up bar has filled, then failed
    // 0 writes nothing to the store, which leaves the device fresh.
    int64_t localGold = 0;           // progress of the device's own
    // ---- what happens ----
    bool consentShown = false;   // the consent screen asks; the player confirms it as it stands
    bool choiceOffered = false;  // the guest and game-account buttons, then the player taps guest
    bool reachesLobby = true;
    // Compared as an optional, so nullopt would mean that the key must be absent.
    std::optional<int> isProvision = 1;
    bool consentKept = false;  // "GDPREnable" stored
    // Exact counts, checked only when the flow has a back end; an extra request fails the flow as
    // much as a missing one.
    int serverTimeRequests = 0, logins = 0, dataLoads = 0;
    int64_t gold = 0;          // in the lobby
    bool quitMessage = false;  // the start-up ends in the message whose only way on is quitting
};

// A returning player of a game account the platform remembers, the consent answered before.
Flow ReturningAccount(Flow f) {
    // Runs after the row's own initialiser and overwrites these three fields. The account is
    // filled in only when the row left it at None, so the row with SignInFails keeps its failure.
    f.online = true;
    f.storedKind = 2;
    f.consentAnswered = true;
    if (f.account == Account::None) f.account = Account::SignedIn;
    return f;
}
// The same player with a save of the account on the back end.
Flow ReturningAccountWithServerSave(Flow f) {
    f.serverSave = true;
    return ReturningAccount(f);
}

// Holds one start at a time: a temporary folder for the whole test, and a back end and a harness
// that are replaced for each start. A null backend_ is what marks a start as offline.
class StartUpFlows : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so it needs a writable string, and `pattern` holds
        // the real folder name afterwards.
        std::string pattern = (fs::temp_directory_path() / "tz-startup-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        ResetRun();
    }
    void TearDown() override {
        // The world goes first, while the back end it talks to and the statics it uses still
        // exist.
        harness_.reset();
        backend_.reset();
        ResetRun();
        engine::StoredSettings::Global().DeleteAll();
        engine::StoredSettings::Global().Save();
        std::error_code ec;
        // The error_code overload does not throw, so a folder that cannot be removed does not fail
        // the test.
        fs::remove_all(folder_, ec);
    }

    // The whole save of a player with some progress, packed as the back end keeps it.
    std::string ServerSave() {
        // A world just for this call, so the flow must not have built its own harness yet.
        Harness scratch;
        GameDefine::Define::get();
        // This is the amount the server-save row expects in the lobby.
        PlayerCounters::SetGold(4321);
        PlayerCounters::SetGems(55);
        PlayerCounters::SetStageProgress(7);
        const std::string packed = GameDefine::Define::RunZip(SaveDataManager::GetInstance().BuildSaveJson());
        // Without this the 4321 gold would still be in the counters when the flow starts, and the
        // lobby would show it even if no save had been loaded.
        ResetRun();
        return packed;
    }

    // One frame of the game. Online it also spends real time: up to 2 ms while a request runs,
    // otherwise 0.3 ms. Offline it returns at once, so those flows run as fast as the frames do.
    void Step() {
        harness_->Step();
        if (!backend_) return;
        // Give the network its wall-clock time, so the game's request time-outs mean what they say.
        if (WWWManager* www = WWWManager::Instance(); www && www->Client().RunningCount() > 0)
            www->Client().Wait(std::chrono::milliseconds(2));
        else
            std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    // Steps until `done` holds or `seconds` of the world's own clock have passed; false means the
    // time ran out. `done` is asked before the clock, so a condition met by the last step still
    // counts. With a predicate that is never true it serves as a plain wait.
    template <class P>
    bool StepUntil(P&& done, double seconds = 20) {
        const double end = harness_->World().GetTime().realtimeSinceStartup + seconds;
        while (!done()) {
            if (harness_->World().GetTime().realtimeSinceStartup > end) return false;
            Step();
        }
        return true;
    }
    // The game's configuration loaded and `options` filled for a start with settings of its own; online,
    // a fresh local back end serves it.
    void PrepareStart(AppOptions& options, const std::string& settingsName, bool online) {
        // The ASSERTs in here leave only this function, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop as well. The two Set calls come after the load so that
        // the file's values do not replace them.
        ASSERT_TRUE(engine::Config::Global().LoadFile(TZ_TEST_SOURCE_DIR "/config/game.json"));
        engine::Config::Global().Set("network", "");
        engine::Config::Global().Set("dataPath", (folder_ / "cache").string());
        options.resourceRoot = TZ_TEST_RESOURCE_ROOT;
        options.configFile = TZ_TEST_SOURCE_DIR "/config/game.json";
        options.settingsDir = (folder_ / settingsName).string();
        // Offline, backend_ stays null and the options keep their default address and certificate
        // file.
        if (!online) return;
        backend_ = std::make_unique<testsupport::LocalBackend>(engine::Config::Global());
        ASSERT_TRUE(backend_->Start());
        options.backend = backend_->BaseUrl() + "/api/";
        options.caFile = backend_->CaFile();
    }
    // The game account the platform remembers, as the flow says.
    static void SetAccount(Account kind) {
        // None leaves the services as ResetRun left them.
        if (kind == Account::None) return;
        services::LocalAccountOptions account;
        account.playerId = kPlayer;
        // With SignInFails the player starts signed out, and the sign-in the game then tries fails
        // with the text below.
        account.signedInAtStart = kind == Account::SignedIn;
        if (kind == Account::SignInFails) account.signInFailure = "The sign-in was cancelled.";
        services::Get().SetGameAccount(std::make_unique<services::LocalGameAccount>(account));
    }
    // Reads backend_ unchecked, so it may be called only in an online flow.
    int Requests(const std::string& function) const {
        int n = 0;
        for (const auto& r : backend_->Requests()) n += r.function == function;
        return n;
    }

    fs::path folder_;
    // Declared before the harness, so that even plain destruction, which runs in reverse order,
    // ends the world before its back end.
    std::unique_ptr<testsupport::LocalBackend> backend_;
    std::unique_ptr<Harness> harness_;
};

TEST_F(StartUpFlows, FromTheChangeSceneToTheLobbyOrToWhereTheStartUpStops) {
    // When the player confirms, the game keeps this reply packed under "GDPREnable"; the check
    // further down unpacks it and expects the identical text.
    const std::string asks =
        R"({"result":1,"a1":"Adverts may use your data.","a2":"Our policy.","a4":"?v=2"})";
    using Failure = testsupport::LocalBackend::Failure;
    const std::vector<Flow> flows = {
        {.name = "first run, the consent service needs no consent",
         .online = true,
         .choiceOffered = true,
         .serverTimeRequests = 1},
        {.name = "first run, the consent service fails",
         .online = true,
         .consentFailure = Failure::Http500,
         .choiceOffered = true,
         .serverTimeRequests = 1},
        // The start-up stops waiting after a while and goes on as after a failure.
        {.name = "first run, the consent service never answers",
         .online = true,
         .consentFailure = Failure::NoAnswer,
         .choiceOffered = true,
         .serverTimeRequests = 1},
        {.name = "first run, the consent service asks for consent",
         .online = true,
         .consentReply = asks,
         .consentShown = true,
         .choiceOffered = true,
         .consentKept = true,
         .serverTimeRequests = 1},
        {.name = "a stored guest goes straight on", .storedKind = 1, .consentAnswered = true},
        ReturningAccountWithServerSave(
            {.name = "a stored game account loads its server save once on a fresh device",
             .logins = 1,
             .dataLoads = 1,
             .gold = 4321}),
        ReturningAccountWithServerSave({.name = "a server save that fails to load leaves the local data",
                                        .dataLoadFails = true,
                                        .logins = 1,
                                        .dataLoads = 1}),
        ReturningAccountWithServerSave(
            {.name = "a device with progress of its own keeps it and loads no server save",
             .localGold = 77,
             .logins = 1,
             .gold = 77}),
        ReturningAccountWithServerSave(
            {.name = "a server save that fails slowly, after the bar has filled, is asked for once",
             .dataLoadSlowFails = true,
             .logins = 1,
             .dataLoads = 1}),
        ReturningAccount({.name = "a failed game-account sign-in ends in the quit message",
                          .account = Account::SignInFails,
                          .reachesLobby = false,
                          .quitMessage = true}),
        {.name = "offline, a first run plays as a guest", .choiceOffered = true},
    };

    for (const Flow& f : flows) {
        SCOPED_TRACE(f.name);
        // Built before anything else of the flow, because ServerSave ends in ResetRun and would
        // wipe whatever had been set up.
        const std::string save = f.serverSave ? ServerSave() : std::string();
        AppOptions options;
        // The flow's name is also its settings folder, so two rows with the same name would share
        // stored settings and the second would not start fresh.
        ASSERT_NO_FATAL_FAILURE(PrepareStart(options, f.name, f.online));
        if (f.online) {
            // Replies and failures are rigged before the world exists, so even the first request
            // meets them.
            if (f.consentReply) backend_->SetReply("getGDPRMessageNew", *f.consentReply);
            if (f.consentFailure) backend_->FailFunction("getGDPRMessageNew", *f.consentFailure);
            if (f.serverSave) backend_->SetSave(kPlayer, save);
            if (f.dataLoadFails)
                backend_->FailFunction("dataLoad", testsupport::LocalBackend::Failure::Http500);
            if (f.dataLoadSlowFails) backend_->FailFunction("dataLoad", Failure::NoAnswer);
        }
        harness_ = std::make_unique<Harness>();
        engine::World& world = harness_->World();
        ASSERT_TRUE(SetUpWorld(world, options));
        auto& settings = engine::StoredSettings::Global();
        // Stored after SetUpWorld has received the settings folder and before the first scene
        // loads, so the start-up finds them as if an earlier run had left them.
        if (f.storedKind) settings.SetInt("Ae", *f.storedKind);
        if (f.consentAnswered) settings.SetInt("isProvision", 1);
        // In the row that uses this the back end holds 4321 gold and the device 77; ending with 77
        // and no data load shows that the device's progress won.
        if (f.localGold) {
            PlayerCounters::SetGold(f.localGold);
            SaveDataManager::GetInstance().SaveAllFields();
            PlayerCounters::ResetStatics();  // the start-up reads it back from the store
        }
        SetAccount(f.account);
        ASSERT_TRUE(world.LoadSceneNow(world.BuildList().front()));

        // Looked up anew at each use: it gives null before the logo scene is up and again once
        // another scene has taken over, where a kept pointer would dangle.
        auto logo = [] { return dynamic_cast<GameLogo*>(GameBasic::Instance()); };
        // The panel alone is not enough, because it can be active while the screen is still
        // fading.
        auto inLobby = [] {
            UIPanelMainFore* fore = UIPanelMainFore::get();
            return fore && fore->GetNode()->ActiveInHierarchy() && !AutoFade::Fading();
        };
        if (f.consentShown) {
            UIPanelBasic* consent = nullptr;
            ASSERT_TRUE(StepUntil(
                [&] {
                    consent = GameBasic::Instance() ? GameBasic::Instance()->FindPanel("PanelPolicyEurope")
                                                    : nullptr;
                    return consent && consent->GetNode()->ActiveInHierarchy();
                },
                20));
            ASSERT_TRUE(Click(*harness_, *consent->GetButtonExit()));
        }
        if (f.dataLoadSlowFails) {
            // Both must hold at once: the data load is waiting at the back end and the bar is
            // already full.
            ASSERT_TRUE(
                StepUntil([&] { return backend_->HeldCount() == 1 && logo() && logo()->Progress() >= 1; }));
            // One more second with a full bar and no answer, the time in which a second data load
            // would be sent; the count of 1 is checked at the end.
            StepUntil([] { return false; }, 1);
            backend_->ReleaseHeldWith(Failure::Http500);
        }
        if (f.choiceOffered) {
            // Offline nothing is waited for: the choice comes as soon as the scene is up.
            ASSERT_TRUE(StepUntil([&] { return logo() && logo()->m_btnLoginWithGuest->ActiveInHierarchy(); },
                                  f.online ? 20 : 1));
            EXPECT_TRUE(logo()->m_btnLoginWithGoogle->ActiveInHierarchy());
            ASSERT_TRUE(Click(*harness_, *logo()->m_btnLoginWithGuest));
        }
        if (f.reachesLobby) {
            const bool reached = StepUntil(inLobby);
            // ADD_FAILURE does not end the test, so the state of the start-up is printed before
            // the ASSERT below stops it.
            if (!reached && logo()) {
                std::string calls;
                if (backend_)
                    for (const auto& r : backend_->Requests()) calls += r.function + " ";
                ADD_FAILURE() << "still starting: bar " << logo()->Progress() << " shown "
                              << logo()->IsProgressShown() << ", sign-in state " << logo()->m_signInState
                              << ", requests: " << calls;
            }
            ASSERT_TRUE(reached);
            EXPECT_EQ(world.ActiveScene()->Name(), "GameLobby");
            StepUntil([] { return false; }, 2);  // a late second request would show by now
            EXPECT_EQ(PlayerCounters::GetGold(), f.gold);
            // The label shows plain digits without separators, such as 4321.
            EXPECT_EQ(TextOf(UIPanelMainFore::get()->m_strCoin), std::to_string(f.gold));
            EXPECT_EQ(settings.GetInt("Ae"), f.storedKind.value_or(1));
        } else {
            // No event marks a start-up that stays put, so the full six seconds are played before
            // checking that the logo scene is still active.
            StepUntil([] { return false; }, 6);
            EXPECT_EQ(world.ActiveScene()->Name(), "GameLogo");
        }
        EXPECT_EQ(settings.HasKey("isProvision") ? std::optional<int>(settings.GetInt("isProvision"))
                                                 : std::nullopt,
                  f.isProvision);
        EXPECT_EQ(settings.HasKey("GDPREnable"), f.consentKept);
        if (f.consentKept) {
            // A row that sets consentKept must also set consentReply, which is read here
            // unchecked.
            EXPECT_EQ(GameDefine::Define::RunUnZip(settings.GetString("GDPREnable")), *f.consentReply);
        }

        auto* box =
            GameBasic::Instance()
                ? dynamic_cast<UIPanelMessagebox*>(GameBasic::Instance()->FindPanel("PanelMessagebox"))
                : nullptr;
        // A one-button box with its exit button switched off leaves the player nothing but that
        // one button.
        const bool quitShown = box && box->GetNode()->ActiveInHierarchy() &&
                               box->type() == MessageboxType::OneButto && !box->m_btnExit->ActiveSelf();
        EXPECT_EQ(quitShown, f.quitMessage);
        if (f.quitMessage) {
            EXPECT_EQ(TextOf(box->m_strContent), widgets::LocalText::GetText("eErrorCode_UknowFailed"));
            EXPECT_TRUE(GameDefine::Define::isPause);
        }
        if (backend_) {
            EXPECT_EQ(Requests("getCurrentServerTime"), f.serverTimeRequests);
            if (f.serverTimeRequests > 0) {
                auto time = backend_->LastRequest("getCurrentServerTime");
                // The time is asked for before any account exists, so the request carries "guest"
                // as its player.
                EXPECT_NE(time->json.find(R"("playerId":"guest")"), std::string::npos) << time->json;
            }
            EXPECT_EQ(Requests("loginTzorvanimelka"), f.logins);
            EXPECT_EQ(Requests("dataLoad"), f.dataLoads);
            // One request even when the service fails or never answers: the start-up goes on
            // without asking again.
            EXPECT_EQ(Requests("getGDPRMessageNew"), f.consentAnswered ? 0 : 1);
        }
        // The same order as in TearDown. The next PrepareStart may replace backend_, which must
        // not happen under a living world, and an offline flow needs it null.
        harness_.reset();
        backend_.reset();
        ResetRun();
    }
}

TEST_F(StartUpFlows, ABackEndAddressThatIsNotHttpsStopsTheStart) {
    AppOptions options;
    ASSERT_NO_FATAL_FAILURE(PrepareStart(options, "plain", false));
    // Nothing has to listen at these addresses: SetUpWorld itself refuses the scheme, and no scene
    // is loaded.
    for (const char* backend : {"http://127.0.0.1:9/api/", "ftp://127.0.0.1/api/"}) {
        options.backend = backend;
        harness_ = std::make_unique<Harness>();
        EXPECT_FALSE(SetUpWorld(harness_->World(), options)) << backend;
    }
}

// A start-up that ends in a message: the scripted player says it is stuck and what the message says.
TEST_F(StartUpFlows, TheScriptedPlayerThatStopsPrintsTheMessageOnScreen) {
    AppOptions options;
    ASSERT_NO_FATAL_FAILURE(PrepareStart(options, "stuck", true));
    harness_ = std::make_unique<Harness>();
    engine::World& world = harness_->World();
    ASSERT_TRUE(SetUpWorld(world, options));
    // The same stored state and failing account as in the quit-message flow, so the start-up ends
    // in the same message box.
    engine::StoredSettings::Global().SetInt("Ae", 2);
    engine::StoredSettings::Global().SetInt("isProvision", 1);
    SetAccount(Account::SignInFails);
    ASSERT_TRUE(world.LoadSceneNow(world.BuildList().front()));

    char* text = nullptr;
    size_t size = 0;
    // The stream owns a growing buffer; `text` and `size` are valid only after a flush or close.
    std::FILE* out = open_memstream(&text, &size);
    ASSERT_NE(out, nullptr);
    AutoPlayer* player = AutoPlayer::Start(world, out);
    // Twice the player's own wait limit, so that it is the player who gives up and not this loop.
    ASSERT_TRUE(StepUntil([&] { return player->Done(); }, 2 * AutoPlayer::kWaitLimitSeconds));
    // Closing makes the buffer readable. No step may follow, since the player was given this
    // stream to print to.
    std::fclose(out);
    const std::string printed(text, size);
    // The buffer belongs to the caller once the stream is closed; `printed` already has its copy.
    std::free(text);
    EXPECT_FALSE(player->Succeeded());
    EXPECT_NE(printed.find("stuck: "), std::string::npos) << printed;
    EXPECT_NE(printed.find("message box: " + widgets::LocalText::GetText("eErrorCode_UknowFailed")),
              std::string::npos)
        << printed;
}

}  // namespace
}  // namespace tz::test
