/*
 * Fills one cell's widgets from the weapon catalog and the player's counters, or from a summon
 * result, and handles the press on it. The full look and the light look read the level and grade
 * afresh at each call, so a cell shows the values of its last fill until it is filled again. A
 * summon result is done in two stages that share weaponId and m_itemCount: the first stores them,
 * the reveal draws from them. A press also works from weaponId, so a cell must be filled before it
 * can open anything.
 */
#include "progression/UISlotWeapon.h"

#include <string>

#include "core/define/GameDefine.h"
#include "core/player/PlayerCounters.h"
#include "core/player/PlayerValues.h"
#include "core/tables/BalanceFormulas.h"
#include "core/tables/WeaponCatalog.h"
#include "platform/engine/TextFormat.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"
#include "frame/GameBasic.h"
#include "frame/UIPanelBasic.h"
#include "progression/GrowthUi.h"
#include "progression/UIPanelMainWeaponInfo.h"

namespace {

using growth::SetShown;
using growth::SetText;

void SetSprite(widgets::Sprite* sprite, std::string name) {
    if (sprite) sprite->spriteName = std::move(name);
}

}  // namespace

void UISlotWeapon::OnCreate() {
    // The flag is read just once, here; setting it after creation adds no listener.
    if (!m_enableButton) return;
    // The listener holds a handle instead of this, so a press that arrives after the cell is gone
    // does nothing.
    auto self = HandleAs<UISlotWeapon>();
    GameDefine::Define::AddClickEventListener(GetNode(), [self](engine::Node* clicked) {
        if (UISlotWeapon* slot = self.Get()) slot->OnClickSlot(clicked);
    });
}

// A cloned cell starts with pointers into its template; each is swapped for the clone's own node
// or component. A new pointer field needs a line here, or the clone would draw on the template.
void UISlotWeapon::OnCloned(const engine::CloneMap& map) {
    RemapComponent(map, m_backRare);
    RemapComponent(map, m_portrait);
    RemapComponent(map, m_backLv);
    RemapComponent(map, m_strLv);
    RemapComponent(map, m_strExp);
    RemapComponent(map, m_progressExp);
    for (engine::Node*& node : m_objHas) map.RemapInPlace(node);
    map.RemapInPlace(m_objEquiped);
    map.RemapInPlace(m_objArrowUp);
    map.RemapInPlace(m_newNotice);
}

void UISlotWeapon::InitializeWithWeapon(int id) {
    const WeaponInfo* info = WeaponCatalog::Instance().GetWeaponInfo(id);
    // An unknown id leaves the earlier weaponId and look in place.
    if (!info) return;  // deck slots and cells only ever hold catalog ids
    const int lv = PlayerCounters::weaponLevels.GetAt(info->index);
    const int grade = info->GetGrade();
    const int needed = BalanceFormulas::GetWeaponPiecesNeeded(grade, lv);
    const int pieces = PlayerCounters::weaponPieces.GetAt(info->index);

    if (m_objHas.size() >= 2) {
        SetShown(m_objHas[0], lv > 0);
        SetShown(m_objHas[1], lv <= 0);
    }
    SetShown(m_objEquiped, WeaponCatalog::Instance().IsEquipped(id));
    SetSprite(m_backRare, engine::Format("Weapon_WeaponBack{0}", grade));
    SetShown(m_newNotice, PlayerValues::newWeaponMarks.count(id) != 0);

    weaponId = id;
    level = lv;
    SetSprite(m_portrait, std::to_string(id));
    SetText(m_strLv, std::to_string(lv));
    SetSprite(m_backLv, engine::Format("Weapon_Lv{0}", grade));

    // A weapon not owned needs no copies: no count and an empty gauge, whatever the cell showed before.
    const bool counts = needed > 0 && lv < kMaxLevel;
    // With 4 copies of 10 needed the text is "4/10", the gauge 0.4 and its sprite Weapon_Gauge0;
    // 10 of 10 switches to Weapon_Gauge1.
    SetText(m_strExp, counts            ? engine::Format("{0}/{1}", pieces, needed)
                      : lv >= kMaxLevel ? std::string("MAX")
                                        : std::string());
    if (m_progressExp) {
        m_progressExp->SetFillAmount(counts ? static_cast<float>(pieces) / static_cast<float>(needed) : 0.0f);
        m_progressExp->spriteName = engine::Format("Weapon_Gauge{0}", counts && pieces >= needed ? 1 : 0);
    }
    // The lower level bound matters: when needed is 0, any piece count passes the first test.
    SetShown(m_objArrowUp, pieces >= needed && lv >= 1 && lv <= kMaxLevel - 1);
}

// Unlike the full look, an id outside the catalog is still stored and drawn, with level 0 and
// grade 0.
void UISlotWeapon::Initialize(int id) {
    weaponId = id;
    const WeaponInfo* info = WeaponCatalog::Instance().GetWeaponInfo(id);
    level = info ? PlayerCounters::weaponLevels.GetAt(info->index) : 0;
    SetSprite(m_portrait, std::to_string(id));
    SetText(m_strLv, std::to_string(level));
    if (m_backLv) SetSprite(m_backLv, engine::Format("Weapon_Lv{0}", info ? info->GetGrade() : 0));
}

void UISlotWeapon::InitializeWithGachaOfWeapon(int id, int count) {
    weaponId = id;
    m_itemCount = count;
    // The test looks up weaponId, so the id must be stored first.
    if (isWeaponItem()) {
        SetSprite(m_portrait, "0000");
        SetText(m_strLv, "");
    } else {
        SetSprite(m_portrait, std::to_string(id));
        SetText(m_strLv, engine::Format("x{0}", count));
    }
}

void UISlotWeapon::InitializeWithGachaOfArtifact(int id, int count) {
    weaponId = id;
    m_itemCount = count;
    SetSprite(m_portrait, "0000");
    SetText(m_strLv, "");
    SetShown(m_objEquiped, false);
}

void UISlotWeapon::EnableGachaWindow() {
    SetSprite(m_portrait, std::to_string(weaponId));
    SetText(m_strLv, engine::Format("x{0}", m_itemCount));
}

// The count goes to the label alone; m_itemCount keeps the summon's number.
void UISlotWeapon::EnableArtifactEssenceCount(int count) {
    SetShown(m_objEquiped, true);
    SetText(m_strLv, engine::Format("x{0}", count));
}

bool UISlotWeapon::isWeaponItem() const {
    return WeaponCatalog::Instance().GetWeaponInfo(weaponId) != nullptr;
}

void UISlotWeapon::OnClickSlot(engine::Node* clicked) {
    // A callback takes the press before the ownership test, so it also receives weapons not owned,
    // and the new mark stays.
    if (onClickSelect) {
        onClickSelect(clicked);
        return;
    }
    const WeaponInfo* info = WeaponCatalog::Instance().GetWeaponInfo(weaponId);
    // The current counter is read, not the level kept at the last fill, which may be out of date.
    if (!info || PlayerCounters::weaponLevels.GetAt(info->index) <= 0) return;
    if (GameBasic* scene = GameBasic::Instance())
        if (auto* popup = scene->GetPanel<UIPanelMainWeaponInfo>()) popup->Show(weaponId, this);
    if (GameDefine::Define* define = GameDefine::Define::get()) define->PlayWave("PopUp", false);
    if (m_newNotice && m_newNotice->ActiveSelf()) {
        m_newNotice->SetActive(false);
        // Erasing the id keeps the mark hidden at the next full fill.
        PlayerValues::newWeaponMarks.erase(weaponId);
    }
}
