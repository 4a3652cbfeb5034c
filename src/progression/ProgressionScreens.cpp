/*
 * Builds the node trees of the weapon, stage, stamina, quick battle and weapon box screens in
 * code, and registers each builder under a prefab path. A builder makes the root with its screen
 * component, then stores the nodes, buttons and labels it creates in that component's fields,
 * which is how the screen reaches its controls. The popup builders start from one shared skeleton
 * and hang their controls on the frame it returns. Each builder passes ownership of the finished
 * root to its caller, and nothing is built until a registered function is called.
 */
#include "progression/ProgressionScreens.h"

#include <memory>
#include <string>
#include <string_view>

#include "board/BoardResources.h"
#include "core/tables/TableText.h"
#include "core/tables/WeaponSummonTables.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/TextFormat.h"
#include "platform/engine/World.h"
#include "platform/widgets/EventListener.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/Table.h"
#include "frame/ScreenBuild.h"
#include "frame/ScrollViewPosition.h"
#include "frame/ToggleButton.h"
#include "progression/UIPanelMainWeapon.h"
#include "progression/UIPanelMainWeaponChange.h"
#include "progression/UIPanelMainWeaponInfo.h"
#include "progression/UIPanelQuickBattle.h"
#include "progression/UIPanelStageSelect.h"
#include "progression/UIPanelStamina.h"
#include "progression/UIPanelSummonWeapon.h"
#include "progression/UISlotWeapon.h"

namespace {

constexpr engine::Vec2 kScreenSize{1080, 1920};
constexpr engine::Vec2 kButtonSize{300, 110};

// Switches a freshly built node off and gives it back, so that building, hiding and storing it fit
// in one expression. The node must not be null.
engine::Node* Hidden(engine::Node* node) {
    node->SetActive(false);
    return node;
}

// A popup "<name>": the screen component on a root of `depth`, a dimmed background that closes it, and a
// frame of `frameSize` that takes the taps between its controls. The frame's close button sits in its
// top-right corner. Controls go on the returned frame.
template <class T>
engine::Node* BuildPopup(std::unique_ptr<engine::Node>& root, T*& screen, std::string name, int depth,
                         engine::Vec2 frameSize) {
    // The root leaves through the reference because the return value is the frame; whatever `root`
    // and `screen` held before is replaced.
    root = BuildScreenRoot(std::move(name), "UI", depth);
    screen = root->template AddComponent<T>();
    screen->m_isEnableBackKeyOut = true;
    // The dim lies at depth 0 and the frame at 1, each with a touch area of its own. Without the
    // button on the frame, a tap between two controls would reach the background and close the
    // popup.
    engine::Node* background = BuildSprite(*root, "Background", "Common_Dim", kScreenSize, 0)->GetNode();
    widgets::MakeButton(*background);
    screen->m_btnExitBackground = background;
    engine::Node* frame = BuildSprite(*root, "Frame", "Common_Popup", frameSize, 1)->GetNode();
    widgets::MakeButton(*frame);
    // The centre of the close button lies 60 units in from the right and top edges: a {900, 1250}
    // frame puts it at {390, 565}. Wide controls near the top have to leave that corner free.
    screen->m_btnExit = BuildButton(*frame, "BtnExit", "Common_Close", {100, 100}, 3,
                                    {frameSize.x / 2 - 60, frameSize.y / 2 - 60, 0})
                            .node;
    return frame;
}

// A clipped, vertically scrolling region of `size` at `position` whose content is a table of `columns`.
struct ScrollList {
    // The clipping node, which also carries the scroll view; the stage list adds its position
    // helper to this same node.
    engine::Node* view = nullptr;
    widgets::Table* table = nullptr;
    widgets::ScrollView* scroll = nullptr;
};
// `depth` is the depth of the list's own panel, not of a sprite in the parent. Callers pass the
// depth of their screen plus one, which puts the list above the panel it lies on.
ScrollList BuildScrollList(engine::Node& parent, engine::Vec3 position, engine::Vec2 size, int depth,
                           int columns, engine::Vec2 padding) {
    ScrollList list;
    list.view = BuildChild(parent, "ScrollView", position);
    auto* panel = list.view->AddComponent<widgets::Panel>();
    panel->depth = depth;
    panel->clipping = widgets::Clipping::Clip;
    // The clip rectangle is centred on the view node, so `position` is the middle of the visible
    // region and not its corner.
    panel->baseClipRegion = {{0, 0}, size};
    list.scroll = list.view->AddComponent<widgets::ScrollView>();
    list.scroll->movement = widgets::ScrollView::Movement::Vertical;
    list.scroll->disableDragIfFits = true;
    // The table's origin is the top-left corner of the region: a size of {1000, 1000} gives {-500,
    // 500}.
    engine::Node* tableNode = BuildChild(*list.view, "Table", {-size.x / 2, size.y / 2, 0});
    list.table = tableNode->AddComponent<widgets::Table>();
    list.table->columns = columns;
    list.table->padding = padding;
    // Cells are ordered by node name, which puts "10" before "2". Names therefore need equal digit
    // counts, or the caller has to set an order of its own, as the stage list does.
    list.table->sorting = widgets::LayoutSorting::Alphabetic;
    return list;
}

}  // namespace

// Works in two steps: the parts both looks share, then the marks, the gauge and the experience
// label of the full look. A light cell keeps the fields of the second step, and m_backRare, as the
// component left them, so code that handles both looks must allow for that.
UISlotWeapon* BuildWeaponSlot(engine::Node& parent, std::string name, engine::Vec3 position,
                              WeaponSlotLook look) {
    engine::Node* cell = BuildChild(parent, std::move(name), position);
    auto* slot = cell->AddComponent<UISlotWeapon>();
    // The component's flag and the touch area follow the same setting; changing one of them alone
    // would make them disagree.
    slot->m_enableButton = look.button;
    if (look.button) widgets::MakeButton(*cell, kWeaponSlotSize);
    const float half = kWeaponSlotSize.x / 2;
    if (look.full)
        slot->m_backRare = BuildSprite(*cell, "BackRare", "Weapon_WeaponBack0", kWeaponSlotSize, 1);
    slot->m_portrait = BuildSprite(*cell, "Portrait", "", {130, 130}, 2);
    // Half of 160 is 80, so the level badge is centred at {-50, -58}, in the lower left corner.
    // Its label is a child and moves or hides with it.
    slot->m_backLv = BuildSprite(*cell, "BackLv", "Weapon_Lv0", {56, 40}, 3, {-half + 30, -half + 22, 0});
    slot->m_strLv = BuildLabel(*slot->m_backLv->GetNode(), "Lv", {56, 40}, 4);
    if (!look.full) return slot;
    // The not-owned look greys the picture; the owned look is the bare cell.
    slot->m_objHas.push_back(BuildChild(*cell, "Has"));
    // Entry 0 is the empty node of an owned weapon, entry 1 the cover of one not owned. The
    // cover's depth 5 puts it over the picture and the level, but under the corner marks at 6.
    slot->m_objHas.push_back(BuildSprite(*cell, "NotHas", "Weapon_NotHas", kWeaponSlotSize, 5)->GetNode());
    // The three marks start hidden and use different corners, so they can show together: equipped
    // at the top right, new at the top left, the arrow at the bottom right. The level badge has
    // the fourth.
    slot->m_objEquiped = Hidden(
        BuildSprite(*cell, "Equiped", "Weapon_Equiped", {50, 50}, 6, {half - 28, half - 28, 0})->GetNode());
    slot->m_newNotice =
        Hidden(BuildSprite(*cell, "New", "Common_New", {50, 30}, 6, {-half + 30, half - 20, 0})->GetNode());
    slot->m_objArrowUp = Hidden(
        BuildSprite(*cell, "ArrowUp", "Weapon_ArrowUp", {40, 50}, 6, {half - 24, -half + 30, 0})->GetNode());
    // The gauge hangs outside the 160-unit square: its centre is at y -98 and it reaches from -85
    // down to -111. Rows of full cells have to leave room for it below.
    slot->m_progressExp = BuildSprite(*cell, "Gauge", "Weapon_Gauge0", {150, 26}, 2, {0, -half - 18, 0});
    // With the filled type the amount decides how much of the sprite is drawn, so progress changes
    // neither its size nor the label on it. It starts empty.
    slot->m_progressExp->type = widgets::SpriteType::Filled;
    slot->m_progressExp->SetFillAmount(0);
    slot->m_strExp = BuildLabel(*slot->m_progressExp->GetNode(), "Exp", {150, 26}, 3);
    return slot;
}

namespace {

// ---- weapons ----

std::unique_ptr<engine::Node> BuildMainWeapon(engine::World&) {
    // The weapon tab is a screen and not a popup, so it has neither dim nor frame, and its
    // controls hang directly on the root.
    auto root = BuildScreenRoot("PanelMainWeapon", "UI", kMainWeaponDepth);
    auto* screen = root->AddComponent<UIPanelMainWeapon>();
    // Three text lines going down from the top, at y 780, 730 and 680.
    for (int i = 0; i < 3; ++i)
        screen->m_strStat[static_cast<size_t>(i)] =
            BuildLabel(*root, "Stat" + std::to_string(i), {900, 44}, 2, {0, 780.0f - 50.0f * i, 0});

    // Names and captions count from 1 while the array counts from 0: "Deck1" is entry 0, at x
    // -200, and the next two follow at 0 and 200.
    for (int i = 0; i < UIPanelMainWeapon::kDeckCount; ++i) {
        ToggleButton* tab =
            BuildToggle(*root, "Deck" + std::to_string(i + 1), {180, 80}, 1, {-200.0f + 200.0f * i, 590, 0},
                        "", "Lobby_Deck_Normal", "Lobby_Deck_Press");
        if (tab->m_strTitle) tab->m_strTitle->SetText(std::to_string(i + 1));
        screen->m_btnTabDeck[static_cast<size_t>(i)] = tab;
    }
    // Grouping needs the finished array; before the loop its entries would not point at the tabs
    // yet.
    GroupToggles(screen->m_btnTabDeck);
    // The empty look means the defaults, full and clickable. A step of 200 leaves 40 units between
    // cells 160 wide.
    for (int i = 0; i < UIPanelMainWeapon::kDeckSize; ++i)
        screen->m_slotWeapon[static_cast<size_t>(i)] =
            BuildWeaponSlot(*root, "Slot" + std::to_string(i), {-400.0f + 200.0f * i, 440, 0}, {});

    // The collection below the deck, five cells a row.
    ScrollList list = BuildScrollList(*root, {0, -200, 0}, {1000, 1000}, kMainWeaponDepth + 1, 5, {10, 20});
    screen->m_table = list.table;
    // A single cell is built here and handed to the screen along with the table, under which it
    // already lies.
    screen->m_tableContent = BuildWeaponSlot(*list.table->GetNode(), "Content", {}, {});
    return root;
}

// Lays out one weapon from top to bottom: the cell with rarity and name beside it, the
// description, three stat lines, the skill, then the two buttons. The text labels get no caption
// here, unlike the buttons, which carry theirs from the start.
std::unique_ptr<engine::Node> BuildWeaponInfo(engine::World&) {
    std::unique_ptr<engine::Node> root;
    UIPanelMainWeaponInfo* popup = nullptr;
    engine::Node* frame = BuildPopup(root, popup, "PanelMainWeaponInfo", kPopupDepth, {900, 1250});
    // Full look without a button: the cell shows gauge and marks but does not take taps inside the
    // popup.
    popup->m_slotWeapon = BuildWeaponSlot(*frame, "Weapon", {-280, 420, 0}, {true, false});
    popup->m_strRare = BuildLabel(*frame, "Rare", {420, 50}, 2, {120, 480, 0});
    popup->m_strName = BuildLabel(*frame, "Name", {420, 60}, 2, {120, 410, 0});
    popup->m_strDesc = BuildLabel(*frame, "Desc", {800, 120}, 2, {0, 230, 0});
    popup->m_strAtt = BuildLabel(*frame, "Att", {800, 50}, 2, {0, 110, 0});
    popup->m_strSpd = BuildLabel(*frame, "Spd", {800, 50}, 2, {0, 50, 0});
    popup->m_strLvBonus = BuildLabel(*frame, "LvBonus", {800, 50}, 2, {0, -10, 0});
    // The backdrop and the ability slot share the centre {-300, -170}. The backdrop's depth 2
    // against the slot's 3 keeps the skill picture in front; moving one means moving both.
    popup->m_skillBackRare =
        BuildSprite(*frame, "SkillBack", "Weapon_InfoSkill0", {130, 130}, 2, {-300, -170, 0});
    popup->m_slotAbility = BuildAbilitySlot(*frame, "Ability", {-300, -170, 0}, {.texts = true, .depth = 3});
    popup->m_strUpgradeCost = BuildLabel(*frame, "UpgradeCost", {400, 50}, 2, {-200, -360, 0});
    popup->m_btnUpgrade =
        BuildButton(*frame, "BtnUpgrade", "Common_Button", kButtonSize, 2, {-200, -470, 0}, "Upgrade").node;
    // This plate has the same place and size as the upgrade button, so the two have to be shown in
    // turn. It is a sprite without a touch area, and it starts hidden so that the button is the
    // one seen first.
    widgets::Sprite* maxLv =
        BuildSprite(*frame, "MaxLv", "Common_ButtonOff", kButtonSize, 2, {-200, -470, 0});
    BuildLabel(*maxLv->GetNode(), "Label", kButtonSize, 3, {}, "MaxLv");
    popup->m_btnMaxLv = Hidden(maxLv->GetNode());
    popup->m_btnUse =
        BuildButton(*frame, "BtnUse", "Common_Button", kButtonSize, 2, {200, -470, 0}, "Use").node;
    return root;
}

// Uses the inner popup depth of 30, which puts it over the weapon details at 20 when both are on
// screen.
std::unique_ptr<engine::Node> BuildWeaponChange(engine::World&) {
    std::unique_ptr<engine::Node> root;
    UIPanelMainWeaponChange* popup = nullptr;
    engine::Node* frame = BuildPopup(root, popup, "PanelMainWeaponChange", kInnerPopupDepth, {1040, 760});
    popup->m_slotSelected = BuildWeaponSlot(*frame, "Selected", {0, 200, 0}, {true, false});
    for (int i = 0; i < UIPanelMainWeaponChange::kDeckSize; ++i) {
        // One x serves the cell, its cover and its arrow, which keeps the three in line; index 2
        // lands in the middle at 0.
        const float x = -400.0f + 200.0f * i;
        const size_t s = static_cast<size_t>(i);
        // Light look with a button: the deck cells take taps here, while the selected weapon above
        // them is only displayed.
        popup->m_slotWeapon[s] =
            BuildWeaponSlot(*frame, "Slot" + std::to_string(i), {x, -150, 0}, {false, true});
        // The parts of a light cell reach depth 4, so 8 is clear of them. Cover and arrow can
        // share that depth because they do not meet: the cover ends at y -70 and the arrow begins
        // at -50.
        popup->m_objDisabled[s] = Hidden(BuildSprite(*frame, "Disabled" + std::to_string(i),
                                                     "Weapon_Disabled", kWeaponSlotSize, 8, {x, -150, 0})
                                             ->GetNode());
        popup->m_objArrowUp[s] = Hidden(
            BuildSprite(*frame, "Arrow" + std::to_string(i), "Weapon_ChangeArrow", {60, 60}, 8, {x, -20, 0})
                ->GetNode());
    }
    return root;
}

// ---- stages ----

std::unique_ptr<engine::Node> BuildStageSelect(engine::World&) {
    std::unique_ptr<engine::Node> root;
    UIPanelStageSelect* popup = nullptr;
    engine::Node* frame = BuildPopup(root, popup, "PanelStageSelect", kPopupDepth, {1040, 1400});
    engine::Node* chapters = BuildChild(*frame, "Chapters");
    // A bare node that only groups the chapters. It has no panel and no scroll component, so
    // nothing is clipped and the chapters have to fit into the frame.
    popup->m_scrollView = chapters;
    for (int i = 0; i < UIPanelStageSelect::kChapterCount; ++i) {
        const size_t s = static_cast<size_t>(i);
        // Two columns, filled from left to right and then downwards. The integer division gives
        // the row: index 3 is odd and in row 1, so it lands at {250, 10}.
        const engine::Vec3 at{i % 2 == 0 ? -250.0f : 250.0f, 380.0f - 370.0f * (i / 2), 0};
        BuiltButton chapter = BuildButton(*chapters, "Chapter" + std::to_string(i),
                                          "Stage_Chapter" + std::to_string(i), {460, 320}, 2, at);
        popup->m_btnDetail[s] = chapter.node;
        popup->m_strStage[s] = BuildLabel(*chapter.node, "Stage", {440, 50}, 4, {0, -130, 0});
        // The cover is as large as the button and lies above its picture and its stage label. The
        // lock text is a child of the cover, so hiding the cover removes both. It is not hidden
        // here, so a chapter looks locked until the screen decides otherwise.
        engine::Node* lock = BuildSprite(*chapter.node, "Lock", "Common_LockCover", {460, 320}, 5)->GetNode();
        popup->m_objLock[s] = lock;
        popup->m_strLock[s] = BuildLabel(*lock, "Text", {440, 50}, 6);
    }
    return root;
}

// Stage cells are named by number with at least two digits; they are listed in numeric order.
bool StageNameBefore(const engine::Node* a, const engine::Node* b) {
    // Two numeric names compare as numbers, which puts "99" before "100" where plain text would
    // reverse them. The text comparison settles the rest: equal numbers written differently, such
    // as "01" and "1", and the nodes "Content" and "Focus", which come after the digits.
    const auto x = engine::ParseInt32(a->Name()), y = engine::ParseInt32(b->Name());
    if (x && y && *x != *y) return *x < *y;
    return a->Name() < b->Name();
}

std::unique_ptr<engine::Node> BuildStageSelectDiff(engine::World&) {
    std::unique_ptr<engine::Node> root;
    UIPanelStageSelectDiff* popup = nullptr;
    // Depth 25 covers the chapter popup at 20 and stays below the inner popups at 30; the list's
    // panel takes 26.
    const int depth = kPopupDepth + 5;
    engine::Node* frame = BuildPopup(root, popup, "PanelStageSelectDiff", depth, {1040, 1400});
    ScrollList list = BuildScrollList(*frame, {0, 60, 0}, {950, 1080}, depth + 1, 5, {15, 10});
    // Replaces the alphabetic order set by BuildScrollList. Both lines are needed, as the custom
    // mode takes its comparison from customOrder.
    list.table->sorting = widgets::LayoutSorting::Custom;
    list.table->customOrder = &StageNameBefore;
    popup->m_table = list.table;
    // The helper sits on the node of the scroll view and is told explicitly which one to move.
    popup->m_scrollView = list.view->AddComponent<ScrollViewPosition>();
    popup->m_scrollView->m_scrollView = list.scroll;
    // 180 is the cell height of 160 plus twice the vertical padding of 10. A change to the cell or
    // the padding has to be carried over here, or scrolling to a stage would miss its row.
    popup->m_scrollView->m_cellSizeOfCustom = 180;

    // The cell is a button with the stage component on the same node, so a tapped node leads
    // straight to its component.
    engine::Node* cell = BuildButton(*list.table->GetNode(), "Content", "Stage_Cell", {160, 160}, 2, {}).node;
    auto* content = cell->AddComponent<UIPanelStageSelectDiffContent>();
    content->m_strNumber = BuildLabel(*cell, "Number", {140, 60}, 3);
    popup->m_obContent = content;
    // The focus is a child of the table, so it scrolls and is clipped like the cells. At 176 it
    // stands out 8 units on each side of a 160 cell, and its depth 4 puts it over the number.
    popup->m_selectForcus =
        Hidden(BuildSprite(*list.table->GetNode(), "Focus", "Stage_Focus", {176, 176}, 4)->GetNode());
    popup->m_btnEnterBattle =
        BuildButton(*frame, "BtnEnterBattle", "Common_Button", {420, 120}, 2, {0, -600, 0}, "EnterBattle")
            .node;
    return root;
}

// ---- stamina, quick battle and weapon boxes ----

std::unique_ptr<engine::Node> BuildStamina(engine::World&) {
    std::unique_ptr<engine::Node> root;
    UIPanelStamina* popup = nullptr;
    engine::Node* frame = BuildPopup(root, popup, "PanelStamina", kPopupDepth, {900, 900});
    BuildLabel(*frame, "Title", {600, 60}, 2, {0, 370, 0}, "StaminaTitle");
    popup->m_strRefreshTime = BuildLabel(*frame, "RefreshTime", {700, 50}, 2, {0, 280, 0});
    // The gem offer fills the column at x -200 and the video offer the one at 200, with icon,
    // remaining count and button at equal heights. Only the gem side has a price line, at y -150.
    BuildSprite(*frame, "GemIcon", "Stamina_Gem", {200, 200}, 2, {-200, 60, 0});
    popup->m_strRemainCountOfGem = BuildLabel(*frame, "RemainGem", {300, 50}, 2, {-200, -80, 0});
    popup->m_strCostOfGemCount = BuildLabel(*frame, "GemCost", {300, 50}, 2, {-200, -150, 0});
    popup->m_btnBuyOfGem =
        BuildButton(*frame, "BtnBuyOfGem", "Common_Button", kButtonSize, 2, {-200, -280, 0}, "BuyOfGem").node;
    BuildSprite(*frame, "VideoIcon", "Stamina_Video", {200, 200}, 2, {200, 60, 0});
    popup->m_strRemainCountOfVideo = BuildLabel(*frame, "RemainVideo", {300, 50}, 2, {200, -80, 0});
    popup->m_btnBuyOfVideo =
        BuildButton(*frame, "BtnBuyOfVideo", "Common_Button", kButtonSize, 2, {200, -280, 0}, "BuyOfVideo")
            .node;
    return root;
}

// One reward line of the quick battle: the item's picture and its amount.
widgets::Label* BuildRewardLine(engine::Node& parent, const std::string& itemId, engine::Vec3 at) {
    // The id serves as sprite name and as the ending of both node names: "1003" gives "Icon1003"
    // and "Count1003". The amount is centred 150 units right of the picture, so an icon at -300
    // has it at -150.
    BuildSprite(parent, "Icon" + itemId, itemId, {90, 90}, 2, at);
    return BuildLabel(parent, "Count" + itemId, {200, 50}, 2, {at.x + 150, at.y, 0});
}

std::unique_ptr<engine::Node> BuildQuickBattle(engine::World&) {
    std::unique_ptr<engine::Node> root;
    UIPanelQuickBattle* popup = nullptr;
    engine::Node* frame = BuildPopup(root, popup, "PanelQuickBattle", kPopupDepth, {900, 1000});
    BuildLabel(*frame, "Title", {600, 60}, 2, {0, 420, 0}, "QuickBattle");
    popup->m_strBestStage = BuildLabel(*frame, "BestStage", {700, 50}, 2, {0, 330, 0});
    // Two complete reward sets lie at the same height, without and with the third item. Each has a
    // parent of its own, so the screen can switch a whole set with one node, and their equal child
    // names do not meet. Entry 0 starts shown, entry 1 hidden.
    engine::Node* plain = BuildChild(*frame, "Rewards");
    popup->m_obType[0] = plain;
    popup->m_strSummonStone = BuildRewardLine(*plain, "1003", {-300, 160, 0});
    popup->m_strCoin = BuildRewardLine(*plain, "1001", {100, 160, 0});
    engine::Node* withPieces = Hidden(BuildChild(*frame, "RewardsWithPieces"));
    popup->m_obType[1] = withPieces;
    // Three lines need a closer step, 280 instead of the 400 between the two lines of the plain
    // set. The amounts get labels of their own, so a value meant for both sets has to be written
    // twice.
    popup->m_strSummonStone02 = BuildRewardLine(*withPieces, "1003", {-380, 160, 0});
    popup->m_strCoin02 = BuildRewardLine(*withPieces, "1001", {-100, 160, 0});
    popup->m_strArtifactPiece = BuildRewardLine(*withPieces, "1007", {180, 160, 0});
    popup->m_strRemainCountOfVideo = BuildLabel(*frame, "RemainVideo", {380, 50}, 2, {-200, -180, 0});
    popup->m_btnVideoStart = BuildButton(*frame, "BtnVideoStart", "Common_Button", kButtonSize, 2,
                                         {-200, -300, 0}, "QuickBattleVideo")
                                 .node;
    popup->m_strRemainCountOfStamina = BuildLabel(*frame, "RemainStamina", {380, 50}, 2, {200, -180, 0});
    popup->m_btnStaminaStart = BuildButton(*frame, "BtnStaminaStart", "Common_Button", kButtonSize, 2,
                                           {200, -300, 0}, "QuickBattleStamina")
                                   .node;
    // No amount is set at build time; the price arrives with the Show call that ShowQuickBattle
    // makes.
    popup->m_strCostOfStamina = BuildLabel(*frame, "StaminaCost", {200, 50}, 2, {200, -400, 0});
    return root;
}

std::unique_ptr<engine::Node> BuildSummonWeapon(engine::World&) {
    std::unique_ptr<engine::Node> root;
    UIPanelSummonWeapon* screen = nullptr;
    engine::Node* frame = BuildPopup(root, screen, "PanelSummonWeapon", kPopupDepth, {1040, 1500});
    BuildLabel(*frame, "Title", {600, 60}, 2, {0, 680, 0}, "SummonWeaponTitle");
    screen->m_strWeaponSummonBoxLv = BuildLabel(*frame, "BoxLv", {300, 60}, 2, {-300, 570, 0});
    screen->m_btnDetail =
        BuildButton(*frame, "BtnDetail", "Common_Button", {260, 90}, 2, {300, 570, 0}, "SummonWeaponInfo")
            .node;
    screen->m_progressExp = BuildSprite(*frame, "BoxGauge", "Summon_Gauge", {800, 40}, 2, {0, 470, 0});
    screen->m_progressExp->type = widgets::SpriteType::Filled;
    screen->m_strWeaponSummonBoxExp = BuildLabel(*screen->m_progressExp->GetNode(), "BoxExp", {800, 40}, 3);
    BuildSprite(*frame, "Box", "Summon_Box", {500, 500}, 2, {0, 160, 0});
    // The level-up display covers the box, at depth 6 against 2. Its caption and numbers are
    // children at 7, so switching this one node shows or hides them all.
    engine::Node* levelUp =
        Hidden(BuildSprite(*frame, "BoxLvUp", "Summon_LevelUp", {640, 300}, 6, {0, 160, 0})->GetNode());
    screen->m_obSummonBoxLvUp = levelUp;
    BuildLabel(*levelUp, "Caption", {600, 60}, 7, {0, 80, 0}, "SummonBoxLevelUp");
    // Entry 0 is the old level on the left, entry 1 the new one on the right.
    screen->m_strSummonBoxLv[0] = BuildLabel(*levelUp, "OldLv", {200, 60}, 7, {-150, -40, 0});
    screen->m_strSummonBoxLv[1] = BuildLabel(*levelUp, "NewLv", {200, 60}, 7, {150, -40, 0});
    screen->m_strSummonStone = BuildLabel(*frame, "Stones", {600, 50}, 2, {0, -200, 0});

    // Minus, plus and max share sprite, size and height through this helper; only the name, the x
    // and the caption key differ.
    auto countButton = [&](const char* name, float x, const char* key) {
        return BuildButton(*frame, name, "Common_Button", {150, 110}, 2, {x, -320, 0}, key);
    };
    BuiltButton minus = countButton("BtnCountMinus", -330, "");
    // The sign is written straight onto the caption instead of being looked up by key; plus does
    // the same.
    minus.caption->SetText("-");
    screen->m_btnSummonCountMinus = minus.node;
    // The count stands midway between minus at -330 and plus at 110.
    screen->m_strSummonCount = BuildLabel(*frame, "Count", {150, 60}, 2, {-110, -320, 0});
    BuiltButton plus = countButton("BtnCountPlus", 110, "");
    plus.caption->SetText("+");
    screen->m_btnSummonCountPlus = plus.node;
    screen->m_btnSummonCountMax = countButton("BtnCountMax", 330, "SummonCountMax").node;
    // One hidden marker for each box that can be opened at once, stored from left to right. Ten of
    // them would run from -405 to 405 and be centred; with another kMaxBoxes the start value has
    // to change too.
    for (int i = 0; i < UIPanelSummonWeapon::kMaxBoxes; ++i)
        screen->m_summonCountStep.push_back(
            Hidden(BuildSprite(*frame, "Step" + std::to_string(i), "Summon_Step", {70, 20}, 2,
                               {-405.0f + 90.0f * i, -430, 0})
                       ->GetNode()));
    screen->m_btnOpenBox =
        BuildButton(*frame, "BtnOpenBox", "Common_Button", {420, 130}, 2, {0, -600, 0}, "OpenBox").node;
    return root;
}

// The box levels: what one box of each level holds. The rows are read when the popup is made.
std::unique_ptr<engine::Node> BuildSummonWeaponInfo(engine::World&) {
    std::unique_ptr<engine::Node> root;
    // The lines never change after building, so the plain panel type is enough; it brings the
    // closing by background and button.
    UIPanelBasic* popup = nullptr;
    engine::Node* frame = BuildPopup(root, popup, "PanelSummonWeaponInfo", kInnerPopupDepth, {900, 1200});
    BuildLabel(*frame, "Title", {600, 60}, 2, {0, 520, 0}, "SummonWeaponInfo");
    try {
        // Each line goes 80 units below the last: 420, 340, 260. The list does not scroll, and the
        // frame ends at -600, so 13 lines fit (the last at -540) and a fourteenth would fall
        // outside.
        float y = 420;
        for (const auto& [level, row] : WeaponSummonTables::GetInstance().GetBoxTable().GetRows()) {
            BuildLabel(*frame, "Lv" + std::to_string(level), {800, 50}, 2, {0, y, 0})
                ->SetText(engine::Format("Lv{0}  #a {1}  #b {2}  x{3} / x{4} / x{5}  {6}/1000", level,
                                         row.GetCoin(), row.GetGem(), row.GetBox01(), row.GetBox02(),
                                         row.GetBox03(), row.GetProb()));
            y -= 80;
        }
    } catch (const TableError& e) {
        // A table error ends the list but not the popup: the title and the lines made so far
        // remain, it can still be closed, and the exception does not reach whoever asked for the
        // prefab.
        engine::LogError("box levels: {}", e.what());
    }
    return root;
}

}  // namespace

// Fills the global table by assignment, so a repeated call writes the same functions again and
// adds no entries. Each key is "Panel/" followed by the name the builder gives its root.
void RegisterProgressionScreens() {
    auto& prefabs = engine::Resources::GlobalPrefabs();
    prefabs["Panel/PanelMainWeapon"] = &BuildMainWeapon;
    prefabs["Panel/PanelMainWeaponInfo"] = &BuildWeaponInfo;
    prefabs["Panel/PanelMainWeaponChange"] = &BuildWeaponChange;
    prefabs["Panel/PanelStageSelect"] = &BuildStageSelect;
    prefabs["Panel/PanelStageSelectDiff"] = &BuildStageSelectDiff;
    prefabs["Panel/PanelStamina"] = &BuildStamina;
    prefabs["Panel/PanelQuickBattle"] = &BuildQuickBattle;
    prefabs["Panel/PanelSummonWeapon"] = &BuildSummonWeapon;
    prefabs["Panel/PanelSummonWeaponInfo"] = &BuildSummonWeaponInfo;
}
