/*
 * Spends summon stones on weapon boxes and credits what they hold. The count buttons change the
 * number of boxes through CountChanged, which stores it and repaints; opening draws the contents
 * with DrawBoxes, books them, raises the box experience and passes the list to the opening screen.
 * DrawBoxes has to run before anything is booked, as it reads the player's level and weapons. A
 * level gained is noted in boxLevelUpPending, and StartPendingLevelUp plays the display once the
 * screen is visible again.
 */
#include "progression/UIPanelSummonWeapon.h"

#include <algorithm>

#include "core/define/GameDefine.h"
#include "core/player/PlayerCounters.h"
#include "core/player/PlayerValues.h"
#include "core/save/SaveDataManager.h"
#include "core/tables/BalanceFormulas.h"
#include "core/tables/DailyQuestTable.h"
#include "core/tables/MissionBook.h"
#include "core/tables/WeaponCatalog.h"
#include "core/tables/WeaponSummonTables.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Settings.h"
#include "platform/engine/TextFormat.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"
#include "frame/GameBasic.h"
#include "shop/UIPanelMainShopGetItems.h"
#include "shop/UIPanelMainShopOpenBox.h"
#include "progression/GrowthUi.h"

namespace {

using growth::SetShown;

// An index addresses the player's per-weapon arrays and an id goes into the drawn list, so the two
// constants of a pair must stand for the same weapon.
constexpr int kStarterIndex = 0;
constexpr int kStarterWeapon = 2100;
constexpr int kRareStarterIndex = 9;
constexpr int kRareStarterWeapon = 2300;
constexpr int kRareStarterBoxLevel = 2;
constexpr int kBoxLevelMission = 1612;
constexpr int kBoxesMission = 1611;
constexpr int kBoxesQuest = 1306;

int Stones() {
    return PlayerCounters::GetSummonStones();
}

int BoxCost() {
    return PlayerCounters::summonStoneCost.GetValue();
}

// A missing row is logged here and handed on as null, which UpdateWindow shows as an end of 0 and
// the opening code takes as nothing to open.
const ProtectedStatRecord* BoxRow(int level) {
    const LevelRewardTable& table = WeaponSummonTables::GetInstance().GetBoxTable();
    if (!table.HasRow(level)) {
        engine::LogError("weapon box level {} has no row in {}", level, table.ResourcePath());
        return nullptr;
    }
    return &table.GetRow(level);
}

// Drawing 2100, 2105, 2100 leaves 2100 with count 2 ahead of 2105 with count 1.
void AddItem(ShopItemList& items, int id, int64_t count) {
    for (auto& [itemId, n] : items)
        if (itemId == id) {
            n += count;
            return;
        }
    items.emplace_back(id, count);
}

}  // namespace

void UIPanelSummonWeapon::OnCreate() {
    UIPanelBasic::OnCreate();
    auto self = HandleAs<UIPanelSummonWeapon>();
    auto wire = [&](engine::Node* button, void (UIPanelSummonWeapon::*handler)(engine::Node*)) {
        GameDefine::Define::AddClickEventListener(button, [self, handler](engine::Node* sender) {
            if (UIPanelSummonWeapon* screen = self.Get()) (screen->*handler)(sender);
        });
    };
    wire(m_btnDetail, &UIPanelSummonWeapon::OnClickDetail);
    wire(m_btnSummonCountMinus, &UIPanelSummonWeapon::OnClickCountMinus);
    wire(m_btnSummonCountPlus, &UIPanelSummonWeapon::OnClickCountPlus);
    wire(m_btnSummonCountMax, &UIPanelSummonWeapon::OnClickCountMax);
    wire(m_btnOpenBox, &UIPanelSummonWeapon::OnClickOpenBox);
}

void UIPanelSummonWeapon::OnCloned(const engine::CloneMap& map) {
    UIPanelBasic::OnCloned(map);
    for (engine::Node** node : {&m_btnDetail, &m_btnOpenBox, &m_btnSummonCountMinus, &m_btnSummonCountPlus,
                                &m_btnSummonCountMax, &m_obSummonBoxLvUp})
        map.RemapInPlace(*node);
    for (engine::Node*& pip : m_summonCountStep) map.RemapInPlace(pip);
    for (widgets::Label** label : {&m_strSummonStone, &m_strWeaponSummonBoxLv, &m_strWeaponSummonBoxExp,
                                   &m_strSummonCount, &m_strSummonBoxLv[0], &m_strSummonBoxLv[1]})
        RemapComponent(map, *label);
    RemapComponent(map, m_progressExp);
}

// ---- showing ----

void UIPanelSummonWeapon::Show() {
    SetShown(m_obSummonBoxLvUp, false);
    m_summonCount = engine::StoredSettings::Global().GetInt(kCountSetting, 1);
    // The stored count may cost more than the player has. At 35 a box, 5 boxes with 100 stones
    // become 2; with 20 stones the count is 0. The 0 isn't stored, so the chosen count comes back
    // at a later show, whereas ApplyMaxCount stores its result.
    if (Stones() < BoxCost() * m_summonCount) {
        if (Stones() < BoxCost())
            m_summonCount = 0;
        else
            ApplyMaxCount();
    }
    UpdateWindow();
    UIPanelBasic::Show();
    // UpdateWindow has tried this already, but a screen not yet shown was passed over then.
    StartPendingLevelUp();
}

void UIPanelSummonWeapon::UpdateWindow() {
    const int level = PlayerCounters::GetSummonLevel();
    const int exp = PlayerCounters::GetSummonExp();
    if (m_strWeaponSummonBoxLv) m_strWeaponSummonBoxLv->SetText(engine::Format("Lv{0}", level));
    if (level < kTopBoxLevel) {
        const ProtectedStatRecord* row = BoxRow(level);
        // Experience runs on across levels and isn't set back, so with 30 points and an end of 120
        // the gauge stands at 0.25.
        const int end = row ? row->GetExp() : 0;
        if (m_strWeaponSummonBoxExp) m_strWeaponSummonBoxExp->SetText(engine::Format("{0}/{1}", exp, end));
        // A level whose end is 0 shows an empty gauge rather than dividing by it.
        if (m_progressExp)
            m_progressExp->SetFillAmount(end > 0 ? static_cast<float>(exp) / static_cast<float>(end) : 0.0f);
    } else {
        if (m_strWeaponSummonBoxExp) m_strWeaponSummonBoxExp->SetText("MAX");
        if (m_progressExp) m_progressExp->SetFillAmount(1);
    }

    const int needed = BoxCost() * m_summonCount;
    // A count of 0 costs nothing and would pass the stone test, hence the separate check.
    const bool affordable = m_summonCount >= 1 && Stones() >= needed;
    if (m_strSummonStone)
        m_strSummonStone->SetText(
            engine::Format("[FFFFFF]{0}/{1}{2}", Stones(), affordable ? "[0000FF]" : "[FF0000]", needed));
    if (m_strSummonCount) m_strSummonCount->SetText(engine::Format("x{0}", m_summonCount));
    for (size_t i = 0; i < m_summonCountStep.size(); ++i)
        SetShown(m_summonCountStep[i], static_cast<int>(i) < m_summonCount);
    GameDefine::Define::SetButtonEnable(m_btnOpenBox, affordable, true);

    StartPendingLevelUp();
}

void UIPanelSummonWeapon::StartPendingLevelUp() {
    // A hidden screen runs no routine: the display waits for the show.
    if (!boxLevelUpPending || !GetNode()->ActiveInHierarchy()) return;
    // Cleared before the start, so the second call within one Show doesn't play the display twice.
    boxLevelUpPending = false;
    StartRoutine(LevelUpDisplay(PlayerCounters::GetSummonLevel()));
}

engine::Routine UIPanelSummonWeapon::LevelUpDisplay(int level) {
    PlaySound("SummonLevelUp");
    SetShown(m_obSummonBoxLvUp, true);
    // A summon adds one level at most, so level - 1 is the level before it.
    if (m_strSummonBoxLv[0]) m_strSummonBoxLv[0]->SetText(std::to_string(level - 1));
    if (m_strSummonBoxLv[1]) m_strSummonBoxLv[1]->SetText(std::to_string(level));
    co_await engine::WaitSeconds{kLevelUpSeconds};
    SetShown(m_obSummonBoxLvUp, false);
}

// ---- the number of boxes ----

void UIPanelSummonWeapon::CountChanged() {
    PlaySound("Button02");
    engine::StoredSettings::Global().SetInt(kCountSetting, m_summonCount);
    UpdateWindow();
}

void UIPanelSummonWeapon::ApplyMaxCount() {
    // 100 stones at 35 give 2, and 1000 give 28, cut to 10. The cost is lifted to at least 1 to
    // avoid a division by zero.
    m_summonCount = std::min(Stones() / std::max(BoxCost(), 1), kMaxBoxes);
    if (m_summonCount < 2) m_summonCount = 1;
    CountChanged();
}

void UIPanelSummonWeapon::OnClickCountMinus(engine::Node* sender) {
    // From 0 this also leads to 1, which UpdateWindow paints as not affordable while the stones
    // fall short.
    m_summonCount = std::max(m_summonCount - 1, 1);
    CountChanged();
}

void UIPanelSummonWeapon::OnClickCountPlus(engine::Node* sender) {
    if (Stones() < BoxCost() * (m_summonCount + 1)) return;
    m_summonCount = std::min(m_summonCount + 1, kMaxBoxes);
    CountChanged();
}

void UIPanelSummonWeapon::OnClickCountMax(engine::Node* sender) {
    ApplyMaxCount();
}

void UIPanelSummonWeapon::OnClickDetail(engine::Node* sender) {
    PlaySound("PopUp");
    if (GameBasic* scene = GameBasic::Instance())
        if (UIPanelBasic* info = scene->GetPanel("PanelSummonWeaponInfo")) info->Show();
}

// ---- opening boxes ----

ShopItemList UIPanelSummonWeapon::DrawBoxes(int boxes) {
    ShopItemList items;
    const ProtectedStatRecord* row = BoxRow(PlayerCounters::GetSummonLevel());
    if (!row) return items;
    // Gold and gems must stay at positions 0 and 1, where OnClickOpenBox reads them by index.
    items.emplace_back(1001, static_cast<int64_t>(boxes) * row->GetCoin());
    items.emplace_back(1002, static_cast<int64_t>(boxes) * row->GetGem());
    // A row with 4, 2 and 1 copies gives 12, 6 and 3 for three boxes; the top grade starts at 0
    // and doesn't grow with the boxes.
    int copies[WeaponCatalog::kGradeCount] = {boxes * row->GetBox01(), boxes * row->GetBox02(),
                                              boxes * row->GetBox03(), 0};
    // The roll runs from 0 to 999, so GetProb counts thousandths: 25 wins on 0 to 24, or 2.5
    // percent.
    engine::Random& random = engine::Random::Gameplay();
    // One chance per summon, however many boxes.
    if (random.Range(0, 1000) < row->GetProb()) copies[3] = 1;

    // A new player's first summon gives only the starter weapon; the first rare of box level 2 is 2300.
    const bool starterOnly = PlayerCounters::weaponLevels.GetAt(kStarterIndex) == 1 &&
                             PlayerCounters::weaponPieces.GetAt(kStarterIndex) == 0;
    // Fixed for the whole summon, so each copy of grade 1 drawn in it becomes 2300.
    const bool rareStarter = PlayerCounters::GetSummonLevel() == kRareStarterBoxLevel &&
                             PlayerCounters::weaponLevels.GetAt(kRareStarterIndex) == 0 &&
                             PlayerCounters::weaponPieces.GetAt(kRareStarterIndex) == 0;
    const WeaponCatalog& catalog = WeaponCatalog::Instance();
    for (int grade = 0; grade < WeaponCatalog::kGradeCount; ++grade) {
        const int pool = BalanceFormulas::GetSummonPoolIndex(grade, copies[grade]);
        const std::vector<int32_t> candidates = catalog.PickDistinctWeaponIds(grade, pool);
        // Leaves the loop, higher grades included; an empty list would give the draw below nothing
        // to index.
        if (candidates.empty()) break;
        for (int i = 0; i < copies[grade]; ++i) {
            // Draws with replacement: the same candidate may come up again and is merged by
            // AddItem.
            int id = candidates[static_cast<size_t>(random.Range(0, static_cast<int>(candidates.size())))];
            if (starterOnly)
                id = kStarterWeapon;
            else if (grade == 1 && rareStarter)
                id = kRareStarterWeapon;
            AddItem(items, id, 1);
        }
    }
    return items;
}

void UIPanelSummonWeapon::OnClickOpenBox(engine::Node* sender) {
    const int boxes = m_summonCount;
    const int cost = BoxCost() * boxes;
    if (boxes <= 0 || Stones() < cost) return;
    const int level = PlayerCounters::GetSummonLevel();
    // Level and row are those at the click and stay in use after the experience has changed.
    const ProtectedStatRecord* row = BoxRow(level);
    if (!row) return;
    PlaySound("Button00");
    const ShopItemList items = DrawBoxes(boxes);

    // The gold bonus raises the gold added; the list shows the boxes' own gold.
    PlayerCounters::SetGold(PlayerValues::AddClamped(PlayerValues::ApplyGoldBonus(items[0].second)));
    PlayerCounters::SetGems(PlayerValues::AddGemsClamped(static_cast<int>(items[1].second)));
    PlayerCounters::SetSummonStones(PlayerValues::AddStonesClamped(-cost));

    SaveDataManager& save = SaveDataManager::GetInstance();
    const int maxExp = WeaponSummonTables::GetInstance().GetBoxTable().GetMaxExp();
    if (PlayerCounters::GetSummonExp() < maxExp) {
        PlayerCounters::SetSummonExp(std::min(PlayerCounters::GetSummonExp() + boxes, maxExp));
        save.SaveField("D0");
        // If the level ends at 20, 15 points and 10 boxes give 25 and raise it by one; the points
        // beyond 20 are kept.
        if (PlayerCounters::GetSummonExp() >= row->GetExp()) {
            PlayerCounters::SetSummonLevel(level + 1);
            save.SaveField("C9");
            MissionBook::GetInstance().RaiseMissionProgress(kBoxLevelMission, level + 1, true);
            boxLevelUpPending = true;
        }
    }
    // These two are given an amount to add, while the level mission above is given the new level
    // itself.
    DailyQuestTable::GetInstance().AddQuestProgress(kBoxesQuest, boxes, true);
    MissionBook::GetInstance().AddMissionProgress(kBoxesMission, boxes, true);

    const WeaponCatalog& catalog = WeaponCatalog::Instance();
    // Ids 1001 and 1002 share the list but were booked above, so the id test leaves them out.
    for (const auto& [id, count] : items)
        if (id >= WeaponCatalog::kFirstWeaponId) catalog.AddWeaponCopies(id, static_cast<int>(count));
    save.SaveFields({"A0", "A1", "A2", "E6", "E7"});

    UIPanelMainShopGetItems::typeOfClose = 1;
    if (GameBasic* scene = GameBasic::Instance())
        if (auto* box = scene->GetPanel<UIPanelMainShopOpenBox>()) box->Show(0, items);
    OnOut(false);
}
