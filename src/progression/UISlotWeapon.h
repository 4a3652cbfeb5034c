#pragma once
// The one cell that shows a weapon or a reward item across the lobby: the weapon screen's collection and
// deck cells, the information popup's weapon, the deck slot popup's cells, the lobby's deck, and the
// result cells of the reward screens. Three ways to fill it: the full weapon look (owned or not, equipped
// mark, grade frame, new mark, level, copies gauge, upgrade arrow), a light weapon look (picture and
// level), and a summon result that stays hidden until it is revealed.
//
// Only m_portrait and m_strLv (and m_backLv in the full look) are expected; any other field may be
// missing from a cell's template and its step is then skipped.
#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Node.h"

namespace widgets {
class Label;
class Sprite;
}  // namespace widgets

class UISlotWeapon : public engine::Component {
    TZ_COMPONENT(UISlotWeapon)
  public:
    // The cell's own level limit; the same number as the weapons' top level.
    static constexpr int kMaxLevel = 20;

    // ---- cell data ----
    bool m_enableButton = false;  // the cell takes clicks
    widgets::Sprite* m_backRare = nullptr;
    widgets::Sprite* m_portrait = nullptr;
    widgets::Sprite* m_backLv = nullptr;
    widgets::Label* m_strLv = nullptr;
    // [0] the owned look, [1] the not-owned look.
    std::vector<engine::Node*> m_objHas;
    engine::Node* m_objEquiped = nullptr;  // also the artifact essence mark
    widgets::Label* m_strExp = nullptr;
    widgets::Sprite* m_progressExp = nullptr;
    engine::Node* m_objArrowUp = nullptr;
    engine::Node* m_newNotice = nullptr;

    // ---- state ----
    int weaponId = 0;
    int level = 0;
    // When set, a click goes here instead of opening the information popup.
    std::function<void(engine::Node*)> onClickSelect;

    UISlotWeapon() = default;
    UISlotWeapon(const UISlotWeapon& o) = default;

    // Full weapon look of a weapon the catalog knows.
    void InitializeWithWeapon(int id);
    void InitializeWithWeaponAgain() { InitializeWithWeapon(weaponId); }
    // Light look: picture, level and level frame.
    void Initialize(int id);
    // A summon result: a weapon stays hidden ("0000", no count) until EnableGachaWindow; any other item
    // shows its picture and count at once.
    void InitializeWithGachaOfWeapon(int id, int count);
    void InitializeWithGachaOfArtifact(int id, int count);
    void EnableGachaWindow();
    void EnableArtifactEssenceCount(int count);
    bool isWeaponItem() const;

    int GetWeaponId() const { return weaponId; }
    int itemCount() const { return m_itemCount; }
    void SetOnClickSelect(std::function<void(engine::Node*)> callback) {
        onClickSelect = std::move(callback);
    }

    void OnClickSlot(engine::Node* clicked);

  protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;

  private:
    int m_itemCount = 0;
};
