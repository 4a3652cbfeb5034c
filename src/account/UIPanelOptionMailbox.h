#pragma once
// The mailbox: one row per mail of the player's mail store (claimed and expired ones included), each
// with its title and a button that opens the mail in the mail reading screen. The list is built by Show
// and changes afterwards only through InvalidateMaildata. Rows are pooled across shows. Hiding the
// screen removes it from the scene, so the next open builds it afresh.
#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"
#include "frame/UIPanelBasic.h"

namespace widgets {
class Grid;
class Label;
class ScrollView;
}  // namespace widgets

class UIPanelOptionMailboxContent : public engine::Component {
    TZ_COMPONENT(UIPanelOptionMailboxContent)
  public:
    static constexpr engine::Color kOpenColor{1, 1, 1, 1};
    static constexpr engine::Color kClaimedColor{0.75f, 0.75f, 0.75f, 1};

    // ---- row data ----
    engine::Node* m_btnShow = nullptr;
    widgets::Label* m_strTitle = nullptr;
    widgets::Label* m_strShowOpen = nullptr;

    UIPanelOptionMailboxContent() = default;
    UIPanelOptionMailboxContent(const UIPanelOptionMailboxContent& o) = default;

    void Initialize(int64_t mailId);
    int64_t GetIdent() const { return m_mailId; }
    void OnClickShow(engine::Node* sender);

  protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;

  private:
    int64_t m_mailId = 0;
};

class UIPanelOptionMailbox : public UIPanelBasic {
    TZ_COMPONENT(UIPanelOptionMailbox)
  public:
    // ---- screen data ----
    UIPanelOptionMailboxContent* m_obContent = nullptr;  // the template row, inside the grid
    widgets::ScrollView* m_scrollView = nullptr;
    widgets::Grid* m_grid = nullptr;
    engine::Node* m_obNoData = nullptr;

    UIPanelOptionMailbox() = default;
    // A copy starts with its own template and no rows of the original.
    UIPanelOptionMailbox(const UIPanelOptionMailbox& o)
        : UIPanelBasic(o),
          m_obContent(o.m_obContent),
          m_scrollView(o.m_scrollView),
          m_grid(o.m_grid),
          m_obNoData(o.m_obNoData) {}

    void Show() override;
    // Re-fills the first row that shows the mail; nothing when no row does.
    void InvalidateMaildata(int64_t mailId);
    const std::vector<UIPanelOptionMailboxContent*>& Cells() const { return m_cells; }

  protected:
    void OnDisable() override;
    void OnCloned(const engine::CloneMap& map) override;

  private:
    std::vector<UIPanelOptionMailboxContent*> m_cellPool;
    std::vector<UIPanelOptionMailboxContent*> m_cells;
};
