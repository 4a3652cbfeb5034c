#pragma once
// The ability choice of a level-up: pauses the battle and offers up to three different abilities below
// their maximum level; taking one applies it, announces it and resumes the battle.
#include <vector>

#include "frame/UIPanelBasic.h"

namespace widgets {
class Label;
class TextureWidget;
}  // namespace widgets

class UIPanelSelectAbilityContent : public engine::Component {
    TZ_COMPONENT(UIPanelSelectAbilityContent)
  public:
    widgets::Label* m_strAbilityName = nullptr;
    widgets::Label* m_strAbilityDesc = nullptr;
    widgets::TextureWidget* m_sprAbilityIcon = nullptr;
    int abilityId = 0;

    UIPanelSelectAbilityContent() = default;
    UIPanelSelectAbilityContent(const UIPanelSelectAbilityContent& o);

    void Initialize(int id);
    void onClickAbility();

  protected:
    void OnStart() override;
    void OnCloned(const engine::CloneMap& map) override;
};

class UIPanelSelectAbility : public UIPanelBasic {
    TZ_COMPONENT(UIPanelSelectAbility)
  public:
    std::vector<UIPanelSelectAbilityContent*> m_content;

    UIPanelSelectAbility() = default;
    UIPanelSelectAbility(const UIPanelSelectAbility& o) : UIPanelBasic(o), m_content(o.m_content) {}

    void Show() override;
    void onClickExit(engine::Node* sender) override;
    // The abilities the last Show offered (at most three).
    const std::vector<int>& offered() const { return m_offered; }

  protected:
    void OnCloned(const engine::CloneMap& map) override;

  private:
    std::vector<int> m_offered;
};
