/*
 * The two ShowWith methods store the offer (item or pack, price, source cell) and fill the
 * widgets; neither calls Show, so opening the panel is left to the caller. The click handlers then
 * act on the stored offer alone: they check the balance, grant, charge, save and end in Finish.
 * Gold packs and daily weapons share the gem button, and isDailyItem tells its handler which of
 * the two to grant.
 */
#include "shop/UIPanelMainShopBuyProduct.h"

#include <string>

#include "core/define/GameDefine.h"
#include "core/player/PlayerCounters.h"
#include "core/player/PlayerValues.h"
#include "core/save/SaveDataManager.h"
#include "core/tables/BalanceFormulas.h"
#include "core/tables/DailyQuestTable.h"
#include "core/tables/WeaponCatalog.h"
#include "platform/engine/TextFormat.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/LocalText.h"
#include "platform/widgets/Sprite.h"
#include "shop/UIPanelMainShopContent.h"

namespace {

constexpr int kShopQuest = 1307;
// Pack ids 31 to 33 become indexes 0 to 2 by subtracting this, both for the gold amounts and for
// the icon names.
constexpr int kFirstPack = 31;
// In pack order: 31 gives 1000 gold, 32 gives 10000 and 33 gives 100000.
constexpr int64_t kPackGold[3] = {1000, 10000, 100000};

// Accepts null, so a layout may leave an optional node unassigned.
void SetShown(engine::Node* node, bool shown) {
    if (node) node->SetActive(shown);
}

void SetText(widgets::Label* label, std::string text) {
    if (label) label->SetText(std::move(text));
}

}  // namespace

// Copies the layout only. The offer fields keep their defaults, so a clone needs a ShowWith call
// before it can sell anything.
UIPanelMainShopBuyProduct::UIPanelMainShopBuyProduct(const UIPanelMainShopBuyProduct& o)
    : UIPanelBasic(o),
      m_objType(o.m_objType),
      m_btnBuyGold(o.m_btnBuyGold),
      m_btnBuyGem(o.m_btnBuyGem),
      m_strTitle(o.m_strTitle),
      m_strRare(o.m_strRare),
      m_sprIconOfShopGold(o.m_sprIconOfShopGold),
      m_strCountOfShopGold(o.m_strCountOfShopGold),
      m_sprIconOfItem(o.m_sprIconOfItem),
      m_strCountOfItem(o.m_strCountOfItem),
      m_strPriceOfGold(o.m_strPriceOfGold),
      m_strPriceOfGem(o.m_strPriceOfGem) {}

void UIPanelMainShopBuyProduct::OnCloned(const engine::CloneMap& map) {
    UIPanelBasic::OnCloned(map);
    for (engine::Node*& node : m_objType) map.RemapInPlace(node);
    map.RemapInPlace(m_btnBuyGold);
    map.RemapInPlace(m_btnBuyGem);
    // The list holds the addresses of the members, because the remap has to replace the pointers
    // stored in this object.
    for (widgets::Label** label : {&m_strTitle, &m_strRare, &m_strCountOfShopGold, &m_strCountOfItem,
                                   &m_strPriceOfGold, &m_strPriceOfGem})
        RemapComponent(map, *label);
    RemapComponent(map, m_sprIconOfShopGold);
    RemapComponent(map, m_sprIconOfItem);
}

void UIPanelMainShopBuyProduct::OnCreate() {
    UIPanelBasic::OnCreate();
    auto self = HandleAs<UIPanelMainShopBuyProduct>();
    GameDefine::Define::AddClickEventListener(m_btnBuyGold, [self](engine::Node* s) {
        if (auto* popup = self.Get()) popup->OnClickBuyWithGold(s);
    });
    GameDefine::Define::AddClickEventListener(m_btnBuyGem, [self](engine::Node* s) {
        if (auto* popup = self.Get()) popup->OnClickBuyWithGem(s);
    });
}

// Leaves itemCount alone, since only GrantDailyItem reads it and that runs only for daily items.
void UIPanelMainShopBuyProduct::ShowWithBuyShopGold(int packId, int gemPrice) {
    isDailyItem = false;
    productId = packId;
    price.SetValue(gemPrice);
    // Drops the cell of an earlier daily offer, which Finish would otherwise repaint after a gold
    // pack purchase.
    sourceCell = {};
    SetShown(m_objType[0], false);
    SetShown(m_objType[1], true);
    SetShown(m_btnBuyGold, false);
    SetShown(m_btnBuyGem, true);
    SetText(m_strTitle, widgets::LocalText::GetText("ShopName" + std::to_string(packId)));
    SetText(m_strCountOfShopGold, widgets::LocalText::GetText("ShopDesc" + std::to_string(packId)));
    // Pack 31 uses the sprite Shop_Gold0, pack 33 Shop_Gold2.
    if (m_sprIconOfShopGold)
        m_sprIconOfShopGold->spriteName = "Shop_Gold" + std::to_string(packId - kFirstPack);
    SetText(m_strPriceOfGem, engine::Format("#b {0}", gemPrice));
    // Clears the grade text that an earlier daily weapon may have left in this shared label.
    SetText(m_strRare, "");
    GameDefine::Define::SetButtonEnable(m_btnBuyGem, PlayerCounters::GetGems() >= gemPrice, false);
}

void UIPanelMainShopBuyProduct::ShowWithBuyDailyWeapon(UIPanelMainShopContent* cell, int itemId, int count,
                                                       int currency, int itemPrice) {
    // Kept as a handle because the cell can disappear while the pop-up is open; a null cell gives
    // an empty handle.
    sourceCell = cell ? cell->HandleAs<UIPanelMainShopContent>() : engine::Handle<UIPanelMainShopContent>{};
    isDailyItem = true;
    productId = itemId;
    price.SetValue(itemPrice);
    itemCount.SetValue(count);
    const bool gold = currency == UIPanelMainShopContent::kGold;
    SetShown(m_objType[0], true);
    SetShown(m_objType[1], false);
    // Exactly one of the two buy buttons is shown, so the handler that runs matches the currency
    // of the stored price.
    SetShown(m_btnBuyGold, gold);
    SetShown(m_btnBuyGem, !gold);
    SetText(m_strTitle, widgets::LocalText::GetText("WeaponName" + std::to_string(itemId)));
    const WeaponInfo* info = WeaponCatalog::Instance().GetWeaponInfo(itemId);
    // A weapon missing from the catalog is shown as grade 0.
    const int grade = info ? info->GetGrade() : 0;
    SetText(m_strRare, widgets::LocalText::GetText("GRare" + std::to_string(grade)));
    if (m_strRare) m_strRare->color = BalanceFormulas::GetGradeColor(grade);
    if (m_sprIconOfItem) m_sprIconOfItem->spriteName = std::to_string(itemId);
    SetText(m_strCountOfItem, engine::Format("x{0}", count));
    if (gold) {
        SetText(m_strPriceOfGold, engine::Format("#a {0}", itemPrice));
        GameDefine::Define::SetButtonEnable(m_btnBuyGold, PlayerCounters::GetGold() >= itemPrice, false);
    } else {
        SetText(m_strPriceOfGem, engine::Format("#b {0}", itemPrice));
        GameDefine::Define::SetButtonEnable(m_btnBuyGem, PlayerCounters::GetGems() >= itemPrice, false);
    }
}

// Adds the weapon copies and saves them first, then marks the offer as bought. The charge is left
// to the calling click handler.
void UIPanelMainShopBuyProduct::GrantDailyItem() {
    WeaponCatalog::Instance().AddWeaponCopies(productId, itemCount.GetValue());
    SaveDataManager::GetInstance().SaveFields({"E7", "E6"});
    UIPanelMainShopContent* cell = sourceCell.Get();
    if (!cell) return;
    cell->SetBuyed(1);
    // The flag has to reach the stored offer before RepaintWindow, which reloads the cell from it;
    // with the old offer still stored, the repaint would set the flag back. Cell 4 writes its
    // offer under the key U04.
    PlayerValues::WriteShopOffer(engine::Format("U0{0}", cell->GetIdnr()), cell->GetItemId(),
                                 cell->GetItemCount(), cell->GetItemPriceType(), cell->GetItemPrice(), 1);
    cell->RepaintWindow();
}

void UIPanelMainShopBuyProduct::OnClickBuyWithGem(engine::Node* sender) {
    const int cost = price.GetValue();
    // Checked again here because the button state dates from when the offer was filled in.
    if (PlayerCounters::GetGems() < cost) return;
    SaveDataManager& save = SaveDataManager::GetInstance();
    if (isDailyItem) {
        PlaySound("Gem00");
        GrantDailyItem();
    } else if (productId >= kFirstPack && productId < kFirstPack + 3) {
        PlaySound("Coin00");
        // Pack 32 picks index 1 and adds 10000 gold. The range test above keeps the index within
        // the three entries.
        PlayerCounters::SetGold(PlayerValues::AddClamped(kPackGold[productId - kFirstPack]));
        save.SaveField("A0");
    }
    // Both kinds of purchase are charged here, after the grant; the price goes in as a negative
    // amount.
    PlayerCounters::SetGems(PlayerValues::AddGemsClamped(-cost));
    save.SaveField("A1");
    Finish();
}

// Only a daily offer priced in gold shows the button that leads here.
void UIPanelMainShopBuyProduct::OnClickBuyWithGold(engine::Node* sender) {
    const int cost = price.GetValue();
    if (PlayerCounters::GetGold() < cost) return;
    PlaySound("Coin01");
    if (isDailyItem) GrantDailyItem();
    PlayerCounters::SetGold(PlayerValues::AddClamped(-cost));
    SaveDataManager::GetInstance().SaveField("A0");
    Finish();
}

// Common end of both click handlers. For a gold pack the handle is empty, so no cell is repainted,
// but the quest still advances by one.
void UIPanelMainShopBuyProduct::Finish() {
    if (UIPanelMainShopContent* cell = sourceCell.Get()) cell->RepaintWindow();
    DailyQuestTable::GetInstance().AddQuestProgress(kShopQuest, 1, true);
    OnOut(false);
}
