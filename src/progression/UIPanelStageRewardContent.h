#pragma once
// One row of the stage reward list: the stage number, the reward's icon and amount, and a claim button or
// the claimed mark. A row claims once its stage is cleared (below the highest unlocked stage).
#include "frame/UIPanelBasic.h"

namespace widgets {
class Label;
class Sprite;
}  // namespace widgets

class UIPanelStageRewardContent : public engine::Component {
    TZ_COMPONENT(UIPanelStageRewardContent)
  public:
    // ---- row data ----
    engine::Node* m_btnGet = nullptr;
    widgets::Label* m_strNo = nullptr;
    widgets::Sprite* m_indexOfCurrency = nullptr;
    widgets::Label* m_strCountOfCurrency = nullptr;
    widgets::Sprite* m_indexOfWeapon = nullptr;
    widgets::Label* m_strCountOfWeapon = nullptr;
    engine::Node* m_checked = nullptr;
    widgets::Sprite* m_sprLine = nullptr;
    widgets::Sprite* m_sprNoBack = nullptr;

    int idnr = 0;

    // Fills the row for reward position `position`; true when it can be claimed now.
    bool Initialize(int position);
    void onClickGet(engine::Node* sender);

  protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;
};
