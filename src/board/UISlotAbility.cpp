/*
 * Fills one ability widget in several ways, depending on which Initialize method is called.
 * InitializeSignatureAbility ties the slot to a block of the hero and starts a repeating timer,
 * through which UpdateCooltime refreshes the countdown and the fill. The other variants write
 * their texts and images once and start no timer. The timer is started only with sourceBlock set,
 * and OnDisable relies on that to decide whether there is anything to cancel.
 */
#include "board/UISlotAbility.h"

#include <fmt/format.h>

#include "battle/GBlock.h"
#include "battle/GPlayer.h"
#include "core/define/TextureManager.h"
#include "core/tables/AbilityTable.h"
#include "core/tables/WeaponCatalog.h"
#include "platform/engine/Node.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/LocalText.h"
#include "platform/widgets/Sprite.h"
#include "frame/UIPanelBasic.h"

namespace {
// Yellow while the ability is active, white while it cools down.
constexpr engine::Color kActiveColor{1, 0.92156863f, 0.015686275f, 1};
constexpr engine::Color kCoolingColor{1, 1, 1, 1};
}  // namespace

UISlotAbility::UISlotAbility(const UISlotAbility& o)
    : Component(o),
      m_tex(o.m_tex),
      m_portrait(o.m_portrait),
      m_portraitProgress(o.m_portraitProgress),
      m_strLv(o.m_strLv),
      m_strDesc(o.m_strDesc),
      m_strCooltime(o.m_strCooltime),
      m_strName(o.m_strName) {}

void UISlotAbility::OnCloned(const engine::CloneMap& map) {
    RemapComponent(map, m_tex);
    RemapComponent(map, m_portrait);
    RemapComponent(map, m_portraitProgress);
    RemapComponent(map, m_strLv);
    RemapComponent(map, m_strDesc);
    RemapComponent(map, m_strCooltime);
    RemapComponent(map, m_strName);
}

void UISlotAbility::OnDisable() {
    // No block means no timer was started, so there is nothing to stop.
    if (!sourceBlock) return;
    sourceBlock = nullptr;
    CancelInvoke(m_repeat);
}

void UISlotAbility::InitializeSignatureAbility(int weaponId, int id) {
    sourceBlock = nullptr;
    abilityId = id;
    // The slot can be filled again while its timer runs; without this cancel the old timer would
    // go on beside the new one.
    CancelInvoke(m_repeat);
    if (GPlayer* hero = GPlayer::get())
        for (GBlock* b : hero->allWeapons())
            if (b && b->Kind() == weaponId) {
                sourceBlock = b;
                break;
            }
    GetNode()->SetActive(id > 0);
    if (id <= 0) return;
    const std::string name = std::to_string(id);
    if (m_portrait) m_portrait->spriteName = name;
    if (m_portraitProgress) m_portraitProgress->spriteName = name;
    if (m_strCooltime) m_strCooltime->SetText("00:00");
    // The hero has no such weapon: the slot shows a full portrait and no time, and no timer is
    // started.
    if (!sourceBlock) {
        if (m_strCooltime) m_strCooltime->SetText("");
        if (m_portraitProgress) m_portraitProgress->SetFillAmount(1);
        return;
    }
    m_repeat = InvokeRepeating([this] { UpdateCooltime(); }, 0.1f, 0.1f);
}

void UISlotAbility::UpdateCooltime() {
    GPlayer* hero = GPlayer::get();
    if (!sourceBlock || abilityId < 1 || !hero) return;
    // The hero keys its signature timers by weapon kind, not by the block's template id.
    const WeaponType kind = sourceBlock->weaponType();
    const bool active = hero->isActivitySignatureAbility(kind);
    const float length =
        active ? hero->GetSignatureAbilityActiveTime(kind) : hero->GetSignatureAbilityCooldownTime(kind);
    const float timer = hero->GetSignatureAbilityTimer(kind);
    // The timer counts up towards the length. With a length of 12.5 and a timer of 4.25, 8.25 is
    // left, the label reads "8, 25" and the fill is 1 - 0.34 = 0.66.
    const float left = length - timer;
    const int s = static_cast<int>(left);
    const int h = static_cast<int>((left - static_cast<float>(s)) * 100);
    if (m_strCooltime) {
        m_strCooltime->color = active ? kActiveColor : kCoolingColor;
        m_strCooltime->SetText(fmt::format("{}, {:02}", s, h));
    }
    // A zero length would divide by zero, so it shows as full.
    if (m_portraitProgress) m_portraitProgress->SetFillAmount(length > 0 ? 1 - timer / length : 1);
}

void UISlotAbility::Initialize(int id, int level) {
    abilityId = id;
    if (m_portrait) m_portrait->spriteName = std::to_string(id);
    if (m_strLv) m_strLv->SetText("Lv" + std::to_string(level));
}

// Same as Initialize, except that the image is a texture loaded by path into m_tex and not a
// sprite name on m_portrait.
void UISlotAbility::InitializeWithTexture(int id, int level) {
    abilityId = id;
    if (m_strLv) m_strLv->SetText("Lv" + std::to_string(level));
    if (m_tex)
        if (TextureManager* tm = TextureManager::get())
            tm->SetUITexture(m_tex, "Texture/StageAbility/" + std::to_string(id));
}

void UISlotAbility::InitializeWithWeapon(int weaponId) {
    // An unknown weapon is treated like one without an ability: the portrait is hidden and a fixed
    // text replaces the description.
    const WeaponInfo* info = WeaponCatalog::Instance().GetWeaponInfo(weaponId);
    const int a = info ? info->ability : 0;
    if (m_portrait) m_portrait->GetNode()->SetActive(a > 0);
    if (a <= 0) {
        if (m_strName) m_strName->SetText("");
        if (m_strDesc) m_strDesc->SetText(widgets::LocalText::GetText("Text011"));
        if (m_strCooltime) m_strCooltime->SetText("");
        return;
    }
    if (m_portrait) m_portrait->spriteName = std::to_string(a);
    SetAbilityTexts(a, m_strName, m_strDesc);
    const StatTableRow& row = AbilityTable::GetInstance().GetRow(a);
    // Shows the full cooldown from the table with one decimal, so 8 reads "8.0S"; it does not
    // count down.
    if (m_strCooltime) m_strCooltime->SetText(fmt::format("{:.1f}S", static_cast<double>(row.cooltime)));
}

// The id is appended to a fixed prefix to form the text key: ability 12 uses "SkillName12" and
// "SkillDesc12".
void SetAbilityTexts(int abilityId, widgets::Label* name, widgets::Label* desc) {
    const std::string id = std::to_string(abilityId);
    if (name) name->SetText(widgets::LocalText::GetText("SkillName" + id));
    if (desc) desc->SetText(widgets::LocalText::GetText("SkillDesc" + id));
}
