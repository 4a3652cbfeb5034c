/*
 * Builds the shop's node trees in code and registers each builder under a resource path. A screen
 * builder makes the root, adds the screen component, creates the children and stores their
 * pointers in the component's fields, through which the screen later paints and wires them.
 * Helpers supply the pieces that several screens share, and depths rise from the background to the
 * captions. Registration also installs the handler that sends the rewards of a box draw to the
 * opening screen.
 */
#include "shop/ShopResources.h"

#include <memory>
#include <string>

#include "core/tables/WeaponSummonTables.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Resources.h"
#include "platform/engine/World.h"
#include "platform/widgets/EventListener.h"
#include "platform/widgets/HitBox.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/Table.h"
#include "frame/GameBasic.h"
#include "shop/AdvertManager.h"
#include "shop/PurchaseManager.h"
#include "shop/UIPanelBuyPackage.h"
#include "shop/UIPanelMainShop.h"
#include "shop/UIPanelMainShopBuyBox.h"
#include "shop/UIPanelMainShopBuyProduct.h"
#include "shop/UIPanelMainShopContent.h"
#include "shop/UIPanelMainShopGetItems.h"
#include "shop/UIPanelMainShopOpenBox.h"
#include "shop/UIPanelMainShopRefresh.h"
#include "frame/AnimationEvent.h"
#include "frame/OnceAnimation.h"
#include "frame/ScreenBuild.h"

namespace {

// Centred on the root, this reaches 2000 units each way, well past the 540 by 960 half extents of
// the portrait layout, so displays of other proportions are covered too.
constexpr engine::Vec2 kCoverSize{4000, 4000};
constexpr engine::Vec2 kCloseSize{100, 100};

// ---- managers ----

template <class T>
engine::PrefabBuilder ManagerBuilder(std::string name) {
    // The name is captured by value because the builder runs after this function has returned.
    return [name](engine::World&) {
        auto root = std::make_unique<engine::Node>(name);
        root->AddComponent<T>();
        return root;
    };
}

// ---- one-shot effects of the reveals and the free daily item ----

struct EffectRow {
    // Serves as the node's name and as the last part of the resource path, so renaming a row also
    // changes the path that callers must ask for.
    const char* name;
    const char* sprite;
    float lifetime;
};
// UIEffTakeGold and UIEffTakeGem are requested by name in UIPanelMainShop::OnClickDailyFree, so
// those strings must stay equal in both places.
constexpr EffectRow kEffects[] = {
    {"UISummonNormal", "Eff_SummonNormal", 1.0f}, {"UISummonRare", "Eff_SummonRare", 1.0f},
    {"UISummonHero", "Eff_SummonHero", 1.2f},     {"UISummonLegend", "Eff_SummonLegend", 1.5f},
    {"UIEffTakeGold", "Eff_TakeGold", 0.8f},      {"UIEffTakeGem", "Eff_TakeGem", 0.8f},
    {"UIEffUpgrade", "Eff_Upgrade", 1.0f},
};

engine::PrefabBuilder EffectBuilder(const EffectRow& row) {
    // Copies the row into the builder. The copied text pointers stay valid because they refer to
    // string literals.
    return [row](engine::World&) {
        auto root = std::make_unique<engine::Node>(row.name);
        root->SetLayerByName("UI");
        root->AddComponent<OnceAnimation>()->m_lifetime = row.lifetime;
        BuildSprite(*root, "Sprite", row.sprite, {240, 240}, 20);
        return root;
    };
}

// ---- shared pieces ----

// A dim background over the whole screen that takes every touch behind the screen.
void BuildBlocker(engine::Node& root, float alpha) {
    widgets::Sprite* dim = BuildSprite(root, "Background", "Common_Dim", kCoverSize, 0);
    dim->color = {0, 0, 0, alpha};
    // The sprite alone would only darken the view; the hit box is what stops a touch.
    dim->GetNode()->AddComponent<widgets::HitBox>();
}

// The panel behind a pop-up's content. It lies at depth 1, over the blocker at 0 and under the
// buttons at 3, so a tap between the buttons ends on the panel's own hit box.
engine::Node* BuildPopupBack(engine::Node& root, engine::Vec2 size) {
    widgets::Sprite* back = BuildSprite(root, "PopupBack", "Common_Popup", size, 1);
    back->GetNode()->AddComponent<widgets::HitBox>();
    return back->GetNode();
}

// One reveal cell, scaled by its icon. The count's centre lies 24 units below the icon's lower
// edge: a size of 300 puts it at y = -174, a size of 150 at y = -99.
UISlotGachaItem* BuildGachaCell(engine::Node& parent, std::string name, float size, int depth) {
    engine::Node* node = BuildChild(parent, std::move(name));
    auto* cell = node->AddComponent<UISlotGachaItem>();
    cell->m_sprIcon = BuildSprite(*node, "Icon", "0000", {size, size}, depth);
    cell->m_strCount = BuildLabel(*node, "Count", {size, 40}, depth + 1, {0, -size / 2 - 24, 0});
    return cell;
}

// One product cell, with its texts placed from the cell's height. For 300 by 220 the name lies at
// y = 82, the count at -40 and the price at -82, and the icon is a square of 150. The caller keeps
// the returned pointer in the group that the shop searches on a click.
UIPanelMainShopContent* BuildShopCell(engine::Node& parent, std::string name, int idnr, engine::Vec2 size,
                                      engine::Vec3 position, std::string icon = "",
                                      std::string_view nameKey = {}) {
    BuiltButton button = BuildButton(parent, std::move(name), "Shop_Cell", size, 1, position);
    // The component sits on the button's own node. The shop finds a clicked cell by comparing the
    // clicked node with the cell's GetNode(), so moving the component to a child would break that
    // search.
    auto* cell = button.node->AddComponent<UIPanelMainShopContent>();
    cell->m_idnr = idnr;
    engine::Node& n = *button.node;
    cell->m_strName = BuildLabel(n, "Name", {size.x, 40}, 3, {0, size.y / 2 - 28, 0}, nameKey);
    cell->m_sprIcon = BuildSprite(n, "Icon", std::move(icon), {size.x * 0.5f, size.x * 0.5f}, 2, {0, 10, 0});
    cell->m_strCount = BuildLabel(n, "Count", {size.x, 36}, 3, {0, -size.y / 2 + 70, 0});
    cell->m_strPrice = BuildLabel(n, "Price", {size.x, 40}, 3, {0, -size.y / 2 + 28, 0});
    // Depth 4 puts the mark over the icon at 2 and the texts at 3. It starts hidden, and the cell
    // keeps the node so that it can be switched on.
    widgets::Sprite* soldout = BuildSprite(n, "SoldOut", "Shop_SoldOut", size, 4);
    soldout->GetNode()->SetActive(false);
    cell->m_soldout = soldout->GetNode();
    return cell;
}

// ---- the shop tab ----

std::unique_ptr<engine::Node> BuildMainShop(engine::World&) {
    auto root = BuildScreenRoot("PanelMainShop", "UI", kShopDepth);
    auto* shop = root->AddComponent<UIPanelMainShop>();

    // Top row: the free daily item beside the countdown and its refresh button.
    shop->m_contentDailyFree = BuildShopCell(*root, "DailyFree", 1, {300, 220}, {-340, 620, 0});
    shop->m_strRefreshDailyItem = BuildLabel(*root, "RefreshTime", {600, 50}, 2, {170, 680, 0});
    shop->m_btnRefreshDailyItem =
        BuildButton(*root, "BtnRefresh", "Common_Button_Yellow", {300, 100}, 1, {170, 580, 0}, "ShopRefresh")
            .node;

    // The five daily weapons under their lock, which takes their touches until stage 6.
    const engine::Vec2 small{200, 220};
    // The numbers continue after the free item's 1: i = 0 gives Daily2 with number 2 at x = -400,
    // and i = 4 gives Daily6 with number 6 at x = 400.
    for (int i = 0; i < UIPanelMainShop::kDailyWeaponCells; ++i)
        shop->m_contentDailyItems.push_back(BuildShopCell(*root, "Daily" + std::to_string(i + 2), i + 2,
                                                          small, {-400.0f + 200.0f * i, 380, 0}));
    // The row of cells spans 1000 by 220, so this size covers it with a small margin, and depth 6
    // lies above the cells' highest depth of 4. The text is a child of the lock and disappears
    // with it.
    widgets::Sprite* lock = BuildSprite(*root, "LockDaily", "Shop_Lock", {1040, 230}, 6, {0, 380, 0});
    lock->GetNode()->AddComponent<widgets::HitBox>();
    BuildLabel(*lock->GetNode(), "Text", {1000, 60}, 7, {}, "ShopDailyLocked");
    shop->m_lockDailyProduct = lock->GetNode();

    const engine::Vec2 wide{300, 220};
    // The three counts start at different values: k = 0 gives cell number 11, sprite Shop_Box1 and
    // name key ShopBox0. The position in the vector matters as well, since the shop passes it to
    // the buying pop-up as the box index.
    for (int k = 0; k < 3; ++k)
        shop->m_contentWeaponSummon.push_back(
            BuildShopCell(*root, "Summon" + std::to_string(k), 11 + k, wide, {-340.0f + 340.0f * k, 140, 0},
                          "Shop_Box" + std::to_string(k + 1), "ShopBox" + std::to_string(k)));
    // These cells get number 0 because the shop assigns their product by position, adding k to the
    // first gem product. Changing the order of the cells would therefore change what each one
    // sells.
    for (int k = 0; k < 5; ++k)
        shop->m_contentBuyGem.push_back(
            BuildShopCell(*root, "Gem" + std::to_string(k), 0, small, {-400.0f + 200.0f * k, -100, 0},
                          "Shop_Gem" + std::to_string(k), "ShopGem" + std::to_string(k)));
    // Here the cell number and the name key agree, 31 to 33. A click is still resolved by the
    // position in the vector, so the order must follow the numbers.
    for (int k = 0; k < 3; ++k)
        shop->m_contentBuyGold.push_back(
            BuildShopCell(*root, "Gold" + std::to_string(k), 31 + k, wide, {-340.0f + 340.0f * k, -340, 0},
                          "Shop_Gold" + std::to_string(k), "ShopName" + std::to_string(31 + k)));
    return root;
}

// ---- reveals ----

std::unique_ptr<engine::Node> BuildGetItems(engine::World&) {
    auto root = BuildScreenRoot("PanelMainShopGetItems", "UI", kGetItemsDepth);
    auto* screen = root->AddComponent<UIPanelMainShopGetItems>();
    screen->m_isEnableBackKeyOut = true;
    BuildBlocker(*root, 0.8f);
    BuildLabel(*root, "Title", {800, 80}, 2, {0, 760, 0}, "GetItemsTitle");

    // The single view has one cell of 300 and the multi view a table with a cell of 150. Each sits
    // under a parent of its own, kept in m_objType, so that a whole view can be switched with one
    // node.
    engine::Node* single = BuildChild(*root, "Single");
    screen->m_slotSingle = BuildGachaCell(*single, "Slot", 300, 3);
    screen->m_objType[0] = single;

    engine::Node* multi = BuildChild(*root, "Multi");
    engine::Node* grid = BuildChild(*multi, "Table", {-460, 620, 0});
    screen->m_table = grid->AddComponent<widgets::Table>();
    screen->m_table->columns = 5;
    screen->m_table->padding = {20, 30};
    screen->m_slotMulti = BuildGachaCell(*grid, "Slot", 150, 3);
    screen->m_objType[1] = multi;

    BuiltButton close =
        BuildButton(*root, "BtnCloseTab", "Common_Button_Yellow", {420, 120}, 4, {0, -760, 0}, "TapToClose");
    // The button starts hidden. m_objCloseTab and m_btnExit hold the same node, so switching on
    // the first also brings up the exit button.
    close.node->SetActive(false);
    screen->m_objCloseTab = close.node;
    screen->m_btnExit = close.node;
    return root;
}

// Makes a controller with one state that plays one clip. The clip carries a single event, placed
// at kOpenedAt, which sends the number 1 under a fixed message name. State and clip are tied by
// the text Open, so renaming one means renaming the other.
std::shared_ptr<const engine::AnimatorController> OpeningController() {
    auto controller = std::make_shared<engine::AnimatorController>();
    engine::AnimationClip clip{"Open", UIPanelMainShopOpenBox::kOpenSeconds, false, {}};
    clip.events.push_back({UIPanelMainShopOpenBox::kOpenedAt, "onAnimationEventUI", engine::MessageArg{1}});
    // The event has to be added before this line, because the move leaves the local clip without
    // its contents.
    controller->clips.push_back(std::move(clip));
    controller->states.push_back({"Open", "Open", 1});
    return controller;
}

std::unique_ptr<engine::Node> BuildOpenBox(engine::World&) {
    auto root = BuildScreenRoot("PanelMainShopOpenBox", "UI", kOpenBoxDepth);
    auto* screen = root->AddComponent<UIPanelMainShopOpenBox>();
    BuildBlocker(*root, 0.8f);
    // The box looks sit under the animated child, whose opening clip raises the event.
    engine::Node* anim = BuildChild(*root, "Anim");
    // Created on the first build and then shared by later ones. This works because the controller
    // is const and holds no state of a particular screen.
    static const auto controller = OpeningController();
    anim->AddComponent<engine::Animator>()->SetController(controller);
    // The component sits beside the Animator on the child, while the screen is on the root, so the
    // screen has to be named as the receiver.
    anim->AddComponent<AnimationEvent>()->SetReceiverObject(screen);
    // Index and sprite number agree here, Shop_Box0 to Shop_Box3. The three boxes for sale are
    // shifted by one: their index 0 shows Shop_Box1.
    for (int i = 0; i < 4; ++i)
        screen->m_obType[static_cast<size_t>(i)] =
            BuildSprite(*anim, "Box" + std::to_string(i), "Shop_Box" + std::to_string(i), {500, 500}, 2)
                ->GetNode();
    return root;
}

// ---- pop-ups ----

std::unique_ptr<engine::Node> BuildBuyBox(engine::World&) {
    auto root = BuildScreenRoot("PanelMainShopBuyBox", "UI", kShopPopupDepth);
    auto* popup = root->AddComponent<UIPanelMainShopBuyBox>();
    popup->m_isEnableBackKeyOut = true;
    BuildBlocker(*root, 0.6f);
    BuildPopupBack(*root, {860, 900});
    // Pointers to the three separate count fields let one loop fill them: counts[i] is the field
    // of box i, and c selects the row within it.
    std::array<widgets::Label*, 4>* counts[3] = {&popup->m_strCount01, &popup->m_strCount02,
                                                 &popup->m_strCount03};
    // The order fixes the meaning of each count index: 0 is gold, 1 normal, 2 rare and 3 hero.
    // Code that fills the counts must use the same order.
    const char* countKeys[4] = {"BoxGold", "BoxNormal", "BoxRare", "BoxHero"};
    for (size_t i = 0; i < 3; ++i) {
        // The three groups lie on the same spot, so only one may be active at a time. Each has its
        // own title, buy button and close button, and the index follows the order of the shop's
        // summon cells.
        engine::Node* type = BuildChild(*root, "Type" + std::to_string(i));
        popup->m_objType[i] = type;
        popup->m_strTitle[i] = BuildLabel(*type, "Title", {700, 70}, 3, {0, 370, 0});
        BuildSprite(*type, "Icon", "Shop_Box" + std::to_string(i + 1), {260, 260}, 2, {0, 170, 0});
        for (size_t c = 0; c < 4; ++c) {
            // Rows go down in steps of 70: 0, -70, -140 and -210. The text and its count share y
            // and so stay on one line.
            const float y = 0 - 70.0f * static_cast<float>(c);
            BuildLabel(*type, std::string("Key") + countKeys[c], {360, 50}, 3, {-150, y, 0}, countKeys[c]);
            (*counts[i])[c] =
                BuildLabel(*type, std::string("Count") + countKeys[c], {240, 50}, 3, {200, y, 0});
        }
        BuiltButton buy =
            BuildButton(*type, "BtnBuy", "Common_Button_Yellow", {360, 120}, 3, {0, -360, 0}, "");
        popup->m_btnBuyBoxes[i] = buy.node;
        // The button's own caption is the price label, so the price is shown and hidden together
        // with the button.
        popup->m_strPrice[i] = buy.caption;
        popup->m_btnCloseWindows[i] =
            BuildButton(*type, "BtnClose", "Common_Close", kCloseSize, 3, {370, 400, 0}).node;
    }
    return root;
}

std::unique_ptr<engine::Node> BuildBuyProduct(engine::World&) {
    auto root = BuildScreenRoot("PanelMainShopBuyProduct", "UI", kShopPopupDepth);
    auto* popup = root->AddComponent<UIPanelMainShopBuyProduct>();
    popup->m_isEnableBackKeyOut = true;
    BuildBlocker(*root, 0.6f);
    BuildPopupBack(*root, {860, 800});
    popup->m_strTitle = BuildLabel(*root, "Title", {700, 70}, 3, {0, 320, 0});
    popup->m_btnExit = BuildButton(*root, "BtnExit", "Common_Close", kCloseSize, 3, {370, 350, 0}).node;

    // The parts for a daily weapon go under this node and those for a gold pack under the next.
    // Their icons share one position, so the two groups are alternatives.
    engine::Node* daily = BuildChild(*root, "Daily");
    popup->m_objType[0] = daily;
    popup->m_sprIconOfItem = BuildSprite(*daily, "Icon", "", {240, 240}, 2, {0, 110, 0});
    popup->m_strRare = BuildLabel(*daily, "Rare", {400, 50}, 3, {0, 250, 0});
    popup->m_strCountOfItem = BuildLabel(*daily, "Count", {300, 50}, 3, {0, -40, 0});

    engine::Node* gold = BuildChild(*root, "GoldPack");
    popup->m_objType[1] = gold;
    popup->m_sprIconOfShopGold = BuildSprite(*gold, "Icon", "", {240, 240}, 2, {0, 110, 0});
    popup->m_strCountOfShopGold = BuildLabel(*gold, "Desc", {700, 90}, 3, {0, -60, 0});

    // The gold and gem buttons share position, size and depth, so only one may be active. They
    // hang from the root and not from a product group, which lets the currency be chosen
    // separately from the kind of product.
    BuiltButton buyGold =
        BuildButton(*root, "BtnBuyGold", "Common_Button_Yellow", {360, 120}, 3, {0, -260, 0}, "");
    popup->m_btnBuyGold = buyGold.node;
    popup->m_strPriceOfGold = buyGold.caption;
    BuiltButton buyGem =
        BuildButton(*root, "BtnBuyGem", "Common_Button_Yellow", {360, 120}, 3, {0, -260, 0}, "");
    popup->m_btnBuyGem = buyGem.node;
    popup->m_strPriceOfGem = buyGem.caption;
    return root;
}

std::unique_ptr<engine::Node> BuildRefresh(engine::World&) {
    auto root = BuildScreenRoot("PanelMainShopRefresh", "UI", kShopPopupDepth);
    auto* popup = root->AddComponent<UIPanelMainShopRefresh>();
    popup->m_isEnableBackKeyOut = true;
    BuildBlocker(*root, 0.6f);
    BuildPopupBack(*root, {860, 700});
    popup->m_strTitle = BuildLabel(*root, "Title", {700, 70}, 3, {0, 280, 0});
    popup->m_btnExit = BuildButton(*root, "BtnExit", "Common_Close", kCloseSize, 3, {370, 300, 0}).node;
    // Index 0 is the gem refresh in the left column and index 1 the video refresh in the right
    // one, each count standing above its button.
    popup->m_strRemainCount[0] = BuildLabel(*root, "RemainGem", {360, 50}, 3, {-200, 120, 0});
    popup->m_strRemainCount[1] = BuildLabel(*root, "RemainVideo", {360, 50}, 3, {200, 120, 0});
    BuiltButton gem =
        BuildButton(*root, "BtnRefreshGem", "Common_Button_Yellow", {340, 140}, 3, {-200, -80, 0}, "");
    popup->m_btnRefreshOfGem = gem.node;
    popup->m_strCostOfGem = gem.caption;
    // Only the node is kept, because this caption is a fixed text; the gem button's caption is
    // stored since it shows a cost.
    popup->m_btnRefreshOfVideo = BuildButton(*root, "BtnRefreshVideo", "Common_Button_Green", {340, 140}, 3,
                                             {200, -80, 0}, "WatchVideo")
                                     .node;
    return root;
}

std::unique_ptr<engine::Node> BuildBuyPackage(engine::World&) {
    auto root = BuildScreenRoot("PanelBuyPackage", "UI", kShopPopupDepth);
    auto* screen = root->AddComponent<UIPanelBuyPackage>();
    screen->m_isEnableBackKeyOut = true;
    BuildBlocker(*root, 0.6f);
    BuildPopupBack(*root, {960, 1300});
    BuildLabel(*root, "Title", {800, 70}, 3, {0, 580, 0}, "PackageTitle");
    screen->m_btnExit = BuildButton(*root, "BtnExit", "Common_Close", kCloseSize, 3, {420, 600, 0}).node;
    const char* names[2] = {"PackageSmall", "PackageLarge"};
    for (size_t i = 0; i < 2; ++i) {
        // The base height of a package block. The name lies 200 above it, the description 100
        // above and the button 60 below, so the small package has them at 450, 350 and 190, and
        // the large one at -100, -200 and -360.
        const float y = i == 0 ? 250.0f : -300.0f;
        // One string is both the text key and the start of the node name; adding Desc to it gives
        // the key of the description.
        BuildLabel(*root, std::string(names[i]) + "Name", {800, 60}, 3, {0, y + 200, 0}, names[i]);
        BuildLabel(*root, std::string(names[i]) + "Desc", {800, 90}, 3, {0, y + 100, 0},
                   std::string(names[i]) + "Desc");
        BuiltButton buy = BuildButton(*root, "BtnPackage" + std::to_string(i), "Common_Button_Yellow",
                                      {380, 130}, 3, {0, y - 60, 0}, "");
        screen->m_btnPackage[i] = buy.node;
        screen->m_strPrice[i] = buy.caption;
    }
    // Placed at y = 190, exactly over the small package's button, and slightly larger than it. The
    // mark has no hit box, so OnClickPackage does its own check for a bought package.
    widgets::Sprite* soldout = BuildSprite(*root, "SoldOutEpic", "Shop_SoldOut", {420, 160}, 6, {0, 190, 0});
    soldout->GetNode()->SetActive(false);
    screen->m_soldoutPackageEpic = soldout->GetNode();
    // The lock covers the large package's button and takes its touches.
    widgets::Sprite* lock = BuildSprite(*root, "LockedLegend", "Shop_Lock", {900, 480}, 6, {0, -260, 0});
    lock->GetNode()->AddComponent<widgets::HitBox>();
    BuildLabel(*lock->GetNode(), "Text", {800, 60}, 7, {}, "PackageLocked");
    lock->GetNode()->SetActive(false);
    screen->m_lockedPackageLegend = lock->GetNode();
    return root;
}

// Called when a box draw opens. The rewards are only read and copied in their own order, so with
// no scene or no such panel just the reveal is left out.
void OpenBoughtBox(int boxNumber, const RewardList& rewards) {
    GameBasic* scene = GameBasic::Instance();
    auto* screen = scene ? scene->GetPanel<UIPanelMainShopOpenBox>() : nullptr;
    if (!screen) return;
    ShopItemList items;
    for (const auto& [id, count] : rewards) items.emplace_back(id, count);
    screen->Show(boxNumber, items);
}

}  // namespace

void RegisterShopResources() {
    // Entries are assigned by key, so registering again replaces each builder with an equal one
    // and adds no duplicates.
    auto& prefabs = engine::Resources::GlobalPrefabs();
    prefabs["Prefabs/00 Gen/PurchaseManager"] = ManagerBuilder<InAppManager>("PurchaseManager");
    prefabs["Prefabs/00 Gen/AdvertManager"] = ManagerBuilder<AdsManager>("AdvertManager");
    for (const EffectRow& row : kEffects)
        prefabs[std::string("Prefabs/00 Gen/") + row.name] = EffectBuilder(row);
    prefabs["Panel/PanelMainShop"] = &BuildMainShop;
    prefabs["Panel/PanelMainShopGetItems"] = &BuildGetItems;
    prefabs["Panel/PanelMainShopOpenBox"] = &BuildOpenBox;
    prefabs["Panel/PanelMainShopBuyBox"] = &BuildBuyBox;
    prefabs["Panel/PanelMainShopBuyProduct"] = &BuildBuyProduct;
    prefabs["Panel/PanelMainShopRefresh"] = &BuildRefresh;
    prefabs["Panel/PanelBuyPackage"] = &BuildBuyPackage;
    // The draw calls the screen through this function pointer, so the table code needs no
    // knowledge of the shop's screens.
    WeaponSummonTables::SetBoxOpenedHandler(&OpenBoughtBox);
}
