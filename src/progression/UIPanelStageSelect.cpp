/*
 * Lets the player pick the stage of the next battle in two popups. The chapter popup paints its
 * locks and captions when shown, and a click on a chapter passes that chapter's first and last
 * stage to the second popup, which builds one pooled cell per stage. A cell click travels up to
 * its list through SelectItem, and the enter button hands the selected stage to the lobby. Locks
 * rest on the stage progress, read afresh at each use, so painting and clicking apply the same
 * rule.
 */
#include "progression/UIPanelStageSelect.h"

#include <string>

#include "core/define/GameDefine.h"
#include "core/player/PlayerCounters.h"
#include "core/player/PlayerValues.h"
#include "platform/engine/TextFormat.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/LocalText.h"
#include "platform/widgets/Table.h"
#include "frame/GameBasic.h"
#include "frame/ScrollViewPosition.h"
#include "frame/UIPanelMainLobby.h"

namespace {

// Progress counts the open stage itself: a value of 11 opens stage 11 and those below it.
int HighestStage() {
    return PlayerCounters::GetStageProgress();
}

}  // namespace

// ---- chapters ----

void UIPanelStageSelect::OnCreate() {
    UIPanelBasic::OnCreate();
    auto self = HandleAs<UIPanelStageSelect>();
    for (engine::Node* button : m_btnDetail)
        GameDefine::Define::AddClickEventListener(button, [self](engine::Node* sender) {
            if (UIPanelStageSelect* screen = self.Get()) screen->onClickChapter(sender);
        });
}

void UIPanelStageSelect::OnCloned(const engine::CloneMap& map) {
    UIPanelBasic::OnCloned(map);
    // The copied pointers still name the source's nodes, so a new widget field needs its line here
    // as well; left out, the copy would paint and test the source's widgets.
    for (engine::Node*& node : m_btnDetail) map.RemapInPlace(node);
    for (engine::Node*& node : m_objLock) map.RemapInPlace(node);
    for (widgets::Label*& label : m_strLock) RemapComponent(map, label);
    for (widgets::Label*& label : m_strStage) RemapComponent(map, label);
    map.RemapInPlace(m_scrollView);
}

void UIPanelStageSelect::Show() {
    using widgets::LocalText;
    const int highest = HighestStage();
    const std::string stage = LocalText::GetText("Stage");
    const std::string clear = LocalText::GetText("Clear");
    for (size_t i = 0; i < kChapters.size(); ++i) {
        const StageChapter chapter = kChapters[i];
        // Chapter 2 starts at 11, so progress 10 shows its lock and 11 hides it.
        if (engine::Node* lock = m_objLock[i]) lock->SetActive(highest < chapter.first);
        // The stage whose clear opens the chapter.
        if (m_strLock[i])
            m_strLock[i]->SetText(engine::Format("{0} {1}{2}", stage, chapter.first - 1, clear));
        if (m_strStage[i])
            m_strStage[i]->SetText(engine::Format("{0}~{1}{2}", chapter.first, chapter.last, stage));
    }
    UIPanelBasic::Show();
}

void UIPanelStageSelect::onClickChapter(engine::Node* button) {
    for (size_t i = 0; i < kChapters.size(); ++i) {
        // The null test keeps a missing sender from matching an unset entry of m_btnDetail.
        if (!button || m_btnDetail[i] != button) continue;
        PlaySound("PopUp");
        if (GameBasic* scene = GameBasic::Instance())
            if (auto* list = scene->GetPanel<UIPanelStageSelectDiff>())
                list->Show(kChapters[i].first, kChapters[i].last);
        return;
    }
}

// ---- the chapter's stages ----

UIPanelStageSelectDiff::UIPanelStageSelectDiff(const UIPanelStageSelectDiff& o)
    : UIPanelBasic(o),
      m_obContent(o.m_obContent),
      m_scrollView(o.m_scrollView),
      m_table(o.m_table),
      m_btnEnterBattle(o.m_btnEnterBattle),
      m_selectForcus(o.m_selectForcus) {}

void UIPanelStageSelectDiff::OnCreate() {
    UIPanelBasic::OnCreate();
    auto self = HandleAs<UIPanelStageSelectDiff>();
    GameDefine::Define::AddClickEventListener(m_btnEnterBattle, [self](engine::Node* sender) {
        if (UIPanelStageSelectDiff* screen = self.Get()) screen->onClickEnterBattle(sender);
    });
}

void UIPanelStageSelectDiff::OnCloned(const engine::CloneMap& map) {
    UIPanelBasic::OnCloned(map);
    RemapComponent(map, m_obContent);
    RemapComponent(map, m_scrollView);
    RemapComponent(map, m_table);
    map.RemapInPlace(m_btnEnterBattle);
    map.RemapInPlace(m_selectForcus);
}

void UIPanelStageSelectDiff::Show(int first, int last) {
    const int current = PlayerValues::selectedStage.GetAt(0);
    firstStage = first;
    lastStage = last;
    // With stage 30 stored, chapter 26 to 45 opens on 30 and chapter 46 to 65 on 46.
    selectedStage = first <= current && current <= last ? current : first;

    // Must come before the loop: activeCells is appended to below and its size becomes the scroll
    // length, and the chapters differ in length, from 10 to 30 stages.
    ResetMemPoolsOfScrollIItem(pooledCells, activeCells);
    if (m_selectForcus) m_selectForcus->SetActive(false);
    UIPanelStageSelectDiffContent* selectedCell = nullptr;
    for (int stage = first; stage <= last; ++stage) {
        UIPanelStageSelectDiffContent* cell = GetObjectOfMemPool(pooledCells, activeCells, m_obContent);
        // Without a cell the list ends here, and the popup still opens with those made so far.
        if (!cell) break;
        engine::Node* node = cell->GetNode();
        node->SetName(engine::Format("{0:D2}", stage));
        if (m_table) node->SetParent(m_table->GetNode(), false);
        node->SetLocalScale({1, 1, 1});
        activeCells.push_back(cell);
        cell->Initialize(stage);
        if (stage == selectedStage) selectedCell = cell;
    }
    if (m_table) m_table->Reposition();
    if (m_scrollView) {
        m_scrollView->Initialize(static_cast<int>(activeCells.size()));
        m_scrollView->ResetPosition();
    }
    UIPanelBasic::Show();
    // Comes last because the marker is placed on the cell's node, which has its final position
    // after Reposition.
    if (selectedCell) SelectionFocus(m_selectForcus, selectedCell->GetNode(), true, 0, 0);
}

void UIPanelStageSelectDiff::SelectItem(UIPanelStageSelectDiffContent* cell, int stage) {
    selectedStage = stage;
    if (cell) SelectionFocus(m_selectForcus, cell->GetNode(), true, 0, 0);
}

void UIPanelStageSelectDiff::onClickEnterBattle(engine::Node* sender) {
    // Show may preselect a locked stage, as it falls back on the chapter's first one; this test
    // keeps it from reaching the lobby.
    if (HighestStage() < selectedStage) return;
    PlaySound("Button00");
    GameBasic* scene = GameBasic::Instance();
    if (!scene) return;
    if (auto* lobby = dynamic_cast<UIPanelMainLobby*>(scene->FindPanel("PanelMainLobby")))
        lobby->SetCurrStage(selectedStage);
    if (UIPanelBasic* chapters = scene->FindPanel(GameBasic::PanelNameOf<UIPanelStageSelect>()))
        chapters->OnOut(false);
    OnOut(false);
}

// ---- one stage ----

void UIPanelStageSelectDiffContent::OnCreate() {
    auto self = HandleAs<UIPanelStageSelectDiffContent>();
    GameDefine::Define::AddClickEventListener(GetNode(), [self](engine::Node* sender) {
        if (UIPanelStageSelectDiffContent* cell = self.Get()) cell->onClickStage(sender);
    });
}

void UIPanelStageSelectDiffContent::OnCloned(const engine::CloneMap& map) {
    RemapComponent(map, m_strNumber);
}

void UIPanelStageSelectDiffContent::Initialize(int value) {
    stage = value;
    if (m_strNumber) m_strNumber->SetText(std::to_string(value));
    // onClickStage repeats this comparison and doesn't rely on the button's state.
    GameDefine::Define::SetButtonForceEnable(GetNode(), HighestStage() >= value, false);
}

void UIPanelStageSelectDiffContent::onClickStage(engine::Node* sender) {
    if (HighestStage() < stage) return;
    if (GameDefine::Define* define = GameDefine::Define::get()) define->PlayWave("Button02", false);
    // The list is looked up among the node's ancestors, so a cell must stay inside the popup's
    // tree.
    if (auto* list = GetNode()->GetComponentInParent<UIPanelStageSelectDiff>()) list->SelectItem(this, stage);
}
