/*
 * Builds the lobby's screens as node trees in code and registers the builders under prefab paths.
 * Each builder makes a root, adds the panel component and stores pointers to the created widgets
 * in its fields; the returned root owns those widgets, so the pointers are valid as long as the
 * tree is. Badges start hidden, and the tabs and decks are joined into groups after their arrays
 * are filled.
 */
#include "frame/LobbyScreens.h"

#include <string>
#include <vector>

#include "frame/ScreenBuild.h"
#include "frame/ToggleButton.h"
#include "frame/UIPanelMainFore.h"
#include "frame/UIPanelMainLobby.h"
#include "platform/engine/Resources.h"
#include "platform/engine/World.h"
#include "platform/widgets/EventListener.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"

namespace {

constexpr engine::Vec2 kBadgeSize{48, 48};
// Heights are measured from the middle of the screen with up as positive, so the two rows lie
// equally far above and below it.
constexpr float kTopRow = 880;
constexpr float kTabRow = -880;

// A small badge in the top-right corner of `owner`, hidden until the screen decides.
engine::Node* BuildBadge(engine::Node& owner, engine::Vec2 ownerSize, int depth) {
    // The position is relative to the owner's centre, 20 units in from the corner on both axes. A
    // 100 by 100 owner gives {30, 30}, so the 48-wide badge reaches x = 54 and sticks out 4 units
    // past the edge. `ownerSize` must match the size the owner was built with.
    widgets::Sprite* badge = BuildSprite(owner, "Notice", "Common_Notice", kBadgeSize, depth,
                                         {ownerSize.x / 2 - 20, ownerSize.y / 2 - 20, 0});
    badge->GetNode()->SetActive(false);
    return badge->GetNode();
}

std::unique_ptr<engine::Node> BuildMainFore(engine::World&) {
    auto root = BuildScreenRoot("PanelMainFore", "UI", kMainForeDepth);
    auto* fore = root->AddComponent<UIPanelMainFore>();

    // Counters along the top: stamina with its refill countdown, gold, gems, then the options.
    const engine::Vec2 counter{300, 90};
    // The button's caption label doubles as the amount display, which is why both parts of the
    // result are kept.
    BuiltButton stamina =
        BuildButton(*root, "BtnStamina", "Lobby_Counter", counter, 1, {-360, kTopRow, 0}, "");
    fore->m_btnStamina = stamina.node;
    fore->m_strStamina = stamina.caption;
    fore->m_strStaminaTime = BuildLabel(*root, "StaminaTime", {300, 50}, 2, {-360, kTopRow - 70, 0});
    BuiltButton coin = BuildButton(*root, "BtnCoin", "Lobby_Counter", counter, 1, {0, kTopRow, 0}, "");
    fore->m_btnCoin = coin.node;
    fore->m_strCoin = coin.caption;
    BuiltButton gem = BuildButton(*root, "BtnGem", "Lobby_Counter", {240, 90}, 1, {300, kTopRow, 0}, "");
    fore->m_btnGem = gem.node;
    fore->m_strGemCount = gem.caption;
    // Each counter's kind as its item's picture at its left end, beside the amount.
    struct Kind {
        engine::Node* counter;
        const char* item;
        float width;
    };
    // The icon's centre lies 36 units in from the counter's left edge: a width of 300 gives x =
    // -114 and a width of 240 gives -84. The gem's 240 repeats the width passed to its button
    // above, so the two must change together.
    for (const Kind& k : {Kind{stamina.node, "1000", counter.x}, Kind{coin.node, "1001", counter.x},
                          Kind{gem.node, "1002", 240}})
        BuildSprite(*k.counter, "Icon", k.item, {60, 60}, 2, {-k.width / 2 + 36, 0, 0});
    const engine::Vec2 optionSize{100, 100};
    fore->m_btnOption =
        BuildButton(*root, "BtnOption", "Lobby_Option", optionSize, 1, {480, kTopRow, 0}).node;
    fore->m_noticeOption = BuildBadge(*fore->m_btnOption, optionSize, 3);

    // The tab bar along the bottom, in tab order.
    const char* names[UIPanelMainFore::kTabCount] = {"Weapon", "Lobby", "Potential", "Shop"};
    const char* keys[UIPanelMainFore::kTabCount] = {"TabWeapon", "TabLobby", "TabPotential", "TabShop"};
    // Holds the addresses of the panel's badge fields, so the loop can fill each field by index.
    // The order must match the names and keys above, or a badge ends up on the wrong tab.
    engine::Node** badges[UIPanelMainFore::kTabCount] = {&fore->m_noticeWeapon, &fore->m_noticeLobby,
                                                         &fore->m_noticePotential, &fore->m_noticeShop};
    const engine::Vec2 tabSize{270, 160};
    for (int i = 0; i < UIPanelMainFore::kTabCount; ++i) {
        // Tabs are spaced by their own width and therefore touch: the centres are -405, -135, 135
        // and 405, which spans -540 to 540.
        ToggleButton* tab = BuildToggle(*root, names[i], tabSize, 1, {-405.0f + 270.0f * i, kTabRow, 0},
                                        keys[i], "Lobby_Tab_Normal", "Lobby_Tab_Press");
        fore->m_tabs[static_cast<size_t>(i)] = tab;
        *badges[i] = BuildBadge(*tab->GetNode(), tabSize, 3);
    }
    // Called after the loop because it takes the whole array, which has to be filled by then.
    GroupToggles(fore->m_tabs);
    // Index 2 is the "Potential" tab in the order above, so reordering the tabs means changing
    // this index. Unlike the badges, the lock is not hidden here.
    widgets::Sprite* lock = BuildSprite(*fore->m_tabs[2]->GetNode(), "Locked", "Common_Lock", {80, 80}, 4);
    fore->m_obLockedPotential = lock->GetNode();
    return root;
}

std::unique_ptr<engine::Node> BuildMainLobby(engine::World&) {
    auto root = BuildScreenRoot("PanelMainLobby", "UI", kMainLobbyDepth);
    auto* lobby = root->AddComponent<UIPanelMainLobby>();

    lobby->m_strStageName = BuildLabel(*root, "StageName", {700, 60}, 2, {0, 700, 0});
    lobby->m_strStage = BuildLabel(*root, "Stage", {500, 50}, 2, {0, 630, 0});
    lobby->m_strWave = BuildLabel(*root, "Wave", {500, 50}, 2, {0, 570, 0});

    // The chapter picture is a button too (the stage selection).
    engine::Node* chapter = BuildChild(*root, "Chapter", {0, 250, 0});
    lobby->m_texChapter = chapter->AddComponent<widgets::TextureWidget>();
    lobby->m_texChapter->SetSize(600, 400);
    lobby->m_texChapter->depth = 1;
    widgets::MakeButton(*chapter);

    // Feature buttons: attendance, missions and summons on the left, packages, stage rewards and the
    // quick battle on the right.
    const engine::Vec2 feature{180, 180};
    // One name serves as both the node name and the picture name: "BtnMission" uses the picture
    // "Lobby_BtnMission". A renamed button therefore needs a picture of the new name.
    auto featureButton = [&](const char* name, const char* key, float x, float y) {
        return BuildButton(*root, name, std::string("Lobby_") + name, feature, 1, {x, y, 0}, key).node;
    };
    lobby->m_btnRollbook = featureButton("BtnRollbook", "Rollbook", -420, 400);
    lobby->m_noticeRollbook = BuildBadge(*lobby->m_btnRollbook, feature, 3);
    lobby->m_btnMission = featureButton("BtnMission", "Mission", -420, 200);
    lobby->m_noticeMission = BuildBadge(*lobby->m_btnMission, feature, 3);
    lobby->m_btnSummonWeapon = featureButton("BtnSummonWeapon", "SummonWeapon", -420, 0);
    lobby->m_noticeSummonWeaponBox = BuildBadge(*lobby->m_btnSummonWeapon, feature, 3);
    // The package and quick battle buttons are built without a badge, so the panel has no badge
    // set for them here.
    lobby->m_btnBuyPackage = featureButton("BtnBuyPackage", "BuyPackage", 420, 400);
    lobby->m_btnStageReward = featureButton("BtnStageReward", "StageReward", 420, 200);
    lobby->m_noticeStageReward = BuildBadge(*lobby->m_btnStageReward, feature, 3);
    lobby->m_btnQuickBattle = featureButton("BtnQuickBattle", "QuickBattle", 420, 0);
    lobby->m_btnCheat = BuildButton(*root, "BtnCheat", "Lobby_Cheat", {100, 100}, 1, {0, 500, 0}, "-").node;

    // The summon-stone gauge under the summon button.
    lobby->m_progressSummonStone =
        BuildSprite(*root, "SummonGauge", "Lobby_BoxGauge0", {180, 30}, 2, {-420, -120, 0});
    // The filled type lets the fill amount show as a partly drawn bar. The gauge's top edge is at
    // -105, 15 units below the lower edge of the summon button at -90.
    lobby->m_progressSummonStone->type = widgets::SpriteType::Filled;
    lobby->m_strSummonStone = BuildLabel(*root, "SummonStone", {200, 40}, 3, {-420, -160, 0});

    // The battle start with its stamina cost.
    BuiltButton start =
        BuildButton(*root, "BtnStartBattle", "Lobby_Start", {420, 140}, 1, {0, -330, 0}, "StartBattle");
    lobby->m_btnStartBattle = start.node;
    // A child of the start button, so its position is relative to it: {150, -40} ends up at {150,
    // -370} on the screen and moves along with the button.
    lobby->m_strCostOfStamina = BuildLabel(*start.node, "Cost", {120, 50}, 3, {150, -40, 0});

    // Three deck tabs and the five weapons of the selected deck.
    const char* deckNames[UIPanelMainLobby::kDeckCount] = {"Deck1", "Deck2", "Deck3"};
    for (int i = 0; i < UIPanelMainLobby::kDeckCount; ++i) {
        ToggleButton* deck = BuildToggle(*root, deckNames[i], {180, 90}, 1, {-200.0f + 200.0f * i, -500, 0},
                                         "", "Lobby_Deck_Normal", "Lobby_Deck_Press");
        // The caption is the deck's number counted from 1, so index 0 shows "1". It is set as
        // plain text and needs no text key.
        if (deck->m_strTitle) deck->m_strTitle->SetText(std::to_string(i + 1));
        lobby->m_btnTabDeck[static_cast<size_t>(i)] = deck;
    }
    GroupToggles(lobby->m_btnTabDeck);
    // The slot centres run from -400 to 400 in steps of 200, which leaves 40 units between the
    // 160-wide slots. Only the nodes are kept in the panel, not the sprites.
    for (int i = 0; i < UIPanelMainLobby::kDeckSize; ++i)
        lobby->m_slotWeapon[static_cast<size_t>(i)] =
            BuildSprite(*root, "Slot" + std::to_string(i), "", {160, 160}, 1, {-400.0f + 200.0f * i, -670, 0})
                ->GetNode();
    return root;
}

std::unique_ptr<engine::Node> BuildCheat(engine::World&) {
    auto root = BuildScreenRoot("PanelCheat", "UI", 50);
    auto* cheat = root->AddComponent<UIPanelCheat>();
    cheat->m_isEnableBackKeyOut = true;
    cheat->m_btnExit = BuildButton(*root, "BtnExit", "Common_Close", {100, 100}, 3, {430, 700, 0}).node;
    return root;
}

}  // namespace

// Only the builders' addresses are stored, so no screen is built at this point. Assigning by key
// means a repeated call replaces the same three entries instead of adding more.
void RegisterLobbyScreens() {
    auto& prefabs = engine::Resources::GlobalPrefabs();
    prefabs["Panel/PanelMainFore"] = &BuildMainFore;
    prefabs["Panel/PanelMainLobby"] = &BuildMainLobby;
    prefabs["Panel/PanelCheat"] = &BuildCheat;
}
