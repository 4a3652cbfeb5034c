#pragma once
// The frame the reward reveals share: one large cell for a single result or a table of cells for several,
// a grade banner for each cell as it turns over, and a close control that shows once a page is revealed.
// Slot is the cell component of the reveal.
#include <array>
#include <string_view>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/widgets/Table.h"
#include "frame/GameBasic.h"
#include "frame/UIPanelBasic.h"

template <class Slot>
class RevealScreen : public UIPanelBasic {
  public:
    static constexpr size_t kPageSize = 20;
    static constexpr std::array<std::string_view, 4> kGradeEffects = {"UISummonNormal", "UISummonRare",
                                                                      "UISummonHero", "UISummonLegend"};
    // Seconds from filling a page to its first turn, and from its last turn to the close control.
    static constexpr float kFillSeconds = 0.15f;
    static constexpr float kCloseSeconds = 1;
    static constexpr int kLegendGrade = 3;
    // Seconds a grade's banner plays before its cell turns over.
    static constexpr float RevealSeconds(int grade) { return grade < kLegendGrade ? 0.2f : 0.7f; }

    // ---- screen data ----
    std::array<engine::Node*, 2> m_objType{};  // single, multi layout
    Slot* m_slotSingle = nullptr;
    Slot* m_slotMulti = nullptr;  // template of the multi cells
    engine::Node* m_objCloseTab = nullptr;
    widgets::Table* m_table = nullptr;

    RevealScreen() = default;
    RevealScreen(const RevealScreen& o)
        : UIPanelBasic(o),
          m_objType(o.m_objType),
          m_slotSingle(o.m_slotSingle),
          m_slotMulti(o.m_slotMulti),
          m_objCloseTab(o.m_objCloseTab),
          m_table(o.m_table) {}

    bool IsMultiLayout() const { return m_objType[1] && m_objType[1]->ActiveSelf(); }
    bool CanClose() const { return m_objCloseTab && m_objCloseTab->ActiveSelf(); }

  protected:
    void OnEnable() override { HideEffects(); }
    void OnCloned(const engine::CloneMap& map) override {
        UIPanelBasic::OnCloned(map);
        for (engine::Node*& node : m_objType) map.RemapInPlace(node);
        map.RemapInPlace(m_objCloseTab);
        RemapComponent(map, m_slotSingle);
        RemapComponent(map, m_slotMulti);
        RemapComponent(map, m_table);
    }

    // A new reveal of `count` results: the layout for that many, the close control hidden until revealed.
    void ChooseLayout(size_t count) {
        const bool single = count < 2;
        SetShown(m_objCloseTab, false);
        SetShown(m_objType[0], single);
        SetShown(m_objType[1], !single);
    }
    void SetCloseShown(bool shown) { SetShown(m_objCloseTab, shown); }

    void HideEffects() {
        for (auto& effect : effects)
            if (engine::Node* node = effect.Get()) node->SetActive(false);
        effects.clear();
    }
    // The banner of a grade, kept so a close or page turn hides it; nothing for a grade without one.
    engine::Node* PlayGradeEffect(int grade, engine::Node* parent, engine::Vec3 local, engine::Vec3 scale) {
        GameBasic* scene = GameBasic::Instance();
        if (!scene || grade < 0 || grade >= static_cast<int>(kGradeEffects.size())) return nullptr;
        engine::Node* effect = scene->CreateGame2DEffectOnceObject(kGradeEffects[static_cast<size_t>(grade)],
                                                                   parent, local, scale);
        if (effect) effects.push_back(effect->GetHandle());
        return effect;
    }

  private:
    static void SetShown(engine::Node* node, bool shown) {
        if (node) node->SetActive(shown);
    }

    std::vector<engine::Handle<engine::Node>> effects;
};
