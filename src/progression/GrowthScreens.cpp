/*
 * Builds the screens' node trees in code and hands the parts to the screen classes through their
 * fields. RegisterGrowthScreens stores the builders in the global prefab table by path; a builder,
 * once run, returns a fresh root that its caller owns. Lists are built with just one row or cell,
 * named 00, and their grids sort by name. A child is always built on a node that already exists,
 * so the steps of a builder follow the tree from the root down.
 */
#include "progression/GrowthScreens.h"

#include <memory>
#include <string>

#include "platform/engine/Resources.h"
#include "platform/engine/World.h"
#include "platform/widgets/EventListener.h"
#include "platform/widgets/Grid.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/Table.h"
#include "frame/OnceAnimation.h"
#include "frame/ScreenBuild.h"
#include "frame/ScrollViewPosition.h"
#include "frame/ToggleButton.h"
#include "progression/ProgressionScreens.h"
#include "progression/UIPanelMainPotential.h"
#include "progression/UIPanelMainPotentialContent.h"
#include "progression/UIPanelMainPotentialSummon.h"
#include "progression/UIPanelMission.h"
#include "progression/UIPanelMissionContent.h"
#include "progression/UIPanelRollbook.h"
#include "progression/UIPanelStageReward.h"
#include "progression/UIPanelStageRewardContent.h"
#include "progression/UIPanelTutorial.h"
#include "progression/UISlotWeapon.h"

namespace {

constexpr engine::Vec2 kCloseSize{100, 100};
constexpr engine::Vec2 kBadgeSize{48, 48};

// What a caller of BuildList still has to wire into its screen. Both are plain pointers into the
// tree, so they last no longer than the root that owns it.
struct BuiltList {
    widgets::Grid* grid = nullptr;
    ScrollViewPosition* keeper = nullptr;
};

// A popup: its background and its close button in the top-right corner.
UIPanelBasic& FinishPopup(engine::Node& root, UIPanelBasic& screen, engine::Vec2 size) {
    BuildSprite(root, "Back", "Common_PopupBack", size, 0);
    screen.m_isEnableBackKeyOut = true;
    // For a 960 x 1500 popup the centre is (480 - 60, 750 - 60) = (420, 690). With a button of 100
    // this leaves 10 units free to both edges, so a larger button needs a larger inset.
    screen.m_btnExit =
        BuildButton(root, "BtnExit", "Common_Close", kCloseSize, 5, {size.x / 2 - 60, size.y / 2 - 60, 0})
            .node;
    return screen;
}

// A vertical list clipped to `view`, `columns` cells of one size a row, on a panel just above its screen's
// (panel depths are compared across screens).
BuiltList BuildList(engine::Node& parent, std::string name, engine::Vec3 position, engine::Vec2 view,
                    float cellWidth, float cellHeight, int columns, int screenDepth) {
    engine::Node* list = BuildChild(parent, std::move(name), position);
    // Clipping belongs to a panel, so the list needs one of its own; clipping the screen's panel
    // would cut its tabs and title too.
    auto* panel = list->AddComponent<widgets::Panel>();
    // In a popup at depth 20 the list gets 21: its rows cover the popup's background, yet stay
    // under the summon reveal at 25.
    panel->depth = screenDepth + 1;
    panel->clipping = widgets::Clipping::Clip;
    panel->baseClipRegion = {{0, 0}, {view.x, view.y}};
    auto* scroll = list->AddComponent<widgets::ScrollView>();
    scroll->movement = widgets::ScrollView::Movement::Vertical;
    // Cells are placed by their centres, so the grid starts half a cell in from the view's
    // top-left corner. For the artifact list, a view of 960 x 1000 with cells of 480 x 320, that
    // is (-240, 340).
    engine::Node* gridNode =
        BuildChild(*list, "Grid", {-view.x / 2 + cellWidth / 2, view.y / 2 - cellHeight / 2, 0});
    BuiltList built;
    built.grid = gridNode->AddComponent<widgets::Grid>();
    built.grid->arrangement = widgets::Grid::Arrangement::Horizontal;
    built.grid->maxPerLine = columns;
    built.grid->cellWidth = cellWidth;
    built.grid->cellHeight = cellHeight;
    // Order comes from the node names, not from the order of adding, so numbers in them need equal
    // width: as text 10 sorts before 2, but 02 sorts before 10.
    built.grid->sorting = widgets::LayoutSorting::Alphabetic;
    built.keeper = list->AddComponent<ScrollViewPosition>();
    built.keeper->m_scrollView = scroll;
    built.keeper->m_grid = built.grid;
    return built;
}

ToggleButton* BuildTab(engine::Node& parent, std::string name, engine::Vec3 position, std::string_view key) {
    return BuildToggle(parent, std::move(name), {300, 100}, 2, position, key, "Common_Tab_Normal",
                       "Common_Tab_Press");
}

// Hung on its owner, the badge moves with it and disappears when the owner is hidden. It starts
// switched off, and the returned node is the switch.
engine::Node* BuildBadge(engine::Node& owner, engine::Vec3 position) {
    engine::Node* badge = BuildSprite(owner, "Notice", "Common_Notice", kBadgeSize, 6, position)->GetNode();
    badge->SetActive(false);
    return badge;
}

// ---- missions and daily quests ----

UIPanelMissionContent* BuildMissionRow(engine::Node& grid) {
    engine::Node* row = BuildChild(grid, "00");
    BuildSprite(*row, "Back", "Mission_RowBack", {860, 170}, 2);
    auto* content = row->AddComponent<UIPanelMissionContent>();
    content->m_portrait = BuildSprite(*row, "Portrait", "", {130, 130}, 3, {-340, 0, 0});
    content->m_strName = BuildLabel(*row, "Name", {420, 50}, 3, {-50, 45, 0});
    content->m_strReward = BuildLabel(*row, "Reward", {260, 50}, 3, {-140, -45, 0});
    content->m_progress = BuildSprite(*row, "Progress", "Mission_Gauge", {260, 30}, 3, {130, -45, 0});
    // A filled sprite draws only a share of itself, so the gauge can grow while its size and the
    // text centred over it stay put.
    content->m_progress->type = widgets::SpriteType::Filled;
    content->m_strProgress = BuildLabel(*row, "ProgressText", {260, 30}, 4, {130, -45, 0});
    // The button and the done mark share the place at (330, 0), and both are left active here;
    // showing one means hiding the other.
    content->m_btnGet =
        BuildButton(*row, "BtnGet", "Mission_Get", {160, 110}, 3, {330, 0, 0}, "MissionGet").node;
    content->m_checked =
        BuildSprite(*row, "Checked", "Mission_Checked", {120, 110}, 3, {330, 0, 0})->GetNode();
    return content;
}

// Index 0 stands for daily quests and 1 for missions in the tabs, the pages and the field choices
// of the loop, so the orders must stay equal. From the top, the tabs end at y 570, the refresh
// time takes 555 to 505 and the list 475 to -675, within a popup that ends at -750.
std::unique_ptr<engine::Node> BuildMission(engine::World&) {
    auto root = BuildScreenRoot("PanelMission", "UI", kGrowthPopupDepth);
    auto* screen = root->AddComponent<UIPanelMission>();
    FinishPopup(*root, *screen, {960, 1500});
    screen->m_btnTabs[0] = BuildTab(*root, "TabDaily", {-170, 620, 0}, "MissionTabDaily");
    screen->m_btnTabs[1] = BuildTab(*root, "TabMission", {170, 620, 0}, "MissionTabMission");
    GroupToggles(screen->m_btnTabs);
    // The badges hang on the tabs, not on the pages, so each can be seen while the other page is
    // open.
    screen->m_noticDailyQuest = BuildBadge(*screen->m_btnTabs[0]->GetNode(), {130, 35, 0});
    screen->m_noticMission = BuildBadge(*screen->m_btnTabs[1]->GetNode(), {130, 35, 0});
    screen->m_strRefreshDailyQuest = BuildLabel(*root, "RefreshTime", {800, 50}, 2, {0, 530, 0});
    const char* pages[2] = {"PageDaily", "PageMission"};
    for (int i = 0; i < 2; ++i) {
        engine::Node* page = BuildChild(*root, pages[i]);
        // Both pages lie on the same spot and are left active here; m_obType lets the screen show
        // one and hide the other.
        screen->m_obType[static_cast<size_t>(i)] = page;
        BuiltList list = BuildList(*page, "List", {0, -100, 0}, {880, 1150}, 880, 190, 1, kGrowthPopupDepth);
        UIPanelMissionContent* first = BuildMissionRow(*list.grid->GetNode());
        (i == 0 ? screen->m_obContentDaily : screen->m_obContentMission) = first;
        (i == 0 ? screen->m_scrollViewOfDaily : screen->m_scrollViewOfMission) = list.keeper;
        (i == 0 ? screen->m_gridDaily : screen->m_gridMission) = list.grid;
    }
    return root;
}

// ---- attendance book ----

std::unique_ptr<engine::Node> BuildRollbook(engine::World&) {
    auto root = BuildScreenRoot("PanelRollbook", "UI", kGrowthPopupDepth);
    auto* screen = root->AddComponent<UIPanelRollbook>();
    FinishPopup(*root, *screen, {960, 1300});
    BuildLabel(*root, "Title", {600, 70}, 2, {0, 560, 0}, "Rollbook");
    // The array is sized by kDays, so raising kDays without adding icons would leave null entries
    // for the loop to pass on.
    static constexpr const char* kIcons[UIPanelRollbook::kDays] = {
        "1003", "1002", "1001", "1003", "1002", "1001", "1003", "1002", "SummonBox_Weapon1"};
    const engine::Vec2 cell{260, 300};
    for (int a = 0; a < UIPanelRollbook::kDays; ++a) {
        const size_t k = static_cast<size_t>(a);
        // The remainder gives the column and the quotient the row: index 4 lands on (0, -10) and
        // index 8 on (290, -350). Steps of 290 and 340 around cells of 260 x 300 leave gaps of 30
        // and 40.
        const engine::Vec3 at{-290.0f + 290.0f * static_cast<float>(a % 3),
                              330.0f - 340.0f * static_cast<float>(a / 3), 0};
        engine::Node* button =
            BuildButton(*root, "Day" + std::to_string(a + 1), "Rollbook_DayBack", cell, 2, at).node;
        screen->m_btnReward[k] = button;
        BuildSprite(*button, "Icon", kIcons[a], {130, 130}, 3, {0, 10, 0});
        // The "not yet" mark dims the cell under its title and amount, which stay readable.
        screen->m_obDisable[k] = BuildSprite(*button, "Disable", "Rollbook_Disable", cell, 4)->GetNode();
        // Each day gets a title, but not each an amount: this builder sets no label in
        // m_strRewardCount at kSummonDay, so code that walks the array must allow for the gap.
        screen->m_strDays[k] = BuildLabel(*button, "Days", {240, 50}, 5, {0, 115, 0});
        // The summon day shows its box, not an amount.
        if (a != UIPanelRollbook::kSummonDay)
            screen->m_strRewardCount[k] = BuildLabel(*button, "Count", {240, 50}, 5, {0, -100, 0});
        screen->m_obCheck[k] = BuildSprite(*button, "Check", "Rollbook_Check", {150, 150}, 6)->GetNode();
    }
    screen->m_strRefreshTime = BuildLabel(*root, "RefreshTime", {800, 50}, 2, {-0, -560, 0});
    return root;
}

// ---- potential and artifacts ----

UIPanelMainPotentialContent* BuildArtifactCell(engine::Node& grid) {
    engine::Node* cell = BuildChild(grid, "00");
    BuildSprite(*cell, "Back", "Artifact_CellBack", {460, 300}, 2);
    auto* content = cell->AddComponent<UIPanelMainPotentialContent>();
    content->m_backLv = BuildSprite(*cell, "Grade", "Weapon_Lv1", {130, 130}, 3, {-150, 60, 0});
    content->m_portrait = BuildSprite(*cell, "Portrait", "", {110, 110}, 4, {-150, 60, 0});
    content->m_strLv = BuildLabel(*cell, "Lv", {80, 36}, 5, {-190, 10, 0});
    content->m_strName = BuildLabel(*cell, "Name", {280, 44}, 3, {70, 105, 0});
    content->m_strDesc = BuildLabel(*cell, "Desc", {280, 90}, 3, {70, 40, 0});
    content->m_progressCount = BuildSprite(*cell, "Gauge", "Weapon_Gauge0", {260, 30}, 3, {-70, -50, 0});
    content->m_progressCount->type = widgets::SpriteType::Filled;
    content->m_strCount = BuildLabel(*cell, "Count", {260, 30}, 4, {-70, -50, 0});
    content->m_arrow = BuildSprite(*cell, "Arrow", "Common_Arrow", {40, 40}, 5, {80, -50, 0})->GetNode();
    const engine::Vec2 button{200, 80};
    // Four alternatives use this one place: obtain, upgrade, upgrade with essence, and the sprite
    // for an artifact not owned. All are left active here, so filling the cell means settling on
    // one. The box spans y -150 to -70, from the cell's lower edge to 5 units below the gauge.
    const engine::Vec3 at{100, -110, 0};
    content->m_btnObtain =
        BuildButton(*cell, "BtnObtain", "Common_Button", button, 3, at, "ArtifactObtain").node;
    content->m_btnUpgrade =
        BuildButton(*cell, "BtnUpgrade", "Common_Button", button, 3, at, "ArtifactUpgrade").node;
    // The caption is kept because it doubles as the essence count shown on the button.
    BuiltButton essence = BuildButton(*cell, "BtnEssence", "Common_Button", button, 3, at, "");
    content->m_btnUpgradeOfEssence = essence.node;
    content->m_strCountOfEssence = essence.caption;
    content->m_btnNotHas = BuildSprite(*cell, "NotHas", "Artifact_NotHas", button, 3, at)->GetNode();
    return content;
}

// This screen skips FinishPopup, so it gets no background, close button or back key setting here,
// and at depth 5 it lies below the popups at 20. Index 0 means potentials and 1 artifacts in both
// m_btnTabs01 and m_viewType. Neither view is hidden here.
std::unique_ptr<engine::Node> BuildMainPotential(engine::World&) {
    auto root = BuildScreenRoot("PanelMainPotential", "UI", kPotentialDepth);
    auto* screen = root->AddComponent<UIPanelMainPotential>();
    screen->m_btnTabs01[0] = BuildTab(*root, "TabPotential", {-170, 700, 0}, "TabPotential");
    screen->m_btnTabs01[1] = BuildTab(*root, "TabArtifact", {170, 700, 0}, "PotentialTabArtifact");
    GroupToggles(screen->m_btnTabs01);
    engine::Node* artifactTab = screen->m_btnTabs01[1]->GetNode();
    // The two states of the artifact tab are a node each: the lock at 0 and an otherwise empty
    // node at 1. The badge hangs on the second, so hiding that node hides the badge whatever its
    // own state.
    screen->m_tabType[0] =
        BuildSprite(*artifactTab, "Locked", "Common_Lock", {60, 60}, 4, {110, 0, 0})->GetNode();
    screen->m_tabType[1] = BuildChild(*artifactTab, "Unlocked");
    screen->m_noticArtifact = BuildBadge(*screen->m_tabType[1], {130, 35, 0});

    // Tab 0: a 3 x 4 board of potentials, the total level and the upgrade with its price.
    engine::Node* potentials = BuildChild(*root, "ViewPotential");
    screen->m_viewType[0] = potentials;
    screen->m_strTotalLv = BuildLabel(*potentials, "TotalLv", {400, 60}, 2, {0, 580, 0});
    for (int i = 0; i < UIPanelMainPotential::kPotentials; ++i) {
        const size_t k = static_cast<size_t>(i);
        // Index 7 is column 1, row 2, which gives (0, -60); index 11 gives (300, -290).
        const engine::Vec3 at{-300.0f + 300.0f * static_cast<float>(i % 3),
                              400.0f - 230.0f * static_cast<float>(i / 3), 0};
        engine::Node* cell = BuildSprite(*potentials, "Potential" + std::to_string(i),
                                         std::to_string(5500 + i), {200, 200}, 2, at)
                                 ->GetNode();
        screen->m_btnPotential[k] = cell;
        screen->m_strPotentialLv[k] = BuildLabel(*cell, "Lv", {100, 40}, 4, {-50, 75, 0});
        screen->m_strPotentialPoint[k] = BuildLabel(*cell, "Point", {200, 40}, 4, {0, -80, 0});
    }
    // At 220 the frame stands out 10 units around a cell of 200, and depth 3 puts it over the
    // cell's picture but under the labels at 4.
    screen->m_randomFocus = BuildSprite(*potentials, "Focus", "Potential_Focus", {220, 220}, 3)->GetNode();
    BuiltButton upgrade = BuildButton(*potentials, "BtnUpgrade", "Common_Button", {360, 130}, 2, {0, -560, 0},
                                      "PotentialUpgrade");
    screen->m_btnUpgrade = upgrade.node;
    // The price is a child of the button, so it goes away with it when m_btnMaxLv is shown in the
    // same place.
    screen->m_strCostOfUpgrade = BuildLabel(*upgrade.node, "Cost", {300, 40}, 4, {0, -40, 0});
    screen->m_btnMaxLv =
        BuildSprite(*potentials, "MaxLv", "Potential_Max", {360, 130}, 2, {0, -560, 0})->GetNode();

    // The result popup over tab 0.
    engine::Node* result = BuildChild(*potentials, "Result");
    auto* resultPanel = result->AddComponent<widgets::Panel>();
    // Panel depth counts before widget depth: at 7 the popup covers the board and the artifact
    // list's panel at 6, although its own widgets start again at 0.
    resultPanel->depth = kPotentialDepth + 2;
    BuildSprite(*result, "Back", "Common_PopupBack", {700, 700}, 0);
    screen->m_panelOfResult = result;
    screen->m_indexOfResult = BuildSprite(*result, "Icon", "", {200, 200}, 1, {0, 150, 0});
    screen->m_strResultName = BuildLabel(*result, "Name", {600, 60}, 1, {0, 10, 0});
    screen->m_strResultLv = BuildLabel(*result, "Lv", {300, 50}, 1, {0, -60, 0});
    screen->m_strResultPointPrev = BuildLabel(*result, "PointPrev", {250, 50}, 1, {-150, -140, 0});
    screen->m_strResultPointNext = BuildLabel(*result, "PointNext", {250, 50}, 1, {150, -140, 0});
    screen->m_objectResultCloseTab =
        BuildLabel(*result, "CloseTab", {600, 50}, 1, {0, -290, 0}, "ResultTapToClose")->GetNode();
    // As large as the popup's background and above its other widgets, so a tap anywhere on the
    // result reaches it.
    screen->m_btnExitResult = BuildButton(*result, "BtnExitResult", "", {700, 700}, 2, {0, 0, 0}).node;
    result->SetActive(false);

    // Tab 1: the counters, the artifact grid and the two summons.
    engine::Node* artifacts = BuildChild(*root, "ViewArtifact");
    screen->m_viewType[1] = artifacts;
    BuildSprite(*artifacts, "PieceIcon", "1007", {60, 60}, 2, {-380, 600, 0});
    screen->m_strArtifactPiece = BuildLabel(*artifacts, "Piece", {200, 50}, 2, {-240, 600, 0});
    BuildSprite(*artifacts, "EssenceIcon", "1008", {60, 60}, 2, {120, 600, 0});
    screen->m_strArtifactEssence = BuildLabel(*artifacts, "Essence", {200, 50}, 2, {260, 600, 0});
    // The list spans y 500 to -500. It fits between the counter icons, which end at 570, and the
    // summon buttons, which begin at -535; a taller view would run into them.
    BuiltList list = BuildList(*artifacts, "List", {0, 0, 0}, {960, 1000}, 480, 320, 2, kPotentialDepth);
    screen->m_gridOfArtifact = list.grid;
    screen->m_scrollViewPosition = list.keeper;
    screen->m_obContentOfArtifact = BuildArtifactCell(*list.grid->GetNode());
    screen->m_btnArtifactSummonx01 = BuildButton(*artifacts, "BtnSummon1", "Common_Button", {360, 130}, 2,
                                                 {-220, -600, 0}, "ArtifactSummon1")
                                         .node;
    screen->m_btnArtifactSummonx10 = BuildButton(*artifacts, "BtnSummon10", "Common_Button", {360, 130}, 2,
                                                 {220, -600, 0}, "ArtifactSummon10")
                                         .node;
    return root;
}

// A reveal cell: the light weapon-slot look with the essence mark of an artifact at its maximum.
UISlotWeapon* BuildRevealSlot(engine::Node& parent, float scale) {
    UISlotWeapon* slot = BuildWeaponSlot(parent, "Slot", {0, 0, 0}, WeaponSlotLook{false, false});
    // The scale applies to everything under the node, the mark added next included: at 1.8 its 50
    // units show as 90 and its offset of 52 as 93.6.
    slot->GetNode()->SetLocalScale({scale, scale, 1});
    // The essence mark is stored in m_objEquiped, so switching that field shows or hides the mark
    // in these slots.
    slot->m_objEquiped =
        BuildSprite(*slot->GetNode(), "Essence", "1008", {50, 50}, 6, {52, 52, 0})->GetNode();
    slot->m_objEquiped->SetActive(false);
    return slot;
}

// At depth 25 the reveal covers an open popup at 20 and its list at 21. It holds two layouts in
// m_objType, 0 with one enlarged slot and 1 with a table for several; neither is hidden here.
std::unique_ptr<engine::Node> BuildPotentialSummon(engine::World&) {
    auto root = BuildScreenRoot("PanelMainPotentialSummon", "UI", kGrowthPopupDepth + 5);
    auto* screen = root->AddComponent<UIPanelMainPotentialSummon>();
    BuildSprite(*root, "Back", "Common_Dim", {1080, 1920}, 0);
    engine::Node* single = BuildChild(*root, "Single");
    screen->m_objType[0] = single;
    screen->m_slotSingle = BuildRevealSlot(*single, 1.8f);
    engine::Node* multi = BuildChild(*root, "Multi");
    screen->m_objType[1] = multi;
    engine::Node* tableNode = BuildChild(*multi, "Table", {-400, 600, 0});
    screen->m_table = tableNode->AddComponent<widgets::Table>();
    // Ten slots make two rows.
    screen->m_table->columns = 5;
    screen->m_table->padding = {10, 10};
    screen->m_table->sorting = widgets::LayoutSorting::Alphabetic;
    screen->m_slotMulti = BuildRevealSlot(*tableNode, 1.0f);
    // The whole screen closes it once the reveal is over.
    BuiltButton close = BuildButton(*root, "CloseTab", "", {1080, 1920}, 5, {0, 0, 0}, "ResultTapToClose");
    // One node has two roles: m_objCloseTab switches it on, and m_btnExit makes it the exit that
    // other popups get from FinishPopup.
    screen->m_objCloseTab = close.node;
    screen->m_btnExit = close.node;
    screen->m_isEnableBackKeyOut = true;
    // Left active, it would cover the whole screen and take taps during the reveal.
    close.node->SetActive(false);
    return root;
}

// ---- stage rewards ----

UIPanelStageRewardContent* BuildStageRewardRow(engine::Node& grid) {
    engine::Node* row = BuildChild(grid, "00");
    auto* content = row->AddComponent<UIPanelStageRewardContent>();
    content->m_sprLine = BuildSprite(*row, "Line", "Reward_Line0", {860, 150}, 2);
    content->m_sprNoBack = BuildSprite(*row, "NoBack", "Reward_LvBack0", {140, 120}, 3, {-340, 0, 0});
    content->m_strNo = BuildLabel(*row, "No", {140, 60}, 4, {-340, 0, 0});
    content->m_indexOfCurrency = BuildSprite(*row, "Currency", "", {110, 110}, 3, {-120, 0, 0});
    // The amount hangs on its icon, so hiding the icon hides both, which matters because currency
    // and weapon share the place at (-120, 0). Its x of 140 counts from the icon; in the row it is
    // 20.
    content->m_strCountOfCurrency =
        BuildLabel(*content->m_indexOfCurrency->GetNode(), "Count", {200, 40}, 4, {140, 0, 0});
    content->m_indexOfWeapon = BuildSprite(*row, "Weapon", "", {110, 110}, 3, {-120, 0, 0});
    content->m_strCountOfWeapon =
        BuildLabel(*content->m_indexOfWeapon->GetNode(), "Count", {200, 40}, 4, {140, 0, 0});
    content->m_btnGet =
        BuildButton(*row, "BtnGet", "Mission_Get", {180, 110}, 3, {320, 0, 0}, "MissionGet").node;
    content->m_checked =
        BuildSprite(*row, "Checked", "Mission_Checked", {120, 110}, 3, {320, 0, 0})->GetNode();
    return content;
}

// With a single list there are no tabs, and the title takes their place at the top. The list spans
// y 575 to -675; seven rows of 165 take 1155 of its 1250 units, and the eighth is cut by the
// clipping.
std::unique_ptr<engine::Node> BuildStageReward(engine::World&) {
    auto root = BuildScreenRoot("PanelStageReward", "UI", kGrowthPopupDepth);
    auto* screen = root->AddComponent<UIPanelStageReward>();
    FinishPopup(*root, *screen, {960, 1500});
    BuildLabel(*root, "Title", {600, 70}, 2, {0, 650, 0}, "StageReward");
    BuiltList list = BuildList(*root, "List", {0, -50, 0}, {880, 1250}, 880, 165, 1, kGrowthPopupDepth);
    screen->m_grid = list.grid;
    screen->m_scrollView = list.keeper;
    screen->m_obContent = BuildStageRewardRow(*list.grid->GetNode());
    return root;
}

// ---- tutorial ----

std::unique_ptr<engine::Node> BuildTutorial(engine::World&) {
    // The overlay is layered by panels: dimming at 60, copied controls at 61, finger at 62, popups
    // at 63. This order keeps the finger over the control it points at and a popup over both. The
    // other screens built here reach no higher than 25, so the dimming covers them all.
    auto root = BuildScreenRoot("PanelTutorial", "UI", kTutorialDepth);
    auto* overlay = root->AddComponent<UIPanelTutorial>();
    // The dimming swallows every touch below the copy of the control pointed at.
    engine::Node* black = BuildSprite(*root, "BlackScreen", "Common_Dim", {1080, 1920}, 0)->GetNode();
    widgets::MakeButton(*black);
    overlay->m_blackscreen = black;
    for (int i = 0; i < 2; ++i) {
        engine::Node* parent = BuildChild(*root, i == 0 ? "ButtonParent" : "ButtonParentTop");
        // Both parents lie over the dimming, so a control put under either stays bright and can be
        // touched.
        parent->AddComponent<widgets::Panel>()->depth = kTutorialDepth + 1;
        overlay->m_parentOfButton[static_cast<size_t>(i)] = parent;
    }
    engine::Node* fingerLayer = BuildChild(*root, "FingerLayer");
    fingerLayer->AddComponent<widgets::Panel>()->depth = kTutorialDepth + 2;
    overlay->m_obFinger = BuildSprite(*fingerLayer, "Finger", "Tutorial_Finger", {120, 120}, 1)->GetNode();

    static constexpr const char* kPopupKeys[3] = {"TutorialReady1", "TutorialReady2", ""};
    static constexpr const char* kIcons[6] = {"Lobby_BtnRollbook",    "Lobby_BtnMission", "Shop_Daily",
                                              "Lobby_BtnQuickBattle", "Potential_Icon",   "Artifact_Icon"};
    for (int i = 0; i < 3; ++i) {
        const size_t k = static_cast<size_t>(i);
        // The first two popups have fixed texts. The third's label is kept in m_strPopupNoticeDesc
        // so that its text can be set later, and it is shorter, which leaves more room for the
        // icon above.
        engine::Node* popup = BuildChild(*root, "Popup" + std::to_string(i));
        popup->AddComponent<widgets::Panel>()->depth = kTutorialDepth + 3;
        // The popups take no touches but their next buttons: the screens below stay usable.
        BuildSprite(*popup, "Back", "Common_PopupBack", {860, 700}, 0);
        if (i < 2)
            BuildLabel(*popup, "Desc", {760, 400}, 1, {0, 60, 0}, kPopupKeys[i]);
        else
            overlay->m_strPopupNoticeDesc = BuildLabel(*popup, "Desc", {760, 300}, 1, {0, 0, 0});
        overlay->m_popup[k] = popup;
        overlay->m_btnPopupNext[k] =
            BuildButton(*popup, "BtnNext", "Common_Button", {300, 110}, 2, {0, -260, 0}, "TutorialNext").node;
        popup->SetActive(false);
    }
    // The six icons share one place and start hidden, so an index picks the one to show. Each has
    // its own switch: showing the popup alone shows none of them. This loop must follow the one
    // above, which fills m_popup[2].
    for (int i = 0; i < 6; ++i) {
        engine::Node* icon = BuildSprite(*overlay->m_popup[2], "Icon" + std::to_string(i), kIcons[i],
                                         {180, 180}, 1, {0, 220, 0})
                                 ->GetNode();
        icon->SetActive(false);
        overlay->m_popupIcons[static_cast<size_t>(i)] = icon;
    }
    return root;
}

// ---- effects ----

// A one-shot flash that plays for `seconds` and hides itself for its pool.
engine::PrefabBuilder OnceEffect(std::string name, std::string sprite, float seconds) {
    // The arguments are captured by value because the builder stays in the prefab table and runs
    // after this call has returned. Each run makes a new node.
    return [name, sprite, seconds](engine::World&) {
        auto root = std::make_unique<engine::Node>(name);
        root->SetLayerByName("UI");
        auto* once = root->AddComponent<OnceAnimation>();
        once->m_lifetime = seconds;
        BuildSprite(*root, "Sprite", sprite, {200, 200}, 30);
        return root;
    };
}

}  // namespace

// Nothing is built here, so a mistyped path shows only when its screen is asked for. Plain
// assignment replaces an entry that exists, which lets a second call do no more than store the
// same builders again.
void RegisterGrowthScreens() {
    auto& prefabs = engine::Resources::GlobalPrefabs();
    prefabs["Panel/PanelMission"] = &BuildMission;
    prefabs["Panel/PanelRollbook"] = &BuildRollbook;
    prefabs["Panel/PanelMainPotential"] = &BuildMainPotential;
    prefabs["Panel/PanelMainPotentialSummon"] = &BuildPotentialSummon;
    prefabs["Panel/PanelStageReward"] = &BuildStageReward;
    // The key is taken from UIPanelTutorial, so the class and the table cannot drift apart.
    prefabs[std::string(UIPanelTutorial::kScreenPath)] = &BuildTutorial;
    // The reveals' grade effects, the upgrade and the gold and gem flashes come with the shop's resources.
    prefabs["Prefabs/00 Gen/UIEffTakeStone"] = OnceEffect("UIEffTakeStone", "Eff_TakeStone", 0.8f);
}
