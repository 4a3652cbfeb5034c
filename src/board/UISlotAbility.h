#pragma once
// The small ability widget: a signature-ability slot of the in-battle screen with its live cooldown, a
// taken ability with its level in the pause list, and a weapon's signature ability with its texts.
#include "platform/engine/Component.h"

namespace widgets {
class Label;
class Sprite;
class TextureWidget;
}  // namespace widgets
class GBlock;

class UISlotAbility : public engine::Component {
    TZ_COMPONENT(UISlotAbility)
  public:
    widgets::TextureWidget* m_tex = nullptr;
    widgets::Sprite* m_portrait = nullptr;
    widgets::Sprite* m_portraitProgress = nullptr;
    widgets::Label* m_strLv = nullptr;
    widgets::Label* m_strDesc = nullptr;
    widgets::Label* m_strCooltime = nullptr;
    widgets::Label* m_strName = nullptr;

    int abilityId = 0;
    GBlock* sourceBlock = nullptr;

    UISlotAbility() = default;
    UISlotAbility(const UISlotAbility& o);

    void InitializeSignatureAbility(int weaponId, int id);
    void Initialize(int id, int level);
    void InitializeWithTexture(int id, int level);
    void InitializeWithWeapon(int weaponId);
    void UpdateCooltime();

  protected:
    void OnDisable() override;
    void OnCloned(const engine::CloneMap& map) override;

  private:
    engine::TimerId m_repeat = 0;
};

// An ability's name and description from the language texts into the labels (either may be null).
void SetAbilityTexts(int abilityId, widgets::Label* name, widgets::Label* desc);
