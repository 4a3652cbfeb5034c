/*
 * Runs the lobby scene from creation to teardown: the save is loaded first, then music and the
 * purchase manager start, and a routine opens the panels. Purchases and uploads meet in one shared
 * flag, PlayerValues::saveToServerRequested, which a completed store order raises and OnFrame
 * clears before it sends the save. The loading bar spans both flows, so each path that ends
 * without a server reply has to hide it itself, while OnSaveDataReply hides it for the rest.
 */
#include "frame/GameLobby.h"

#include <map>

#include "core/define/AudioManager.h"
#include "core/define/GameDefine.h"
#include "core/player/PlayerCounters.h"
#include "core/player/PlayerValues.h"
#include "core/save/OnlineLink.h"
#include "core/save/SaveDataManager.h"
#include "core/tables/WeaponCatalog.h"
#include "frame/FrameLink.h"
#include "frame/ObjectShake.h"
#include "frame/UIPanelBasic.h"
#include "frame/UIPanelLoading.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Log.h"
#include "platform/engine/WebRequest.h"
#include "platform/engine/World.h"

namespace {

// A whole save this short holds nothing worth sending.
constexpr size_t kShortestSave = 10;
constexpr float kReviewDelaySeconds = 0.1f;

// Contents of one package. The copies are all of a single weapon drawn at random from the grade,
// and markSlot is the package's index in PlayerCounters::packagePurchases.
struct Package {
    int64_t gold;
    int gems;
    int grade;
    int copies;
    int markSlot;
    const char* label;
};
constexpr Package kSmall{10000, 800, 2, 3, 0, "PackageSmall"};
constexpr Package kLarge{30000, 2800, 3, 1, 1, "PackageLarge"};

void SendPurchaseEvent(const std::string& label) {
    if (GameDefine::Define* define = GameDefine::Define::get())
        define->SendGoogleAnalyticsEvent("VizeDorizir", "InApp", label);
}

}  // namespace

GameLobby* GameLobby::get() {
    // The cast also gives null when there is no controller at all, so callers need just one check.
    return dynamic_cast<GameLobby*>(GameBasic::Instance());
}

void GameLobby::OnCreate() {
    GameBasic::OnCreate();
    GameDefine::Define::get();
    if (m_camera2d) {
        m_camera2d->transparencySortAxis = {0, 1, 0};
        Submit2dCameraRatio(m_camera2d);
    }
    SaveDataManager::GetInstance().LoadAllSaveData();
    // Time scale outlives a scene, so a slowed or paused one is put back to normal here.
    GetWorld().SetTimeScale(1);
}

void GameLobby::OnStart() {
    // Music that is already playing carries on instead of starting again.
    if (m_bgm && !AudioManager::isPlaying(m_bgm)) {
        AudioManager::get();
        AudioManager::PlayBGMClip(m_bgm);
    }
    GameDefine::Define::SetTargetFrameRate(40);
    FrameLink& link = FrameLink::Get();
    // Created only if no manager exists yet, so coming back to the lobby does not add a second
    // one. Without the prefab the lobby runs without purchases.
    if (!link.PurchaseManagerExists() &&
        GetWorld().GetResources().HasPrefab(FrameLink::kPurchaseManagerPrefab))
        CreateGameObject(FrameLink::kPurchaseManagerPrefab, nullptr);
    // Asked again because the lines above may just have created it.
    if (link.PurchaseManagerExists()) link.InitializePurchaseManager();
    StartRoutine(InitializeGame());
}

void GameLobby::OnEnable() {
    InvokeRepeating([this] { OnEverySecond(); }, 0, 1);
    InvokeRepeating([this] { OnEveryMinute(); }, 0, 60);
}

engine::Routine GameLobby::InitializeGame() {
    GameDefine::Define::isAppReady = true;
    if (m_camera2d) {
        // The shaker sits on this controller's node but moves the camera's node. Without it
        // PlayShakeObject does nothing.
        if (auto* shake = GetNode()->GetComponent<ObjectShake>()) {
            m_cameraShake = shake;
            shake->SetShakeObject(m_camera2d->GetNode());
        }
    }
    PlayerValues::ClearAbilityValues();
    if (UIPanelBasic* front = GetPanel("PanelMainFore")) front->Show();
    FrameLink::Get().OpenTutorial();
    if (openReviewWindow) {
        // Cleared before the wait, so the prompt opens once for each time the flag is set.
        openReviewWindow = false;
        co_await engine::WaitSeconds{kReviewDelaySeconds};
        if (UIPanelBasic* review = GetPanel("PanelReview")) review->Show();
    } else {
        co_await engine::NextFrame{};
    }
}

void GameLobby::OnFrame() {
    if (!PlayerValues::saveToServerRequested) return;
    // Cleared before the login test, so a request made while logged out is dropped, not held until
    // login.
    PlayerValues::saveToServerRequested = false;
    if (!SaveDataManager::GetInstance().IsLoggedIn()) return;
    if (UIPanelLoading* loading = ShowLoadingBar(true, 0)) {
        loading->EnableSavingDataWindow();
        SendSaveDataToServer();
    }
}

void GameLobby::SendSaveDataToServer() {
    if (engine::NetworkReachability() == engine::Reachability::None) {
        ShowLoadingBar(false, 0);
        return;
    }
    SendSaveDataToServer(SaveDataManager::GetInstance().BuildSaveJson());
}

void GameLobby::SendSaveDataToServer(const std::string& save) {
    if (save.size() <= kShortestSave) {
        // Nothing is sent, so no reply will hide the bar shown for it.
        ShowLoadingBar(false, 0);
        return;
    }
    OnlineLink::Get().RequestDataSave(GameDefine::Define::GetGameCenterIdnr(), save,
                                      WhileAlive([this](bool success, int code, const std::string& reply) {
                                          OnSaveDataReply(success, code, reply);
                                      }));
}

void GameLobby::OnSaveDataReply(bool success, int resultCode, const std::string& reply) {
    ShowLoadingBar(false, 0);
    // The bar is already down at this point, so the message is not covered by it. A failed upload
    // is not repeated from here.
    if (!success) ShowNetworkErrorMessage(resultCode);
}

bool GameLobby::PurchaseCashProduct(int productId, const std::string& orderId, int fromStore) {
    SaveDataManager& save = SaveDataManager::GetInstance();
    FrameLink& link = FrameLink::Get();
    std::map<int, int64_t> received;
    // The package ids must be tested first: 8910 would otherwise count as gem slot 10 and be
    // refused.
    if (productId == kSmallPackage || productId == kLargePackage) {
        const Package& p = productId == kSmallPackage ? kSmall : kLarge;
        SendPurchaseEvent(p.label);
        const int32_t weapon = WeaponCatalog::Instance().GetRandomBaseWeapon(p.grade);
        // Keyed by item id for the display: 1001 is gold, 1002 gems, and the weapon goes under its
        // own id.
        received = {{1001, p.gold}, {1002, p.gems}, {weapon, p.copies}};
        PlayerCounters::packagePurchases.SetAt(p.markSlot, kPackageBought);
        PlayerCounters::SetGems(PlayerValues::AddGemsClamped(p.gems));
        PlayerCounters::SetGold(PlayerValues::AddClamped(p.gold));
        WeaponCatalog::Instance().AddWeaponCopies(weapon, p.copies);
        save.SaveFields({"F8", "A1", "A0", "E6", "E7"});
    } else {
        // Ids 8900 to 8904 map to slots 0 to 4, so 8902 gives 1300 gems; 8899 and 8905 fall
        // outside and are refused before anything changes.
        const int slot = productId - kFirstGemPack;
        if (slot < 0 || slot >= static_cast<int>(kGemPackAmounts.size())) {
            engine::LogError("purchase: product {} is not a cash product; nothing handed out", productId);
            ShowLoadingBar(false, 0);
            return false;
        }
        const int amount = kGemPackAmounts[static_cast<size_t>(slot)];
        SendPurchaseEvent("Gem" + std::to_string(amount));
        received = {{1002, amount}};
        PlayerCounters::SetGems(PlayerValues::AddGemsClamped(amount));
        save.SaveField("A1");
    }
    // A store order's grant is shown only once it is on disk with the order's record.
    if (fromStore == 1) {
        // Still true on failure, because the goods have already been added to the player's
        // counters; only the display and the upload are skipped.
        if (!link.CompleteAllPurchaseProcessing()) {
            ShowLoadingBar(false, 0);
            return true;
        }
        // Only raises the flag; OnFrame does the upload, after this grant is complete.
        PlayerValues::saveToServerRequested = true;
    }
    if (auto* panel = GetPanel("PanelMainShopGetItems")) link.ShowWithProducts(*panel, received);
    // An open package window is refreshed so that it shows the purchase just marked.
    if (isPanelEnable("PanelBuyPackage"))
        if (UIPanelBasic* package = GetPanel("PanelBuyPackage")) package->UpdateWindow();
    if (GameDefine::Define* define = GameDefine::Define::get()) define->PlayWave("Gem00", false);
    ShowLoadingBar(false, 0);
    return true;
}

void GameLobby::OnDestroy() {
    GameBasic::OnDestroy();
    // Stops the music only if it is this scene's own clip, leaving alone a clip that another scene
    // has started.
    if (m_bgm && AudioManager::isPlaying(m_bgm)) AudioManager::StopBGM();
}
