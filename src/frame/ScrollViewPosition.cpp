#include "frame/ScrollViewPosition.h"

#include <algorithm>

#include "platform/engine/Node.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/ProgressBar.h"

namespace {

constexpr float kShowBarsDelay = 0.5f;

void ShowBar(widgets::ScrollBar* bar, bool show) {
    if (bar && bar->GetNode()) bar->GetNode()->SetActive(show);
}

}  // namespace

void ScrollViewPosition::OnCreate() {
    widgets::ScrollView* view = m_scrollView.Get();
    if (!view) return;
    m_originPosition = view->GetNode()->LocalPosition();
    if (widgets::Panel* panel = view->GetPanel()) m_originClipOffset = panel->clipOffset;
}

void ScrollViewPosition::Initialize(int count) {
    m_itemCount = count;
    widgets::ScrollView* view = m_scrollView.Get();
    if (!view) return;
    widgets::Panel* panel = view->GetPanel();
    const engine::Vec2 clip = panel ? panel->FinalClipRegion().size : engine::Vec2{};
    m_isVertical = view->movement != widgets::ScrollView::Movement::Horizontal;
    if (widgets::Grid* grid = m_grid.Get())
        m_cellSize = m_isVertical ? grid->cellHeight : grid->cellWidth;
    else
        m_cellSize = static_cast<float>(m_cellSizeOfCustom);
    if (m_cellSize <= 0) return;
    m_maxOffset = m_cellSize * static_cast<float>(count) - (m_isVertical ? clip.y : clip.x);

    ShowBar(view->verticalScrollBar.Get(), false);
    ShowBar(view->horizontalScrollBar.Get(), false);
    CancelInvoke(showBarsTimer_);
    // Real time and kept over a hidden screen, so the bars come back however the list is left.
    showBarsTimer_ = Invoke([this] { ShowScrollBars(); }, kShowBarsDelay, {true, true});
}

void ScrollViewPosition::ShowScrollBars() {
    showBarsTimer_ = 0;
    if (widgets::ScrollView* view = m_scrollView.Get()) {
        ShowBar(view->verticalScrollBar.Get(), true);
        ShowBar(view->horizontalScrollBar.Get(), true);
    }
}

void ScrollViewPosition::SetPositionScrollView(int index) {
    if (m_maxOffset < 0 || m_cellSize < 0) return;
    // A negative index would scroll before the first item.
    const float offset = std::min(m_maxOffset, m_cellSize * static_cast<float>(std::max(index, 0)));
    const engine::Vec3 p = m_originPosition;
    const engine::Vec2 c = m_originClipOffset;
    // Items run downward and to the right: the content moves up, or left, to bring later items in; a
    // reversed list the other way. The clip offset moves back so the region stays where it is.
    const float sign = m_isRevers ? -1.0f : 1.0f;
    if (m_isVertical)
        PlaceView({p.x, p.y + sign * offset, p.z}, {c.x, c.y - sign * offset});
    else
        PlaceView({p.x - sign * offset, p.y, p.z}, {c.x + sign * offset, c.y});
}

void ScrollViewPosition::ResetPosition() {
    PlaceView(m_originPosition, m_originClipOffset);
}

void ScrollViewPosition::PlaceView(engine::Vec3 position, engine::Vec2 clipOffset) {
    widgets::ScrollView* view = m_scrollView.Get();
    if (!view) return;
    // A drag's momentum or spring would carry the list off the place set here.
    view->DisableSpring();
    view->currentMomentum = {};
    view->GetNode()->SetLocalPosition(position);
    if (widgets::Panel* panel = view->GetPanel()) panel->clipOffset = clipOffset;
}

void ScrollViewPosition::OnCloned(const engine::CloneMap& map) {
    m_scrollView.Remap(map);
    m_grid.Remap(map);
}
