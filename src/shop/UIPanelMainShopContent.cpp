/*
 * Fills a shop cell and passes its clicks on to the shop. An InitializeWith call sets up the cell:
 * daily cells read their stored offer, summons and gold packs take a fixed price chosen by m_idnr,
 * and gem cells only show a price text. Except for gem cells it also stores the callback that
 * OnClickCell runs later. RepaintWindow repeats the daily setup with the same callback after the
 * stored offer has changed.
 */
#include "shop/UIPanelMainShopContent.h"

#include <string>

#include "core/define/GameDefine.h"
#include "core/player/PlayerValues.h"
#include "core/tables/PurchaseTable.h"
#include "platform/engine/Log.h"
#include "platform/engine/TextFormat.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/LocalText.h"
#include "platform/widgets/Sprite.h"
#include "frame/UIPanelBasic.h"

namespace {

// 11 costs 250 gems and 12 costs 750; every other number, 13 included, falls through to 2500.
int SummonPrice(int idnr) {
    return idnr == 11 ? 250 : idnr == 12 ? 750 : 2500;
}

// 31 costs 60 gems and 32 costs 500; every other number, 33 included, gets 4500.
int GoldPackPrice(int idnr) {
    return idnr == 31 ? 60 : idnr == 32 ? 500 : 4500;
}

}  // namespace

// The callback and the offer values are not copied, so a clone ignores clicks until an
// InitializeWith call gives it a callback.
UIPanelMainShopContent::UIPanelMainShopContent(const UIPanelMainShopContent& o)
    : Component(o),
      m_idnr(o.m_idnr),
      m_strName(o.m_strName),
      m_sprIcon(o.m_sprIcon),
      m_strPrice(o.m_strPrice),
      m_strCount(o.m_strCount),
      m_soldout(o.m_soldout) {}

void UIPanelMainShopContent::OnCloned(const engine::CloneMap& map) {
    RemapComponent(map, m_strName);
    RemapComponent(map, m_sprIcon);
    RemapComponent(map, m_strPrice);
    RemapComponent(map, m_strCount);
    map.RemapInPlace(m_soldout);
}

void UIPanelMainShopContent::OnCreate() {
    auto self = HandleAs<UIPanelMainShopContent>();
    GameDefine::Define::AddClickEventListener(GetNode(), [self](engine::Node* clicked) {
        if (UIPanelMainShopContent* cell = self.Get()) cell->OnClickCell(clicked);
    });
}

void UIPanelMainShopContent::OnClickCell(engine::Node* clicked) {
    // Gem cells get no callback from their setup, so this also skips the click sound for them.
    if (!clickCallback) return;
    if (GameDefine::Define* define = GameDefine::Define::get()) define->PlayWave("Button00");
    clickCallback(clicked);
}

void UIPanelMainShopContent::LoadDailySlot(std::string_view key) {
    // The zeros are what the cell ends up with for any value the read leaves unset.
    int id = 0, count = 0, currency = 0, price = 0, bought = 0;
    PlayerValues::ReadShopOffer(key, id, count, currency, price, bought);
    itemId = id;
    itemCount.SetValue(count);
    itemPrice.SetValue(price);
    itemPriceType = currency;
    buyed = bought;
}

void UIPanelMainShopContent::ShowSoldOut() {
    // Runs on every daily setup and also switches the mark off, so a new offer in the slot clears
    // the old sold-out state.
    if (m_soldout) m_soldout->SetActive(buyed == 1);
}

void UIPanelMainShopContent::InitializeWithDailyFree(ShopCellCallback callback) {
    clickCallback = std::move(callback);
    // The free item has a fixed key, which matches cell number 1.
    LoadDailySlot("U01");
    if (m_strName) m_strName->SetText(widgets::LocalText::GetText(itemId == kGold ? "FreeGold" : "FreeGem"));
    if (m_sprIcon) m_sprIcon->spriteName = std::to_string(itemId);
    if (m_strCount) m_strCount->SetText(engine::Format("x{0}", GetItemCount()));
    ShowSoldOut();
}

void UIPanelMainShopContent::InitializeWithDailyWeapon(ShopCellCallback callback) {
    clickCallback = std::move(callback);
    // The key comes from the cell number: cell 2 reads U02, cell 6 reads U06.
    LoadDailySlot(engine::Format("U0{0}", m_idnr));
    if (m_strName) m_strName->SetText(widgets::LocalText::GetText("WeaponName" + std::to_string(itemId)));
    if (m_sprIcon) m_sprIcon->spriteName = std::to_string(itemId);
    if (m_strCount) m_strCount->SetText(engine::Format("x{0}", GetItemCount()));
    // The letter after # follows the currency: a price of 300 becomes "#a 300" for gold and "#b
    // 300" for gems.
    if (m_strPrice)
        m_strPrice->SetText(engine::Format("#{0} {1}", itemPriceType == kGold ? "a" : "b", GetItemPrice()));
    ShowSoldOut();
}

void UIPanelMainShopContent::InitializeWithWeaponSummon(ShopCellCallback callback) {
    clickCallback = std::move(callback);
    itemPriceType = kGems;
    // Stored as well as shown, so GetItemPrice returns the same amount the label displays.
    itemPrice.SetValue(SummonPrice(m_idnr));
    if (m_strPrice) m_strPrice->SetText(engine::Format("#b {0}", GetItemPrice()));
}

void UIPanelMainShopContent::InitializeWithBuyGold(ShopCellCallback callback) {
    clickCallback = std::move(callback);
    itemPriceType = kGems;
    itemPrice.SetValue(GoldPackPrice(m_idnr));
    if (m_strPrice) m_strPrice->SetText(engine::Format("#b {0}", GetItemPrice()));
}

// Leaves itemPrice and the callback untouched. An unknown product is logged and gets a blank
// price, so the lookup's exception does not stop the caller's setup.
void UIPanelMainShopContent::InitializeWithBuyGem(int productId) {
    if (!m_strPrice) return;
    try {
        m_strPrice->SetText(PurchaseTable::GetInstance().GetPurchaseInfo(productId).GetPriceText());
    } catch (const std::out_of_range&) {
        engine::LogError("shop: product {} is not in the purchase table", productId);
        m_strPrice->SetText("");
    }
}

// The callback is passed by value, so the setup moves from a copy and the cell keeps a working
// callback after each repaint.
void UIPanelMainShopContent::RepaintWindow() {
    if (m_idnr == 1)
        InitializeWithDailyFree(clickCallback);
    else if (m_idnr >= 2 && m_idnr <= 6)
        InitializeWithDailyWeapon(clickCallback);
}
