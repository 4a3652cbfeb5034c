#pragma once
// The reveal of an artifact summon "PanelMainPotentialSummon". The results are already in the player's data
// when it opens; it shows one large cell for a single result and a table for several, a grade effect and a
// sound per artifact, the essence an artifact at its maximum gave instead of copies, and results beyond 20
// on further pages. The close control appears once a page is revealed.
#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Handle.h"
#include "ui/frame/UIPanelBasic.h"

class UISlotWeapon;
namespace widgets {
class Table;
}

class UIPanelMainPotentialSummon : public UIPanelBasic {
    TZ_COMPONENT(UIPanelMainPotentialSummon)
  public:
    static constexpr size_t kPageSize = 20;
    static constexpr std::array<std::string_view, 4> kGradeEffects = {"UISummonNormal", "UISummonRare",
                                                                      "UISummonHero", "UISummonLegend"};

    // ---- screen data ----
    std::array<engine::Node*, 2> m_objType{};
    UISlotWeapon* m_slotSingle = nullptr;
    UISlotWeapon* m_slotMulti = nullptr;
    widgets::Table* m_table = nullptr;
    engine::Node* m_objCloseTab = nullptr;

    // ---- state ----
    std::vector<std::pair<int, int>> pendingItems;
    std::vector<UISlotWeapon*> shownSlots;
    std::vector<UISlotWeapon*> slotPool;
    std::vector<engine::Handle<engine::Node>> effects;

    UIPanelMainPotentialSummon() = default;
    UIPanelMainPotentialSummon(const UIPanelMainPotentialSummon& o);

    // Artifact id -> count in the order of the summon.
    void ShowWithProducts(const std::vector<std::pair<int, int>>& items);
    void onClickExit(engine::Node* sender) override;
    void UpdateWindow() override {}
    void RepaintWindow() override {}

    // Seconds a grade's effect plays before its cell turns.
    static float RevealSeconds(int grade) { return grade >= 3 ? 0.7f : 0.2f; }

  protected:
    void OnEnable() override;
    void OnCloned(const engine::CloneMap& map) override;

  private:
    engine::Routine ShowPages();
    engine::Routine RevealPage(std::vector<std::pair<int, int>> page);
    void ResetSlots();
    void HideEffects();
    // The essence count replaces the copies of an artifact at its maximum.
    static void Reveal(UISlotWeapon& slot);
    engine::Node* PlayGradeEffect(int grade, engine::Node* parent, engine::Vec3 local, engine::Vec3 scale);
};
