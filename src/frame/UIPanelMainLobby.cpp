/*
 * Connects the stage selection, the weapon decks and the stamina counter to the lobby's widgets,
 * and spends stamina on the way into a battle. Show fills in a missing selection and decides which
 * feature buttons are visible; UpdateWindow then draws the stage texts, RepaintWindow the slots of
 * the chosen deck, and RefreshNotices, run each second while enabled, the cost, the badges and the
 * stone gauge. Selection, deck and stamina live in PlayerValues and PlayerCounters; the panel
 * itself keeps only the numbers it last drew.
 */
#include "frame/UIPanelMainLobby.h"

#include <string>

#include "core/define/GameDefine.h"
#include "core/define/TextureManager.h"
#include "core/player/PlayerCounters.h"
#include "core/player/PlayerValues.h"
#include "core/save/SaveDataManager.h"
#include "core/tables/DailyQuestTable.h"
#include "core/tables/MissionBook.h"
#include "core/tables/StageTable.h"
#include "core/tables/StaticTables.h"
#include "core/tables/WeaponCatalog.h"
#include "frame/AutoFade.h"
#include "frame/FrameLink.h"
#include "frame/GameBasic.h"
#include "frame/ToggleButton.h"
#include "platform/engine/Log.h"
#include "platform/engine/TextFormat.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/LocalText.h"
#include "platform/widgets/Sprite.h"

namespace {

constexpr engine::Color kOpaqueBlack{0, 0, 0, 1};
// This mission grows by the stamina spent, while the quest below grows by one per payment; see
// GenerateStaminaUsed.
constexpr int kStaminaMission = 1602;
constexpr int kBattleQuest = 1301;

// Each feature button shows once the highest stage is above its number.
constexpr int kSummonAbove = 2;
// The comparison is strict: at a highest stage of 4 the rollbook button is there and the mission
// button is not, which comes at 5.
constexpr int kRollbookAbove = 3;
// Also decides when the stage reward button shows.
constexpr int kMissionAbove = 4;
constexpr int kQuickBattleAbove = 10;

// The once-a-second refresh passes through here, so a node is switched only when its state
// differs; a null node is ignored.
void SetShown(engine::Node* node, bool shown) {
    if (node && node->ActiveSelf() != shown) node->SetActive(shown);
}

// Entry 0 of selectedStage is the stage and entry 1 the wave that goes with it, so whoever writes
// one has to write the other.
int SelectedStage() {
    return PlayerValues::selectedStage.GetAt(0);
}

}  // namespace

StageRow* UIPanelMainLobby::SelectedRow() {
    const int stage = SelectedStage();
    if (stage <= 0) return nullptr;
    StageTable& table = StageTable::GetInstance();
    // The key is tested first, so GetStageRow is asked only for a stage the table has.
    if (!table.GetStages().count(stage)) {
        engine::LogWarning("lobby: stage {} is not in the stage table", stage);
        return nullptr;
    }
    return &table.GetStageRow(stage);
}

// ---- steps ----

void UIPanelMainLobby::OnCreate() {
    UIPanelBasic::OnCreate();
    // The listeners below go through this handle, so an event that outlives the lobby finds no
    // panel and is dropped.
    auto self = HandleAs<UIPanelMainLobby>();
    for (ToggleButton* deck : m_btnTabDeck) {
        if (!deck) continue;
        GameDefine::Define::AddPressEventListener(deck->GetNode(),
                                                  [self](engine::Node* object, bool pressed) {
                                                      if (UIPanelMainLobby* lobby = self.Get())
                                                          lobby->OnDeckSelected(object, pressed);
                                                  });
    }
    auto wire = [&](engine::Node* button, void (UIPanelMainLobby::*handler)(engine::Node*)) {
        GameDefine::Define::AddClickEventListener(button, [self, handler](engine::Node* sender) {
            if (UIPanelMainLobby* lobby = self.Get()) (lobby->*handler)(sender);
        });
    };
    // The picture has no node field of its own, so its widget's node serves as the button, or null
    // when no picture is assigned.
    wire(m_texChapter ? m_texChapter->GetNode() : nullptr, &UIPanelMainLobby::onClickChapter);
    wire(m_btnSummonWeapon, &UIPanelMainLobby::onClickSummonWeapon);
    wire(m_btnCheat, &UIPanelMainLobby::onClickCheat);
    wire(m_btnStartBattle, &UIPanelMainLobby::onClickStartBattle);
    wire(m_btnRollbook, &UIPanelMainLobby::onClickRollbook);
    wire(m_btnMission, &UIPanelMainLobby::onClickMission);
    wire(m_btnBuyPackage, &UIPanelMainLobby::onClickBuyPackage);
    wire(m_btnStageReward, &UIPanelMainLobby::onClickStageReward);
    wire(m_btnQuickBattle, &UIPanelMainLobby::onClickQuickBattle);
}

void UIPanelMainLobby::OnEnable() {
    InvokeRepeating([this] { RefreshNotices(); }, 0, 1);
    // Hidden again each time the panel is enabled; nothing in this class shows it.
    SetShown(m_btnCheat, false);
}

void UIPanelMainLobby::OnCloned(const engine::CloneMap& map) {
    // Node fields go through the map directly, component pointers through RemapComponent. A new
    // widget field needs an entry here, or the clone keeps pointing at the source's widget.
    UIPanelBasic::OnCloned(map);
    for (engine::Node** node :
         {&m_btnSummonWeapon, &m_btnCheat, &m_btnStartBattle, &m_btnRollbook, &m_btnMission, &m_btnBuyPackage,
          &m_btnStageReward, &m_btnQuickBattle, &m_noticeSummonWeaponBox, &m_noticeRollbook,
          &m_noticeStageReward, &m_noticeMission})
        map.RemapInPlace(*node);
    for (engine::Node*& slot : m_slotWeapon) map.RemapInPlace(slot);
    for (ToggleButton*& deck : m_btnTabDeck) RemapComponent(map, deck);
    for (widgets::Label** label :
         {&m_strStageName, &m_strStage, &m_strWave, &m_strSummonStone, &m_strCostOfStamina})
        RemapComponent(map, *label);
    RemapComponent(map, m_texChapter);
    RemapComponent(map, m_progressSummonStone);
}

// ---- showing ----

void UIPanelMainLobby::Show() {
    UIPanelBasic::Show();
    const int highest = PlayerCounters::GetStageProgress();
    // Replaced before anything is drawn, since UpdateWindow and GetStaminaCost both read the
    // selection. A selection already made is kept, even when a higher stage has been reached
    // since.
    if (SelectedStage() <= 0) {
        PlayerValues::selectedStage.SetAt(0, highest);
        PlayerValues::selectedStage.SetAt(1, PlayerCounters::GetFrontierWave());
    }
    // Marks the toggle of the current deck; RepaintWindow below fills the slots from the same
    // index.
    ToggleButton::Initialize(m_btnTabDeck, PlayerCounters::deckIndex);
    SetShown(m_btnSummonWeapon, highest > kSummonAbove);
    SetShown(m_btnRollbook, highest > kRollbookAbove);
    SetShown(m_btnMission, highest > kMissionAbove);
    SetShown(m_btnStageReward, highest > kMissionAbove);
    SetShown(m_btnQuickBattle, highest > kQuickBattleAbove);
    RepaintWindow();
    UpdateWindow();
}

void UIPanelMainLobby::RepaintWindow() {
    FrameLink& link = FrameLink::Get();
    // The decks lie one after another in deckSlots, five entries each and counted from 0: slot 3
    // of deck 2 is entry 3 + 5 * 2 = 13.
    for (int i = 0; i < kDeckSize; ++i)
        if (engine::Node* slot = m_slotWeapon[static_cast<size_t>(i)])
            link.InitializeWeaponSlot(
                *slot, PlayerCounters::deckSlots.GetAt(i + kDeckSize * PlayerCounters::deckIndex));
}

void UIPanelMainLobby::UpdateWindow() {
    // Without a row the picture and the stage texts keep what they showed before, while the
    // package button and the gauge are still updated.
    if (const StageRow* row = SelectedRow()) {
        // Picks both the picture and the name: a wrd of 2 gives "Lobby_Stage2" and the text key
        // "ChapterName2".
        const std::string world = std::to_string(row->wrd);
        if (TextureManager* textures = TextureManager::get())
            textures->SetUITexture(m_texChapter, "Texture/StageRound/Lobby_Stage" + world);
        if (m_strStageName) m_strStageName->SetText(widgets::LocalText::GetText("ChapterName" + world));
        if (m_strStage)
            m_strStage->SetText(
                engine::Format("{0} {1}", widgets::LocalText::GetText("Stage"), SelectedStage()));
        if (m_strWave)
            m_strWave->SetText(engine::Format("{0} {1}/{2}", widgets::LocalText::GetText("Wave"),
                                              PlayerValues::selectedStage.GetAt(1), row->wave));
    }
    // Both entries have to be exactly 100 before the button goes; one alone leaves it in place.
    const bool bothBought =
        PlayerCounters::packagePurchases.GetAt(0) == 100 && PlayerCounters::packagePurchases.GetAt(1) == 100;
    SetShown(m_btnBuyPackage,
             PlayerCounters::GetStageProgress() > UIPanelMainLobby::kPackageAbove && !bothBought);
    UpdateLabel();
}

void UIPanelMainLobby::UpdateLabel() {
    const int stones = PlayerCounters::GetSummonStones();
    const int cost = PlayerCounters::summonStoneCost.GetValue();
    // Both numbers are compared, because a new cost changes the text and the gauge even when the
    // stones stay the same.
    if (stones == m_shownStones && cost == m_shownStoneCost) return;
    m_shownStones = stones;
    m_shownStoneCost = cost;
    const bool short_ = stones < cost;
    if (m_strSummonStone) m_strSummonStone->SetText(engine::Format("{0}/{1}", stones, cost));
    if (m_progressSummonStone) {
        // With 30 stones at a cost of 40 the gauge uses "Lobby_BoxGauge0" filled to 0.75; from 40
        // stones on it uses "Lobby_BoxGauge1" and is full. The division runs only when stones are
        // short, so 0 stones at a cost of 0 never divides by zero.
        m_progressSummonStone->spriteName = std::string(kGaugeSprite) + (short_ ? "0" : "1");
        m_progressSummonStone->SetFillAmount(short_ ? static_cast<float>(stones) / static_cast<float>(cost)
                                                    : 1.0f);
    }
}

void UIPanelMainLobby::RefreshNotices() {
    // The selection can change while the panel is open, so the cost is worked out anew on each run
    // and written only when it differs.
    if (const int cost = GetStaminaCost(); m_strCostOfStamina && cost != m_shownStaminaCost) {
        m_shownStaminaCost = cost;
        m_strCostOfStamina->SetText(engine::Format("x{0}", cost));
    }
    SetShown(m_noticeSummonWeaponBox,
             PlayerCounters::GetSummonStones() >= PlayerCounters::summonStoneCost.GetValue());
    SetShown(m_noticeRollbook, !FrameLink::Get().isGetedReward());

    const int highest = PlayerCounters::GetStageProgress();
    const StageTable& stages = StageTable::GetInstance();
    bool rewardOpen = false;
    // Stops at the first unclaimed reward whose stage lies strictly below the highest: a reward
    // for stage 5 lights the badge once the highest stage is 6, not at 5.
    for (int i = 0; i < stages.GetStageRewardCount() && !rewardOpen; ++i)
        rewardOpen =
            PlayerCounters::stageRewardClaimed.GetAt(i) == 0 && stages.GetStageReward(i).GetStage() < highest;
    SetShown(m_noticeStageReward, rewardOpen);
    SetShown(m_noticeMission, DailyQuestTable::GetInstance().HasClaimableQuest() ||
                                  MissionBook::GetInstance().HasClaimableMission());
    UpdateLabel();
}

int UIPanelMainLobby::GetStaminaCost() const {
    const StageRow* row = SelectedRow();
    // The limit itself is still short: 10 waves cost 5 and 11 cost 10. With no row the short cost
    // applies.
    return row && row->wave > kShortStageWaves ? kLongStageCost : kShortStageCost;
}

// ---- stage, stamina and decks ----

void UIPanelMainLobby::SetCurrStage(int stage) {
    PlayerValues::selectedStage.SetAt(0, stage);
    const int highest = PlayerCounters::GetStageProgress();
    // The frontier wave belongs to the highest stage; a stage below it gets the full wave count of
    // its row. With a highest stage of 7, choosing 7 keeps the frontier wave, and choosing 4 takes
    // row 4's wave count, or 0 when the table lacks that stage.
    int wave = PlayerCounters::GetFrontierWave();
    if (stage < highest) {
        StageTable& table = StageTable::GetInstance();
        wave = table.GetStages().count(stage) ? table.GetStageRow(stage).wave : 0;
    }
    PlayerValues::selectedStage.SetAt(1, wave);
    // Draws the stage and wave at once; the stamina cost follows on the next RefreshNotices.
    UpdateWindow();
}

void UIPanelMainLobby::GenerateStaminaUsed(int cost) {
    // Returns without telling the caller, so a caller that goes on to start something has to
    // compare the stamina first.
    if (PlayerCounters::GetStamina() < cost) return;
    PlayerCounters::SetStamina(PlayerCounters::GetStamina() - cost);
    // The refill clock is stamped only when it is not already running, since a new stamp would
    // throw away the time already waited. A payment that leaves stamina at or above the maximum
    // starts no refill.
    if (PlayerCounters::GetStamina() < StaticTables::MaxStamina.GetValue() &&
        PlayerCounters::staminaRegenStart == 0)
        PlayerCounters::staminaRegenStart = GameDefine::Define::GetCurrentTime().ToBinary();
    // A cost of 10 moves the mission by 10 but the quest by 1, whatever the cost.
    MissionBook::GetInstance().AddMissionProgress(kStaminaMission, cost, true);
    DailyQuestTable::GetInstance().AddQuestProgress(kBattleQuest, 1, true);
    SaveDataManager::GetInstance().SaveFields({"A3", "D3"});
}

void UIPanelMainLobby::OnDeckSelected(engine::Node* object, bool pressed) {
    if (!pressed) return;
    for (int i = 0; i < kDeckCount; ++i) {
        ToggleButton* deck = m_btnTabDeck[static_cast<size_t>(i)];
        if (!deck || deck->GetNode() != object) continue;
        PlaySound("Button00");
        // Has to be set before RepaintWindow, which works out its offset into deckSlots from it.
        PlayerCounters::deckIndex = i;
        SaveDataManager::GetInstance().SaveField("C8");
        RepaintWindow();
        WeaponCatalog::Instance().RecomputeWeaponBonuses();
        return;
    }
}

// ---- buttons ----

void UIPanelMainLobby::OpenScreen(std::string_view name) {
    // Comes before the lookup, so it plays even when the scene has no panel of that name.
    PlaySound("PopUp");
    if (GameBasic* scene = GameBasic::Instance())
        if (UIPanelBasic* screen = scene->GetPanel(name)) screen->Show();
}

void UIPanelMainLobby::onClickStartBattle(engine::Node* sender) {
    // Refused before any stamina is taken: the battle would never start.
    if (const std::string why = StageTable::GetInstance().WhyBattleCannotStart(SelectedStage());
        !why.empty()) {
        engine::LogError("lobby: the battle cannot start: {}", why);
        return;
    }
    // Compared here because GenerateStaminaUsed would only return, and the battle would then load
    // unpaid. With too little stamina the player gets the stamina screen instead, and nothing is
    // spent.
    const int cost = GetStaminaCost();
    if (PlayerCounters::GetStamina() < cost) {
        OpenScreen("PanelStamina");
        return;
    }
    PlaySound("Button00");
    GenerateStaminaUsed(cost);
    AutoFade::LoadLevel("GamePlay", 0.1f, 0.1f, kOpaqueBlack, false);
}

void UIPanelMainLobby::onClickChapter(engine::Node* sender) {
    OpenScreen("PanelStageSelect");
}

void UIPanelMainLobby::onClickSummonWeapon(engine::Node* sender) {
    OpenScreen("PanelSummonWeapon");
}

void UIPanelMainLobby::onClickCheat(engine::Node* sender) {
    // Does not go through OpenScreen, so no sound plays.
    if (GameBasic* scene = GameBasic::Instance())
        if (UIPanelBasic* cheat = scene->GetPanel("PanelCheat")) cheat->Show();
}

void UIPanelMainLobby::onClickRollbook(engine::Node* sender) {
    OpenScreen("PanelRollbook");
}

void UIPanelMainLobby::onClickMission(engine::Node* sender) {
    OpenScreen("PanelMission");
}

void UIPanelMainLobby::onClickBuyPackage(engine::Node* sender) {
    OpenScreen("PanelBuyPackage");
}

void UIPanelMainLobby::onClickStageReward(engine::Node* sender) {
    OpenScreen("PanelStageReward");
}

void UIPanelMainLobby::onClickQuickBattle(engine::Node* sender) {
    PlaySound("PopUp");
    // This panel is opened by FrameLink, which also takes the number of battles, so OpenScreen
    // with its plain Show does not fit.
    if (GameBasic* scene = GameBasic::Instance())
        if (UIPanelBasic* quick = scene->GetPanel("PanelQuickBattle"))
            FrameLink::Get().ShowQuickBattle(*quick, kQuickBattles);
}
