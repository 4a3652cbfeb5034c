/*
 * Runs a screen with two views, potentials raised with gold and artifacts drawn with pieces, and
 * the pressed tab decides which one is shown and refreshed. Both purchases keep one order: check
 * the price, decide the result, change the counters, save, report to the missions, and only then
 * start the display, so closing the screen cannot alter an outcome. The upgrade display is a
 * routine that blocks clicks while its roulette spins and ends in the result popup. A repeating
 * update keeps the artifact counts and the notice current while the screen is enabled.
 */
#include "progression/UIPanelMainPotential.h"

#include <algorithm>
#include <string>

#include "core/define/GameDefine.h"
#include "core/player/PlayerCounters.h"
#include "core/player/PlayerValues.h"
#include "core/save/SaveDataManager.h"
#include "core/tables/ArtifactTable.h"
#include "core/tables/BalanceFormulas.h"
#include "core/tables/MissionBook.h"
#include "core/tables/PotentialTable.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/TextFormat.h"
#include "platform/widgets/Grid.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/LocalText.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/UiSystem.h"
#include "frame/GameBasic.h"
#include "frame/ScrollViewPosition.h"
#include "frame/ToggleButton.h"
#include "progression/GrowthUi.h"
#include "progression/UIPanelMainPotentialContent.h"
#include "progression/UIPanelMainPotentialSummon.h"

namespace {

constexpr int kPotentialMission = 1613;
constexpr int kSummonMission = 1614;
// A draw of the table's free share yields no artifact and is drawn again, this many times at most.
constexpr int kDrawAttempts = 1000;
constexpr float kResultCloseDelay = 1.0f;
constexpr float kScrollDelay = 0.1f;
// The highest index ScrollToActionableArtifact accepts as a target.
constexpr int kNoUpgradable = 99;

int PotentialLevel(int index) {
    return PlayerCounters::potentialLevels.GetAt(index);
}

// The table is keyed by id, the first potential's id plus the index. An index without a row gives
// null, which callers have to check.
const FormulaHolder* PotentialRow(int index) {
    const auto& rows = PotentialTable::GetInstance().GetPotentials();
    auto it = rows.find(PotentialTable::kFirstPotential + index);
    return it == rows.end() ? nullptr : &it->second;
}

}  // namespace

// Copies the wiring of the source; the pointers still aim at the source's nodes until OnCloned
// remaps them. The artifact cells are left out, so a clone does not share those of its source. A
// new wired field needs an entry here and in OnCloned.
UIPanelMainPotential::UIPanelMainPotential(const UIPanelMainPotential& o)
    : UIPanelBasic(o),
      m_btnTabs01(o.m_btnTabs01),
      m_viewType(o.m_viewType),
      m_tabType(o.m_tabType),
      m_btnUpgrade(o.m_btnUpgrade),
      m_btnMaxLv(o.m_btnMaxLv),
      m_btnPotential(o.m_btnPotential),
      m_strTotalLv(o.m_strTotalLv),
      m_strCostOfUpgrade(o.m_strCostOfUpgrade),
      m_strPotentialLv(o.m_strPotentialLv),
      m_strPotentialPoint(o.m_strPotentialPoint),
      m_randomFocus(o.m_randomFocus),
      m_panelOfResult(o.m_panelOfResult),
      m_objectResultCloseTab(o.m_objectResultCloseTab),
      m_btnExitResult(o.m_btnExitResult),
      m_strResultLv(o.m_strResultLv),
      m_strResultName(o.m_strResultName),
      m_strResultPointPrev(o.m_strResultPointPrev),
      m_strResultPointNext(o.m_strResultPointNext),
      m_indexOfResult(o.m_indexOfResult),
      m_btnArtifactSummonx01(o.m_btnArtifactSummonx01),
      m_btnArtifactSummonx10(o.m_btnArtifactSummonx10),
      m_obContentOfArtifact(o.m_obContentOfArtifact),
      m_gridOfArtifact(o.m_gridOfArtifact),
      m_strArtifactPiece(o.m_strArtifactPiece),
      m_strArtifactEssence(o.m_strArtifactEssence),
      m_noticArtifact(o.m_noticArtifact),
      m_scrollViewPosition(o.m_scrollViewPosition) {}

void UIPanelMainPotential::OnCreate() {
    UIPanelBasic::OnCreate();
    // The listeners hold a handle and not `this`: once the screen is gone, Get gives null and the
    // click is dropped.
    auto self = HandleAs<UIPanelMainPotential>();
    auto wire = [&](engine::Node* button, void (UIPanelMainPotential::*handler)(engine::Node*)) {
        GameDefine::Define::AddClickEventListener(button, [self, handler](engine::Node* sender) {
            if (UIPanelMainPotential* screen = self.Get()) (screen->*handler)(sender);
        });
    };
    wire(m_btnUpgrade, &UIPanelMainPotential::OnClickUpgrade);
    wire(m_btnExitResult, &UIPanelMainPotential::OnClickExitResult);
    wire(m_btnArtifactSummonx01, &UIPanelMainPotential::OnClickSummonArtifact1);
    wire(m_btnArtifactSummonx10, &UIPanelMainPotential::OnClickSummonArtifact10);
    // Tabs listen to presses instead of clicks; the listener also reports the release, which
    // OnPressTab ignores.
    for (ToggleButton* tab : m_btnTabs01)
        if (tab)
            GameDefine::Define::AddPressEventListener(tab->GetNode(),
                                                      [self](engine::Node* button, bool pressed) {
                                                          if (UIPanelMainPotential* screen = self.Get())
                                                              screen->OnPressTab(button, pressed);
                                                      });
}

void UIPanelMainPotential::OnEnable() {
    // Runs at once and then twice a second. The lambda holds a bare `this`, so the cancelling in
    // OnDisable is what ends it.
    InvokeRepeating([this] { UpdateLabel(); }, 0, 0.5f);
}

void UIPanelMainPotential::OnDisable() {
    // The roulette lifts its block only when it has finished. A screen disabled in mid-spin would
    // otherwise leave the input of the whole UI blocked.
    BlockClicks(false);
    CancelAllInvokes();
}

void UIPanelMainPotential::OnCloned(const engine::CloneMap& map) {
    UIPanelBasic::OnCloned(map);
    // Taken by reference, so the remapped pointer lands in the array. An entry missed in this
    // method would keep steering the source's control.
    for (ToggleButton*& tab : m_btnTabs01) RemapComponent(map, tab);
    for (auto* group : {&m_viewType, &m_tabType})
        for (engine::Node*& node : *group) map.RemapInPlace(node);
    for (engine::Node*& node : m_btnPotential) map.RemapInPlace(node);
    // The list holds addresses because a list of the pointers themselves would only remap copies.
    for (engine::Node** node :
         {&m_btnUpgrade, &m_btnMaxLv, &m_randomFocus, &m_panelOfResult, &m_objectResultCloseTab,
          &m_btnExitResult, &m_btnArtifactSummonx01, &m_btnArtifactSummonx10, &m_noticArtifact})
        map.RemapInPlace(*node);
    for (auto* group : {&m_strPotentialLv, &m_strPotentialPoint})
        for (widgets::Label*& label : *group) RemapComponent(map, label);
    for (widgets::Label** label :
         {&m_strTotalLv, &m_strCostOfUpgrade, &m_strResultLv, &m_strResultName, &m_strResultPointPrev,
          &m_strResultPointNext, &m_strArtifactPiece, &m_strArtifactEssence})
        RemapComponent(map, *label);
    RemapComponent(map, m_indexOfResult);
    RemapComponent(map, m_obContentOfArtifact);
    RemapComponent(map, m_gridOfArtifact);
    RemapComponent(map, m_scrollViewPosition);
}

// The number of decimals also picks the unit: 12.5 with one decimal gives "+12.5%", and 1200 with
// none gives "+1,200". An index out of range is treated as having none.
std::string UIPanelMainPotential::FormatPotentialValue(int index, double value) {
    const int decimals = index >= 0 && index < kPotentials ? potentialFormats[static_cast<size_t>(index)] : 0;
    return engine::Format(decimals == 1 ? "+{0}%" : "+{0}", growth::FormatN(value, decimals));
}

engine::Node* UIPanelMainPotential::GetTabButtonOfPotential() const {
    return m_btnTabs01[0] ? m_btnTabs01[0]->GetNode() : nullptr;
}

engine::Node* UIPanelMainPotential::GetTabButtonOfArtifact() const {
    return m_btnTabs01[1] ? m_btnTabs01[1]->GetNode() : nullptr;
}

// Positions follow the order of the artifact table. The result is null until the artifact view has
// been shown once, since that is when the cells are made.
UIPanelMainPotentialContent* UIPanelMainPotential::GetArtifactContent(int position) const {
    if (position < 0 || position >= static_cast<int>(artifactCells.size())) return nullptr;
    return artifactCells[static_cast<size_t>(position)];
}

// Works on the input of the whole world's UI and not just this screen, so a block has to be
// followed by a release.
void UIPanelMainPotential::BlockClicks(bool block) {
    widgets::UiSystem::Of(GetWorld()).input.SetBlockAll(block);
}

// ---- showing ----

void UIPanelMainPotential::Show() {
    UIPanelBasic::Show();
    m_isRunningUpgrade = false;
    growth::SetShown(m_randomFocus, false);
    // A screen closed during an upgrade comes back without its popup: the upgrade was saved at the press.
    growth::SetShown(m_panelOfResult, false);
    // The tab chosen last is kept, and the buttons are set to match it.
    ToggleButton::Initialize(m_btnTabs01, tabIndex);
    // Progress equal to kLastLockedStage still counts as locked. UpdateLabel later reads this
    // state back from entry 0 of m_tabType.
    const bool locked = PlayerCounters::GetStageProgress() <= kLastLockedStage;
    growth::SetShown(m_tabType[0], locked);
    growth::SetShown(m_tabType[1], !locked);
    if (m_scrollViewPosition)
        m_scrollViewPosition->Initialize(static_cast<int>(ArtifactTable::GetInstance().Rows().size()));
    UpdateWindow();
}

// Only the visible view is refreshed; the other catches up when its tab is pressed. An index other
// than 1 counts as the potential view.
void UIPanelMainPotential::UpdateWindow() {
    for (size_t k = 0; k < m_viewType.size(); ++k)
        growth::SetShown(m_viewType[k], static_cast<int>(k) == tabIndex);
    if (tabIndex == 1)
        UpdateArtifactView();
    else
        UpdatePotentialView();
}

void UIPanelMainPotential::OnPressTab(engine::Node* button, bool pressed) {
    if (!pressed) return;
    for (size_t i = 0; i < m_btnTabs01.size(); ++i) {
        if (!m_btnTabs01[i] || m_btnTabs01[i]->GetNode() != button) continue;
        tabIndex = static_cast<int>(i);
        UpdateWindow();
        return;
    }
}

void UIPanelMainPotential::UpdatePotentialView() {
    const PotentialTable& table = PotentialTable::GetInstance();
    const int total = table.GetTotalLevel();
    const int maxTotal = table.GetTotalMaxLevel();
    const int64_t cost = table.GetNextPotentialCost();
    growth::SetText(m_strTotalLv, engine::Format("Lv. {0}", total));
    growth::SetText(m_strCostOfUpgrade, engine::Format("#a {0}", cost));
    for (int i = 0; i < kPotentials; ++i) {
        const FormulaHolder* row = PotentialRow(i);
        if (!row) continue;
        const int level = PotentialLevel(i);
        const size_t k = static_cast<size_t>(i);
        // A finished potential shows "M" instead of its number: with a maximum of 50, level 49
        // reads "49" and level 50 reads "M".
        growth::SetText(m_strPotentialLv[k], level < row->GetMaxLevel() ? std::to_string(level) : "M");
        growth::SetText(m_strPotentialPoint[k], FormatPotentialValue(i, row->GetValue(level)));
    }
    // Once the total is at its maximum, the upgrade button gives way to the max-level one, and its
    // price no longer matters.
    const bool open = total < maxTotal;
    growth::SetShown(m_btnUpgrade, open);
    growth::SetShown(m_btnMaxLv, !open);
    // Gold equal to the price is enough. The repeating label update does not touch this button, so
    // gold earned meanwhile shows at the next UpdateWindow.
    if (open) GameDefine::Define::SetButtonEnable(m_btnUpgrade, PlayerCounters::GetGold() >= cost, true);
}

// ---- potential upgrade ----

void UIPanelMainPotential::OnClickUpgrade(engine::Node* sender) {
    const PotentialTable& table = PotentialTable::GetInstance();
    const int64_t cost = table.GetNextPotentialCost();
    // Checked again at the press, as the button shows the state of the last refresh and the gold
    // may have changed since.
    if (PlayerCounters::GetGold() < cost || table.GetTotalLevel() >= table.GetTotalMaxLevel()) return;
    // Only potentials below their own maximum take part: if index 1 of 0 to 3 is full, the list is
    // {0, 2, 3} and the draw picks a position in it, not a potential index.
    std::vector<int> open;
    for (int i = 0; i < kPotentials; ++i)
        if (const FormulaHolder* row = PotentialRow(i); row && PotentialLevel(i) < row->GetMaxLevel())
            open.push_back(i);
    // The draw below needs at least one entry.
    if (open.empty()) return;

    PlaySound("Roulette00");
    m_isRunningUpgrade = true;
    // Decided and saved with its gold now; the roulette only shows the result.
    const int result =
        open[static_cast<size_t>(engine::Random::Gameplay().Range(0, static_cast<int>(open.size())))];
    // Kept for ShowUpgradeResult, which runs after the roulette and takes no argument.
    lastUpgradedIndex = result;
    PlayerCounters::SetGold(PlayerValues::AddClamped(-cost));
    PlayerCounters::potentialLevels.SetAt(result, PotentialLevel(result) + 1);
    SaveDataManager::GetInstance().SaveFields({"A0", "F6"});
    // Read after the level was raised, so the total includes this upgrade. The mission gets the
    // total reached, whereas the artifact summon adds its count.
    MissionBook::GetInstance().RaiseMissionProgress(kPotentialMission, table.GetTotalLevel(), true);
    StartRoutine(UpgradeRoulette(result));
}

// Shows a result that is already decided. Its flashes draw from the cosmetic generator, so they do
// not advance the gameplay one.
engine::Routine UIPanelMainPotential::UpgradeRoulette(int result) {
    BlockClicks(true);
    auto flashAt = [this](int index) {
        engine::Node* focus = m_randomFocus;
        engine::Node* cell = m_btnPotential[static_cast<size_t>(index)];
        if (!focus || !cell) return;
        // The focus becomes a child of the lit cell, and its local scale and position are reset so
        // that it sits exactly on it.
        focus->SetParent(cell, false);
        focus->SetLocalScale({1, 1, 1});
        focus->SetLocalPosition({0, 0, 0});
        focus->SetActive(true);
    };
    for (int flash = 1; flash <= kFlashes; ++flash) {
        // The flashes before the last go to random cells, and the same cell may come twice in a
        // row; the last lands on `result`.
        flashAt(flash < kFlashes ? engine::Random::Cosmetic().Range(0, kPotentials) : result);
        co_await engine::WaitSeconds{kFlashSeconds};
    }
    for (bool shown : {false, true, false, true}) {
        growth::SetShown(m_randomFocus, shown);
        co_await engine::WaitSeconds{kBlinkSeconds};
    }
    growth::SetShown(m_randomFocus, false);
    // The new level reaches the labels only now; an earlier refresh would give the result away
    // while the focus still moves.
    UpdateWindow();
    // Released before the popup opens, because closing the popup takes a click.
    BlockClicks(false);
    PlaySound("TakeItem00");
    co_await ShowUpgradeResult();
}

engine::Routine UIPanelMainPotential::ShowUpgradeResult() {
    growth::SetShown(m_objectResultCloseTab, false);
    growth::SetShown(m_panelOfResult, true);
    const int i = lastUpgradedIndex;
    const int id = PotentialTable::kFirstPotential + i;
    const int level = PotentialLevel(i);
    if (m_indexOfResult) m_indexOfResult->spriteName = std::to_string(id);
    growth::SetText(m_strResultLv, std::to_string(level));
    growth::SetText(m_strResultName, widgets::LocalText::GetText("Potential" + std::to_string(id)));
    if (const FormulaHolder* row = PotentialRow(i)) {
        // The level was raised at the press, so the value before is one level down: a potential
        // now at 8 compares the values of 7 and 8.
        growth::SetText(m_strResultPointPrev, FormatPotentialValue(i, row->GetValue(level - 1)));
        growth::SetText(m_strResultPointNext, FormatPotentialValue(i, row->GetValue(level)));
    }
    // For this second the close control stays hidden and OnClickExitResult ignores clicks, so a
    // hasty tap cannot dismiss the result unseen.
    co_await engine::WaitSeconds{kResultCloseDelay};
    growth::SetShown(m_objectResultCloseTab, true);
}

void UIPanelMainPotential::OnClickExitResult(engine::Node* sender) {
    if (!growth::IsShown(m_objectResultCloseTab)) return;
    growth::SetShown(m_panelOfResult, false);
    m_isRunningUpgrade = false;
}

// ---- artifacts ----

void UIPanelMainPotential::UpdateArtifactView() {
    // The cells are made on the first visit and reused afterwards; later visits only repaint them.
    if (artifactCells.empty() && m_obContentOfArtifact) {
        for (const ArtifactRow& row : ArtifactTable::GetInstance().Rows()) {
            UIPanelMainPotentialContent* cell =
                GetObjectOfMemPool(artifactCellPool, artifactCells, m_obContentOfArtifact);
            if (!cell) break;
            cell->SetIdnr(row.Id);
            // The pool call above is given this list, so each cell is recorded before the next is
            // requested.
            artifactCells.push_back(cell);
        }
        if (m_gridOfArtifact) m_gridOfArtifact->Reposition();
    }
    UpdateLabel();
    RepaintWindow();
}

// The counts are written only on the artifact tab. The notice is updated on both tabs, so it can
// call the player over from the potentials, but not while the locked display is active.
void UIPanelMainPotential::UpdateLabel() {
    if (tabIndex == 1) {
        growth::SetText(m_strArtifactPiece, std::to_string(PlayerCounters::GetArtifactPieces()));
        growth::SetText(m_strArtifactEssence, std::to_string(PlayerCounters::GetArtifactEssence()));
    }
    if (m_tabType[0] && !m_tabType[0]->ActiveSelf())
        growth::SetShown(m_noticArtifact, ArtifactTable::GetInstance().FindUpgradable() >= 0);
}

// Does nothing on the potential tab, as switching to the artifacts repaints anyway.
void UIPanelMainPotential::RepaintWindow() {
    if (tabIndex != 1) return;
    for (UIPanelMainPotentialContent* cell : artifactCells) cell->Initialize();
    const int pieces = PlayerCounters::GetArtifactPieces();
    GameDefine::Define::SetButtonEnable(m_btnArtifactSummonx01, pieces >= kSinglePrice, true);
    GameDefine::Define::SetButtonEnable(m_btnArtifactSummonx10, pieces >= kTenPrice, true);
    // An inactive screen starts no routine and skips the scrolling.
    if (GetNode()->ActiveInHierarchy()) StartRoutine(ScrollToActionableArtifact());
}

engine::Routine UIPanelMainPotential::ScrollToActionableArtifact() {
    co_await engine::WaitSeconds{kScrollDelay};
    // Looked up after the wait, so the target matches the state at the moment of scrolling; a
    // negative index means there is nothing to scroll to.
    const int a = ArtifactTable::GetInstance().FindUpgradable();
    if (a >= 0 && a <= kNoUpgradable && m_scrollViewPosition) m_scrollViewPosition->SetPositionScrollView(a);
}

// All draws are collected before any counter changes, so the early return in the loop cannot leave
// a summon half paid.
void UIPanelMainPotential::SummonArtifacts(int price, int count) {
    if (PlayerCounters::GetArtifactPieces() < price) return;
    ArtifactTable& table = ArtifactTable::GetInstance();
    // Draws counted by id, in the order each id first came up.
    std::vector<std::pair<int, int>> drawn;
    for (int n = 0; n < count; ++n) {
        int id = 0;
        for (int attempt = 0; attempt < kDrawAttempts && id == 0; ++attempt) id = table.PickArtifactId();
        if (id == 0 || !table.GetRow(id)) {
            // A table that yields no artifact costs nothing.
            engine::LogError("artifact summon: the artifact table yields no artifact");
            return;
        }
        // While entry 0 has neither level nor copies, a single draw is replaced by kFirstArtifact,
        // provided the table has it. A draw of ten keeps what it rolled.
        if (count == 1 && PlayerCounters::artifactLevels.GetAt(0) <= 0 &&
            PlayerCounters::artifactCopies.GetAt(0) <= 0 && table.GetRow(kFirstArtifact))
            id = kFirstArtifact;
        // Draws of 7, 3 and 7 become (7, 2) and (3, 1).
        auto it = std::find_if(drawn.begin(), drawn.end(), [id](const auto& e) { return e.first == id; });
        if (it == drawn.end())
            drawn.emplace_back(id, 1);
        else
            ++it->second;
    }
    PlayerCounters::SetArtifactPieces(PlayerValues::AddArtifactPiecesClamped(-price));
    for (const auto& [id, n] : drawn) {
        // The loop above kept only ids that have a row, so the pointer is not null here.
        const ArtifactRow& row = *table.GetRow(id);
        // Copies of a finished artifact turn into essence: three of them at a value of 20 give 60.
        // Otherwise they are added to the copies already held.
        if (row.IsMaxLevel())
            PlayerCounters::SetArtifactEssence(PlayerValues::AddArtifactEssenceClamped(
                n * BalanceFormulas::GetArtifactEssenceValue(row.GetRare())));
        else
            PlayerCounters::artifactCopies.SetAt(row.index,
                                                 PlayerCounters::artifactCopies.GetAt(row.index) + n);
    }
    // One save after the last change stores the price and the goods together.
    SaveDataManager::GetInstance().SaveFields({"A4", "G0", "A5"});
    MissionBook::GetInstance().AddMissionProgress(kSummonMission, count, true);
    // The reveal only displays what has been credited; without a scene or panel the artifacts are
    // kept all the same.
    if (GameBasic* scene = GameBasic::Instance())
        if (auto* reveal = scene->GetPanel<UIPanelMainPotentialSummon>()) reveal->ShowWithProducts(drawn);
    // Refreshes the cells and the price checks of both buttons; the piece count itself follows
    // with the next UpdateLabel.
    RepaintWindow();
}
