/*
 * Builds the block board, its pieces and the battle screens as node trees, and connects them to
 * the battle. RegisterBoardResources stores a builder under each prefab path, so a screen or piece
 * is put together only when its path is instantiated. BoardLink is the battle's way in: BuildScene
 * creates the board under the controller, and the Show calls load a screen by name and start it.
 * The builders only lay out nodes and fill the screens' member pointers; the behaviour is in the
 * component classes. InstallBoardLink has to run before the battle uses the link.
 */
#include "board/BoardResources.h"

#include <fmt/format.h>

#include <memory>
#include <string>

#include "battle/BattleLink.h"
#include "battle/GBlock.h"
#include "battle/GamePlay.h"
#include "battle/UITouchPad.h"
#include "board/GBlockBoard.h"
#include "board/UIPanelGame.h"
#include "board/UIPanelPause.h"
#include "board/UIPanelReady.h"
#include "board/UIPanelResult.h"
#include "board/UIPanelSelectAbility.h"
#include "board/UISlotAbility.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Node.h"
#include "platform/engine/Resources.h"
#include "platform/engine/World.h"
#include "platform/widgets/EventListener.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/ProgressBar.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/Table.h"
#include "platform/widgets/WorldRenderers.h"
#include "frame/ScreenBuild.h"
#include "frame/SwitchButton.h"

namespace {

using NodePtr = std::unique_ptr<engine::Node>;

constexpr float kCellPitch = 0.9f;
constexpr float kCellSize = 0.85f;
constexpr float kTopRowY = 2.7f;
// Shared by the ready box and the four spawn points, which keeps new blocks inside the box.
constexpr float kReadyBoxY = -3.75f;
constexpr float kBottomRow = -890;

// ---- board items that are no weapons ----

struct PieceShape {
    // Names the node, the sprite and the prefab path alike: 2901 gives "2901", "Block_2901" and
    // "Prefabs/01 Block/2901".
    int id;
    // Offsets in whole tiles from the origin tile. Each shape contains {0, 0}, the tile that
    // carries the drag collider.
    std::vector<std::pair<int, int>> tiles;
};
// The registered builders keep references to these entries, so the table needs static storage and
// must not become a local.
const PieceShape kPieces[] = {
    {2900, {{0, 0}}},
    {2901, {{0, 0}, {1, 0}}},
    {2902, {{0, 0}, {0, 1}}},
    {2903, {{0, 0}, {1, 0}, {2, 0}}},
    {2904, {{0, 0}, {0, 1}, {0, 2}}},
    {2905, {{0, 0}, {1, 0}, {0, 1}}},
    {2906, {{0, 0}, {1, 0}, {1, 1}}},
    {2907, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
    {2908, {{0, 0}, {1, 0}, {2, 0}, {1, 1}}},
};

// Makes a complete piece whose root holds the block, its picture and its drag collider, with the
// mask and the level symbol as children. The caller receives ownership. The kind decides whether
// the piece counts as a block or as a plat, while the tiles describe its full footprint.
NodePtr BuildBoardItem(int id, ObjectKind kind, const std::vector<std::pair<int, int>>& tiles) {
    auto root = std::make_unique<engine::Node>(std::to_string(id));
    root->SetLayerByName("Block");
    auto* block = root->AddComponent<GBlock>();
    block->m_kind = id;
    block->m_cltType = kind;
    block->m_tiles = tiles;
    auto* body = root->AddComponent<widgets::SpriteRenderer>();
    body->sprite = "Block_" + std::to_string(id);
    // Above the board cells, which use sorting order 1, so a piece lying on the board is drawn
    // over them.
    body->sortingOrder = 5;
    // The drag area is the origin tile: the pivot the player holds.
    auto* drag = root->AddComponent<engine::BoxCollider>();
    // The collider keeps one cell's size however many tiles the piece has, so a larger piece is
    // gripped at its origin tile only.
    drag->SetSize({kCellSize, kCellSize});
    block->m_collider = drag;
    engine::Node* mask = root->CreateChild("Mask");
    block->m_maskRenderer = mask->AddComponent<widgets::SpriteRenderer>();
    block->m_maskRenderer->sprite = "Block_Mask";
    engine::Node* symbol = root->CreateChild("MaxLvSymbol");
    block->m_maxLvSymbol = symbol->AddComponent<widgets::SpriteRenderer>();
    // Only the renderer is switched off; the node stays active, and the block can show the symbol
    // through its pointer.
    block->m_maxLvSymbol->SetEnabled(false);
    return root;
}

// ---- the board in the battle scene ----

GBlockBoard* BuildBoard(GamePlay& play) {
    // Hanging the board on the 2D camera makes it travel with the view; without that camera it
    // hangs on the controller's own node.
    engine::Node* parent = play.m_camera2d ? play.m_camera2d->GetNode() : play.GetNode();
    engine::Node* node = parent->CreateChild("BlockBoard");
    node->SetLocalPosition({0, 0, 10});
    // Hidden from the start. CloseReady puts it back into this state after a board phase.
    node->SetActive(false);
    auto* board = node->AddComponent<GBlockBoard>();
    board->m_cltType = ObjectKind::Plat;
    engine::Node* plats = node->CreateChild("Plats");
    board->m_platParent = plats;
    for (int y = 0; y < GBlockBoard::kRows; ++y)
        for (int x = 0; x < GBlockBoard::kColumns; ++x) {
            // The name is the row-major index with at least two digits: "00" is the top left cell,
            // and each further row starts kColumns higher.
            engine::Node* cell = plats->CreateChild(fmt::format("{:02}", x + GBlockBoard::kColumns * y));
            // Column 2 lies at x = 0 and rows grow downwards: cell (0, 0) is at (-1.8, 2.7) and
            // cell (2, 1) at (0, 1.8). The centring uses the literal 2, so a change of kColumns
            // needs a matching change here.
            cell->SetLocalPosition(
                {(static_cast<float>(x) - 2) * kCellPitch, kTopRowY - static_cast<float>(y) * kCellPitch, 0});
            auto* box = cell->AddComponent<engine::BoxCollider>();
            box->SetSize({kCellSize, kCellSize});
            // A trigger detects overlaps without pushing the pieces away.
            box->SetTrigger(true);
            auto* r = cell->AddComponent<widgets::SpriteRenderer>();
            r->sprite = "Board_Cell";
            r->sortingOrder = 1;
        }
    engine::Node* readyBox = node->CreateChild("ReadyBox");
    readyBox->SetLocalPosition({0, kReadyBoxY, 0});
    auto* box = readyBox->AddComponent<engine::BoxCollider>();
    // Reaches from x = -2.25 to 2.25 and so encloses all four spawn points with some margin.
    box->SetSize({4.5f, 1.0f});
    box->SetTrigger(true);
    board->m_boardReadyBox = box;
    for (int i = 0; i < 4; ++i) {
        engine::Node* p = node->CreateChild(fmt::format("Spawn{}", i));
        // The points lie at x = -1.65, -0.55, 0.55 and 1.65, symmetric about the centre, and enter
        // the list from left to right.
        p->SetLocalPosition({-1.65f + 1.1f * static_cast<float>(i), kReadyBoxY, 0});
        board->m_posOfCreateBlock.push_back(p);
    }
    // This is how the battle gets at the board; BuildScene ignores the return value.
    play.m_blockBoard = board;
    return board;
}

// ---- screens ----

NodePtr BuildReady(engine::World&) {
    auto root = BuildScreenRoot("PanelReady", "UI", 4);
    auto* ready = root->AddComponent<UIPanelReady>();
    BuiltButton create = BuildButton(*root, "BtnCreateBlock", "Ready_Create", {300, 100}, 1,
                                     {-330, kBottomRow, 0}, "CreateBlock");
    ready->m_btnCreateBlock = create.node;
    // A child of the create button, so the cost moves and hides together with it.
    ready->m_strCostOfSP = BuildLabel(*create.node, "Cost", {120, 40}, 3, {100, -30, 0});
    ready->m_btnStart =
        BuildButton(*root, "BtnStart", "Ready_Start", {300, 100}, 1, {330, kBottomRow, 0}, "BattleStart")
            .node;
    ready->m_btnClearBonusBox = BuildButton(*root, "BtnClearBonusBox", "Ready_BonusBox", {160, 100}, 1,
                                            {0, kBottomRow, 0}, "BonusBox")
                                    .node;
    engine::Node* confirm = BuildChild(*root, "ConfirmPlat", {0, 760, 0});
    // Both confirm buttons hang under this one node, so switching it shows or hides them as a
    // pair. It starts hidden.
    ready->m_objectConfirmPlatConfirm = confirm;
    ready->m_btnConfirmPlatBatch =
        BuildButton(*confirm, "BtnConfirm", "Ready_Confirm", {240, 100}, 2, {-150, 0, 0}, "ConfirmPlat").node;
    ready->m_btnConfirmPlatCancel =
        BuildButton(*confirm, "BtnCancel", "Ready_Cancel", {240, 100}, 2, {150, 0, 0}, "CancelPlat").node;
    confirm->SetActive(false);
    // ShowReady lends this label to the board, so the board can write the battle power on the
    // ready screen.
    ready->m_strBattlePower = BuildLabel(*root, "BattlePower", {300, 50}, 2, {0, 640, 0});
    return root;
}

}  // namespace

// Builds one of two layouts. With texts, the slot is a list row: portrait, cooltime, name and
// description to the right, and neither gauge nor level. Without texts it is a compact icon with a
// radial gauge and a level label, plus a texture widget on request. Members that a layout doesn't
// build are not assigned here.
UISlotAbility* BuildAbilitySlot(engine::Node& parent, std::string name, engine::Vec3 at,
                                AbilitySlotLook look) {
    engine::Node* n = BuildChild(parent, std::move(name), at);
    auto* slot = n->AddComponent<UISlotAbility>();
    slot->m_portrait = BuildSprite(*n, "Portrait", "", {100, 100}, look.depth);
    if (!look.texts) {
        // One depth above the portrait so the radial fill covers the picture; the labels go one
        // step higher still to stay readable over it.
        slot->m_portraitProgress = BuildSprite(*n, "Progress", "", {100, 100}, look.depth + 1);
        slot->m_portraitProgress->type = widgets::SpriteType::Filled;
        slot->m_portraitProgress->fillDirection = widgets::FillDirection::Radial360;
    }
    slot->m_strCooltime = BuildLabel(*n, "Cooltime", {140, 36}, look.depth + 2, {0, -70, 0});
    if (look.texts) {
        slot->m_strName = BuildLabel(*n, "Name", {520, 50}, look.depth + 2, {340, 30, 0});
        slot->m_strDesc = BuildLabel(*n, "Desc", {520, 90}, look.depth + 2, {340, -40, 0});
        // Leaves before the level label and the texture, so look.texture has no effect on a slot
        // with texts.
        return slot;
    }
    slot->m_strLv = BuildLabel(*n, "Lv", {100, 36}, look.depth + 2, {0, 60, 0});
    if (look.texture) {
        engine::Node* t = BuildChild(*n, "Texture");
        slot->m_tex = t->AddComponent<widgets::TextureWidget>();
        slot->m_tex->SetSize(100, 100);
        // Same depth and size as the portrait sprite, so it takes up the same place below the
        // gauge and the labels.
        slot->m_tex->depth = look.depth;
    }
    return slot;
}

namespace {

// Lays out the overlay that stays up during the fight: points, wave and experience gauges,
// remaining time, pause and speed buttons, ability slots and the touch pad.
NodePtr BuildGame(engine::World&) {
    auto root = BuildScreenRoot("PanelGame", "UI", 2);
    auto* game = root->AddComponent<UIPanelGame>();
    game->m_strSP = BuildLabel(*root, "SP", {240, 50}, 2, {400, 880, 0});
    game->m_strWave = BuildLabel(*root, "Wave", {300, 50}, 2, {0, 880, 0});
    game->m_progressOfMobCreate =
        BuildSprite(*root, "WaveGauge", "Game_WaveGauge", {400, 24}, 1, {0, 830, 0});
    // Filled lets the gauge show a fraction of its width; a plain sprite would always be drawn
    // whole.
    game->m_progressOfMobCreate->type = widgets::SpriteType::Filled;
    game->m_strProgressWave = BuildLabel(*root, "WavePercent", {120, 40}, 2, {0, 790, 0});
    engine::Node* level = BuildChild(*root, "Level", {-380, 820, 0});
    game->m_progressOfExp = BuildSprite(*level, "ExpGauge", "Game_ExpGauge", {260, 24}, 1);
    game->m_progressOfExp->type = widgets::SpriteType::Filled;
    game->m_strLv = BuildLabel(*level, "Lv", {160, 40}, 2, {0, 40, 0});
    engine::Node* time = BuildChild(*root, "RemainTime", {0, 720, 0});
    // Parent of both time labels, so the seconds and the hundredths can be switched together.
    game->m_objectRemainTime = time;
    game->m_strRemainTime01 = BuildLabel(*time, "Seconds", {80, 50}, 2, {-45, 0, 0});
    game->m_strRemainTime02 = BuildLabel(*time, "Hundredths", {80, 50}, 2, {45, 0, 0});
    game->m_btnPause = BuildButton(*root, "BtnPause", "Game_Pause", {100, 100}, 2, {470, 720, 0}).node;
    // The picture itself becomes the button, and SwitchButton swaps its sprite between the 1x and
    // 2x images. It starts with the 1x image, the same one used for off.
    widgets::Sprite* speedImage =
        BuildSprite(*root, "BtnGameSpeed", "Game_Speed1x", {120, 80}, 2, {470, 600, 0});
    widgets::MakeButton(*speedImage->GetNode());
    auto* speed = speedImage->GetNode()->AddComponent<SwitchButton>();
    speed->targetImage = speedImage;
    speed->onSprite = "Game_Speed2x";
    speed->offSprite = "Game_Speed1x";
    game->m_btnGameSpeed = speed;
    // Slots stand 200 apart from x = -400: slot 0 at -400, slot 1 at -200, slot 2 at 0.
    for (int i = 0; i < UIPanelGame::kSlots; ++i)
        game->m_signatureAbilities[static_cast<size_t>(i)] = BuildAbilitySlot(
            *root, fmt::format("Signature{}", i), {-400.0f + 200.0f * static_cast<float>(i), -860, 0}, {});
    engine::Node* padRoot = BuildChild(*root, "TouchPad");
    auto* pad = padRoot->AddComponent<UITouchPad>();
    // The visible part is a child of the node with the pad component. The pad hides this child
    // between touches, and its own node has to stay active to notice the next one.
    pad->m_touchPadObject = padRoot->CreateChild("PadObject");
    pad->m_backgroundSprite = BuildSprite(*pad->m_touchPadObject, "Back", "Game_PadBack", {200, 200}, 1);
    pad->m_centerSprite = BuildSprite(*pad->m_touchPadObject, "Knob", "Game_PadKnob", {80, 80}, 2);
    game->m_touchPad = pad;
    game->m_obNoticeTimeout = BuildChild(*root, "NoticeTimeout", {0, 400, 0});
    // Fixed text from a key, so no member keeps this label; the ability notice below has its name
    // and description stored because they change.
    BuildLabel(*game->m_obNoticeTimeout, "Text", {700, 60}, 5, {}, "TimeoutWarning");
    game->m_obNoticeObtainAbility = BuildChild(*root, "NoticeObtainAbility", {0, 400, 0});
    game->m_strObtainAbilityName =
        BuildLabel(*game->m_obNoticeObtainAbility, "Name", {700, 60}, 5, {0, 30, 0});
    game->m_strObtainAbilityDesc =
        BuildLabel(*game->m_obNoticeObtainAbility, "Desc", {800, 50}, 5, {0, -30, 0});
    return root;
}

NodePtr BuildResult(engine::World&) {
    auto root = BuildScreenRoot("PanelResult", "UI", 30);
    auto* result = root->AddComponent<UIPanelResult>();
    BuildSprite(*root, "Back", "Common_Popup", {900, 1100}, 0);
    result->m_strTitle = BuildLabel(*root, "Title", {700, 80}, 2, {0, 450, 0});
    result->m_strBattleDiff = BuildLabel(*root, "Stage", {700, 50}, 2, {0, 340, 0});
    result->m_progressWave = BuildLabel(*root, "Waves", {700, 50}, 2, {0, 270, 0});
    result->m_strKillCount = BuildLabel(*root, "Kills", {700, 50}, 2, {0, 200, 0});
    // These nodes are bare positions, 160 apart from x = -320 to 320. The reward cells are built
    // separately below, so the shown rewards can be placed on them in any combination.
    engine::Node* slots = BuildChild(*root, "Rewards", {0, 0, 0});
    for (int i = 0; i < 5; ++i)
        result->m_position.push_back(
            BuildChild(*slots, fmt::format("Slot{}", i), {-320.0f + 160.0f * static_cast<float>(i), 0, 0}));
    engine::Node* cells = BuildChild(*root, "Cells");
    // The position in this list is the index into m_obRewards, so the order must agree with the
    // one the result screen expects.
    const char* names[] = {"Stone", "Gold", "Piece", "ArtifactMax", "Artifact"};
    for (size_t i = 0; i < 5; ++i) {
        engine::Node* cell = BuildChild(*cells, names[i]);
        auto* content = cell->AddComponent<UIPanelResultContent>();
        content->m_portrait = BuildSprite(*cell, "Portrait", "", {120, 120}, 3);
        content->m_strCount = BuildLabel(*cell, "Count", {140, 40}, 4, {0, -80, 0});
        // Each cell starts hidden, so a reward that isn't granted leaves nothing on the screen.
        cell->SetActive(false);
        result->m_obRewards[i] = content;
    }
    result->m_btnExit =
        BuildButton(*root, "BtnExit", "Common_Ok", {300, 110}, 3, {0, -420, 0}, "Confirm").node;
    return root;
}

NodePtr BuildSelectAbility(engine::World&) {
    auto root = BuildScreenRoot("PanelSelectAbility", "UI", 20);
    auto* screen = root->AddComponent<UIPanelSelectAbility>();
    BuildLabel(*root, "Title", {700, 70}, 2, {0, 600, 0}, "SelectAbility");
    // Cells sit at y = 350, 0 and -350. With a height of 300 that leaves 50 between them, and
    // m_content lists them from top to bottom.
    for (int i = 0; i < 3; ++i) {
        BuiltButton cell = BuildButton(*root, fmt::format("Ability{}", i), "Ability_Cell", {900, 300}, 1,
                                       {0, 350.0f - 350.0f * static_cast<float>(i), 0});
        // Sits on the button's own node, so a clicked node leads straight to its ability content.
        auto* content = cell.node->AddComponent<UIPanelSelectAbilityContent>();
        engine::Node* icon = BuildChild(*cell.node, "Icon", {-330, 0, 0});
        content->m_sprAbilityIcon = icon->AddComponent<widgets::TextureWidget>();
        content->m_sprAbilityIcon->SetSize(180, 180);
        content->m_sprAbilityIcon->depth = 2;
        content->m_strAbilityName = BuildLabel(*cell.node, "Name", {560, 60}, 3, {100, 70, 0});
        content->m_strAbilityDesc = BuildLabel(*cell.node, "Desc", {560, 120}, 3, {100, -40, 0});
        screen->m_content.push_back(content);
    }
    return root;
}

// Makes a slider from a back sprite that is also the touch area and a fill of equal size above it.
// The caller gets the Slider, which the tree under parent owns.
widgets::Slider* BuildSlider(engine::Node& parent, std::string name, engine::Vec3 at) {
    engine::Node* n = BuildChild(parent, std::move(name), at);
    auto* back = n->AddComponent<widgets::Sprite>();
    back->spriteName = "Option_SliderBack";
    back->SetSize(500, 40);
    back->depth = 2;
    widgets::MakeButton(*n);
    auto* slider = n->AddComponent<widgets::Slider>();
    widgets::Sprite* fill = BuildSprite(*n, "Fill", "Option_SliderFill", {500, 40}, 3);
    // The slider's value is shown by the filled share of this sprite, so it has to be of a
    // fillable type.
    fill->type = widgets::SpriteType::Filled;
    slider->foreground = fill;
    return slider;
}

NodePtr BuildPause(engine::World&) {
    auto root = BuildScreenRoot("PanelPause", "UI", 25);
    auto* pause = root->AddComponent<UIPanelPause>();
    pause->m_isEnableBackKeyOut = true;
    BuildSprite(*root, "Back", "Common_Popup", {900, 1300}, 0);
    BuildLabel(*root, "Title", {600, 70}, 2, {0, 580, 0}, "Pause");
    engine::Node* list = BuildChild(*root, "Abilities", {-300, 430, 0});
    pause->m_table = list->AddComponent<widgets::Table>();
    // Placed under the table's node, so the table can arrange it together with other entries
    // there.
    pause->m_obContent = BuildAbilitySlot(*list, "Content", {}, {.texture = true});
    pause->m_sliderBGM = BuildSlider(*root, "SliderBGM", {0, 200, 0});
    pause->m_sliderSFX = BuildSlider(*root, "SliderSFX", {0, 100, 0});
    BuiltButton power = BuildButton(*root, "BtnPowerSave", "Option_Check", {100, 100}, 2, {-200, -30, 0});
    pause->m_btnPowerSave = power.node;
    // The tick is a node of its own above the check box, so it can be switched without hiding the
    // button.
    pause->m_obPowerSaveChecker = BuildSprite(*power.node, "Checker", "Option_Tick", {80, 80}, 3)->GetNode();
    BuildLabel(*root, "PowerSaveLabel", {300, 50}, 2, {50, -30, 0}, "PowerSave");
    pause->m_btnResume =
        BuildButton(*root, "BtnResume", "Pause_Resume", {400, 110}, 2, {0, -220, 0}, "Resume").node;
    pause->m_btnHome =
        BuildButton(*root, "BtnHome", "Pause_Home", {400, 110}, 2, {0, -370, 0}, "GiveUp").node;
    pause->m_btnUnused = BuildButton(*root, "BtnRetry", "Pause_Retry", {100, 100}, 2, {380, 580, 0}).node;
    return root;
}

// ---- the link the battle calls ----

class BoardLink : public BattleLink {
  public:
    void BuildScene(GamePlay& play) override { BuildBoard(play); }

    // Loads the overlay first, then the ready screen, and hands the board to the latter. Without a
    // controller or a ready screen it does nothing. A null board is passed on to Show as it is.
    void ShowReady(GBlockBoard* board) override {
        GamePlay* play = GamePlay::get();
        if (!play) return;
        // The overlay is up for the whole battle; it is loaded with the first board phase.
        play->GetPanel<UIPanelGame>("PanelGame");
        auto* ready = play->GetPanel<UIPanelReady>("PanelReady");
        if (!ready) return;
        // Done before Show, so the label is in place when the screen first works with the board. A
        // label the board already has is kept.
        if (board && !board->m_strBattlePower) board->m_strBattlePower = ready->m_strBattlePower;
        ready->Show(board);
    }
    // The two halves are independent: the board is hidden even if no ready screen exists, and a
    // null board still lets the screen close.
    void CloseReady(GBlockBoard* board) override {
        if (UIPanelReady* ready = UIPanelReady::get()) ready->OnOut(false);
        if (board) board->GetNode()->SetActive(false);
    }
    void ShowResult(bool isSuccess) override {
        GamePlay* play = GamePlay::get();
        // A missing controller, a failed load or a panel of another type all end here without a
        // result screen.
        if (auto* result = play ? play->LoadPanel("PanelResult") : nullptr)
            if (auto* r = dynamic_cast<UIPanelResult*>(result)) r->Show(isSuccess);
    }
    void ShowPause() override {
        GamePlay* play = GamePlay::get();
        if (auto* pause = play ? dynamic_cast<UIPanelPause*>(play->LoadPanel("PanelPause")) : nullptr)
            pause->Show();
    }
    // Tells the caller whether a choice is really on the screen. A missing controller or screen
    // gives false.
    bool ShowSelectAbility() override {
        GamePlay* play = GamePlay::get();
        auto* screen =
            play ? dynamic_cast<UIPanelSelectAbility*>(play->LoadPanel("PanelSelectAbility")) : nullptr;
        if (!screen) return false;
        screen->Show();
        // Read after Show, because a screen that closes itself during Show must not be reported as
        // open.
        return screen->GetNode()->ActiveSelf();
    }
    bool IsSelectAbilityActive() const override {
        GamePlay* play = GamePlay::get();
        UIPanelBasic* screen = play ? play->FindPanel("PanelSelectAbility") : nullptr;
        // A panel that exists but is inactive counts as closed, since screens can stay around
        // after use.
        return screen && screen->GetNode()->ActiveSelf();
    }
    void EnableWarningTimeoutWindow(float seconds) override {
        if (UIPanelGame* game = UIPanelGame::get()) game->EnableWarningTimeoutWindow(seconds);
    }
    // Writes uiPosition only when it returns true; without the overlay or its level label the
    // caller's value is left as it was.
    bool GetPosOfLevelUp(engine::Vec3& uiPosition) const override {
        UIPanelGame* game = UIPanelGame::get();
        if (!game || !game->m_strLv) return false;
        uiPosition = game->posOfLevelUp();
        return true;
    }
};

// BattleLink receives this object's address, so it has static storage and stays valid while the
// program runs.
BoardLink g_link;

}  // namespace

// Assigns by key, so a second call writes the same entries again instead of adding more. The part
// after "Panel/" is the name under which BoardLink asks for the screen.
void RegisterBoardResources() {
    auto& prefabs = engine::Resources::GlobalPrefabs();
    prefabs["Panel/PanelReady"] = &BuildReady;
    prefabs["Panel/PanelGame"] = &BuildGame;
    prefabs["Panel/PanelResult"] = &BuildResult;
    prefabs["Panel/PanelSelectAbility"] = &BuildSelectAbility;
    prefabs["Panel/PanelPause"] = &BuildPause;
    // The path spells out 2000 while the piece takes its id from kSPBlock, so the two must stay
    // equal.
    prefabs["Prefabs/01 Block/2000"] = [](engine::World&) {
        return BuildBoardItem(GBlockBoard::kSPBlock, ObjectKind::Block, {{0, 0}});
    };
    // The loop variable refers to a table entry and the lambda captures that reference. Looping by
    // value would leave each builder with a dangling reference.
    for (const PieceShape& p : kPieces)
        prefabs["Prefabs/01 Block/" + std::to_string(p.id)] = [&p](engine::World&) {
            return BuildBoardItem(p.id, ObjectKind::Plat, p.tiles);
        };
}

// Builders are registered before the link is installed, so the first call through the link already
// finds its screens.
void InstallBoardLink() {
    RegisterBoardResources();
    BattleLink::Install(&g_link);
}
