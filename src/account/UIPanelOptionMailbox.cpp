/*
 * Lists the player's mails as pooled rows that hold only a mail id and read title and claimed
 * state from PlayerCounters::mailbox whenever they are filled. Tapping a row opens the reading
 * screen for that id, which calls InvalidateMaildata here after a claim.
 */
#include "account/UIPanelOptionMailbox.h"

#include "core/player/PlayerCounters.h"
#include "platform/widgets/Grid.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/LocalText.h"
#include "platform/widgets/ScrollView.h"
#include "frame/GameBasic.h"
#include "account/AccountScreen.h"
#include "account/UIPanelOptionMailOpen.h"

// ---- row ----

void UIPanelOptionMailboxContent::OnCreate() {
    WireClick(*this, m_btnShow, &UIPanelOptionMailboxContent::OnClickShow);
}

void UIPanelOptionMailboxContent::OnCloned(const engine::CloneMap& map) {
    map.RemapInPlace(m_btnShow);
    RemapComponent(map, m_strTitle);
    RemapComponent(map, m_strShowOpen);
}

// Serves both the first fill and the later refresh, so the colour is set each time: a claimed
// title goes from 1 to 0.75 in each colour channel.
void UIPanelOptionMailboxContent::Initialize(int64_t mailId) {
    m_mailId = mailId;
    const auto it = PlayerCounters::mailbox.find(mailId);
    if (m_strTitle && it != PlayerCounters::mailbox.end()) {
        m_strTitle->color = it->second.isClaimed ? kClaimedColor : kOpenColor;
        m_strTitle->SetText(it->second.title);
    }
    if (m_strShowOpen) m_strShowOpen->SetText(widgets::LocalText::GetText("View"));
}

void UIPanelOptionMailboxContent::OnClickShow(engine::Node* sender) {
    if (GameDefine::Define* define = GameDefine::Define::get()) define->PlayWave("Button00", false);
    GameBasic* scene = GameBasic::Instance();
    if (!scene) return;
    if (auto* mail = scene->GetPanel<UIPanelOptionMailOpen>()) mail->ShowWindow(m_mailId);
}

// ---- list ----

void UIPanelOptionMailbox::OnCloned(const engine::CloneMap& map) {
    UIPanelBasic::OnCloned(map);
    RemapComponent(map, m_obContent);
    RemapComponent(map, m_scrollView);
    RemapComponent(map, m_grid);
    map.RemapInPlace(m_obNoData);
}

void UIPanelOptionMailbox::Show() {
    // The template sits inside the grid and would otherwise appear as a row of its own.
    if (m_obContent) m_obContent->GetNode()->SetActive(false);
    // The rows of the last show must be handed back before the loop draws from the pool, or
    // m_cells would still list them beside the new ones.
    ResetMemPoolsOfScrollIItem(m_cellPool, m_cells);
    for (const auto& [id, mail] : PlayerCounters::mailbox) {
        UIPanelOptionMailboxContent* row = GetObjectOfMemPool(m_cellPool, m_cells, m_obContent);
        if (!row) break;
        row->Initialize(id);
        m_cells.push_back(row);
    }
    // Judged by the rows really built, not by the mailbox size, so the notice also appears when no
    // row could be made.
    SetShown(m_obNoData, m_cells.empty());
    if (m_scrollView) SetShown(m_scrollView->GetNode(), !m_cells.empty());
    if (m_grid) m_grid->Reposition();
    OnIn();
}

void UIPanelOptionMailbox::InvalidateMaildata(int64_t mailId) {
    for (UIPanelOptionMailboxContent* row : m_cells)
        if (row && row->GetIdent() == mailId) {
            row->Initialize(mailId);
            return;
        }
}

void UIPanelOptionMailbox::OnDisable() {
    UIPanelBasic::OnDisable();
    if (GameBasic* scene = GameBasic::Instance()) scene->RemovePanel(this);
}
