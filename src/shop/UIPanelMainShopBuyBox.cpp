/*
 * Each box kind is an index from 0 to 2 into parallel layout arrays, so one pop-up serves all
 * three boxes. Show stores the kind and price, fills the labels and then opens the panel; the buy
 * click works from those stored values, not from the clicked node. Gems are tested twice, in Show
 * for the button state and again on the click.
 */
#include "shop/UIPanelMainShopBuyBox.h"

#include "core/define/GameDefine.h"
#include "core/player/PlayerCounters.h"
#include "core/player/PlayerValues.h"
#include "core/save/SaveDataManager.h"
#include "core/tables/WeaponSummonTables.h"
#include "platform/engine/Log.h"
#include "platform/engine/TextFormat.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/LocalText.h"

// A copied pop-up still holds the source's node and label pointers; this swaps them for the
// clone's own. The labels need two loops because the title and price arrays have three entries and
// the count arrays four, and one braced list cannot mix the types.
void UIPanelMainShopBuyBox::OnCloned(const engine::CloneMap& map) {
    UIPanelBasic::OnCloned(map);
    for (auto* nodes : {&m_objType, &m_btnBuyBoxes, &m_btnCloseWindows})
        for (engine::Node*& node : *nodes) map.RemapInPlace(node);
    for (auto* labels : {&m_strPrice, &m_strTitle})
        for (widgets::Label*& label : *labels) RemapComponent(map, label);
    for (auto* labels : {&m_strCount01, &m_strCount02, &m_strCount03})
        for (widgets::Label*& label : *labels) RemapComponent(map, label);
}

void UIPanelMainShopBuyBox::OnCreate() {
    UIPanelBasic::OnCreate();
    // The listeners hold a handle instead of this, so a click that outlives the pop-up resolves to
    // null and does nothing.
    auto self = HandleAs<UIPanelMainShopBuyBox>();
    for (int i = 0; i < kKinds; ++i) {
        GameDefine::Define::AddClickEventListener(m_btnBuyBoxes[static_cast<size_t>(i)],
                                                  [self](engine::Node* s) {
                                                      if (auto* popup = self.Get()) popup->OnClickBuyBox(s);
                                                  });
        GameDefine::Define::AddClickEventListener(m_btnCloseWindows[static_cast<size_t>(i)],
                                                  [self](engine::Node* s) {
                                                      if (auto* popup = self.Get()) popup->OnClickClose(s);
                                                  });
    }
}

void UIPanelMainShopBuyBox::Show(int kind, int price) {
    boxKind = kind;
    boxPrice.SetValue(price);
    const char* titles[kKinds] = {"Text018", "Text019", "Text020"};
    for (size_t i = 0; i < kKinds; ++i)
        if (m_strTitle[i]) m_strTitle[i]->SetText(widgets::LocalText::GetText(titles[i]));
    for (size_t i = 0; i < kKinds; ++i) {
        // A kind outside 0 to 2 matches no index and hides all three boxes.
        if (m_objType[i]) m_objType[i]->SetActive(static_cast<int>(i) == kind);
        if (m_strPrice[i]) m_strPrice[i]->SetText(engine::Format("#b {0}", price));
        GameDefine::Define::SetButtonEnable(m_btnBuyBoxes[i], PlayerCounters::GetGems() >= price, false);
    }
    const std::array<widgets::Label*, 4>* counts[kKinds] = {&m_strCount01, &m_strCount02, &m_strCount03};
    // Guards counts[kind], which has only kKinds entries.
    if (kind >= 0 && kind < kKinds) {
        try {
            const auto& row =
                WeaponSummonTables::GetInstance().GetSummonRow(kind, PlayerCounters::GetSummonLevel());
            const int values[4] = {row.GetCoin(), row.GetBox01(), row.GetBox02(), row.GetBox03()};
            for (size_t i = 0; i < 4; ++i)
                if (widgets::Label* label = (*counts[kind])[i])
                    label->SetText(engine::Format("x {0}", values[i]));
        } catch (const std::out_of_range&) {
            // Without a row the count labels keep their earlier text and the pop-up still opens;
            // buying repeats the lookup before it charges.
            engine::LogError("shop: no box row for summon level {}", PlayerCounters::GetSummonLevel());
        }
    }
    UIPanelBasic::Show();
}

void UIPanelMainShopBuyBox::OnClickBuyBox(engine::Node* sender) {
    const int price = boxPrice.GetValue();
    // The gem total may have changed since Show set the button. The exact price is enough: 250
    // gems buy a 250 box, 249 do not.
    if (PlayerCounters::GetGems() < price) return;
    WeaponSummonTables& boxes = WeaponSummonTables::GetInstance();
    try {
        // Checked before the gems are taken: a level without a row would take them for nothing.
        boxes.GetSummonRow(boxKind, PlayerCounters::GetSummonLevel());
    } catch (const std::out_of_range&) {
        engine::LogError("shop: box kind {} has no row for summon level {}", boxKind,
                         PlayerCounters::GetSummonLevel());
        // The pop-up stays open and no gems are taken.
        return;
    }
    PlaySound("Gem00");
    PlayerCounters::SetGems(PlayerValues::AddGemsClamped(-price));
    // The reduced gem total is saved before the draw starts.
    SaveDataManager::GetInstance().SaveField("A1");
    boxes.BuildSummonReward(boxKind);
    OnOut(false);
}

void UIPanelMainShopBuyBox::OnClickClose(engine::Node* sender) {
    onClickExit(sender);
}
