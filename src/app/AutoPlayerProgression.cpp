// The scripted player's progression chapter: weapon boxes, the weapon tab with an upgrade and an equip,
// the stage selection, the stamina screen and a quick battle, each printed as the player sees it.
#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "app/AutoPlayer.h"
#include "board/UISlotAbility.h"
#include "core/player/PlayerCounters.h"
#include "core/save/SaveDataManager.h"
#include "core/tables/WeaponCatalog.h"
#include "platform/engine/World.h"
#include "platform/widgets/Label.h"
#include "scenes/GameBasic.h"
#include "shop/UIPanelMainShopGetItems.h"
#include "ui/frame/AutoFade.h"
#include "ui/frame/ToggleButton.h"
#include "ui/frame/UIPanelMainFore.h"
#include "ui/frame/UIPanelMainLobby.h"
#include "ui/progression/UIPanelMainWeapon.h"
#include "ui/progression/UIPanelMainWeaponChange.h"
#include "ui/progression/UIPanelMainWeaponInfo.h"
#include "ui/progression/UIPanelQuickBattle.h"
#include "ui/progression/UIPanelStageSelect.h"
#include "ui/progression/UIPanelStamina.h"
#include "ui/progression/UIPanelSummonWeapon.h"
#include "ui/progression/UISlotWeapon.h"

namespace {

// What the first stages' results would have given: the lobby's later buttons open, and stones for two
// summons of ten boxes.
constexpr int kStageReached = 11;
constexpr int kStonesEarned = 700;

std::string Text(const widgets::Label* label) {
    return label ? label->VisibleText() : std::string("-");
}

bool Shown(const engine::Node* node) {
    return node && node->ActiveInHierarchy();
}

template <class T>
T* Screen() {
    GameBasic* scene = GameBasic::Instance();
    return scene ? dynamic_cast<T*>(scene->FindPanel(GameBasic::PanelNameOf<T>())) : nullptr;
}

template <class T>
bool Open() {
    T* screen = Screen<T>();
    return screen && Shown(screen->GetNode());
}

UIPanelMainLobby* Lobby() {
    GameBasic* scene = GameBasic::Instance();
    return scene ? dynamic_cast<UIPanelMainLobby*>(scene->FindPanel("PanelMainLobby")) : nullptr;
}

engine::Node* Tab(int index) {
    UIPanelMainFore* fore = UIPanelMainFore::get();
    ToggleButton* tab = fore ? fore->GetTabs(index) : nullptr;
    return tab ? tab->GetNode() : nullptr;
}

UISlotWeapon* WeaponCell(int weaponId) {
    UIPanelMainWeapon* screen = Screen<UIPanelMainWeapon>();
    if (!screen) return nullptr;
    for (UISlotWeapon* cell : screen->weaponCells)
        if (cell && cell->GetWeaponId() == weaponId) return cell;
    return nullptr;
}

std::string Deck() {
    std::string deck;
    for (int i = 0; i < UIPanelMainWeapon::kDeckSize; ++i)
        deck += (i ? " " : "") +
                std::to_string(PlayerCounters::deckSlots.GetAt(PlayerCounters::deckIndex * 5 + i));
    return deck;
}

std::string WeaponTabLine() {
    UIPanelMainWeapon* screen = Screen<UIPanelMainWeapon>();
    if (!screen || !Shown(screen->GetNode())) {
        return "weapon tab: not shown";
    }
    int owned = 0;
    for (UISlotWeapon* cell : screen->weaponCells) owned += cell && cell->level > 0;
    return fmt::format("weapon tab: {} | {} | {} | deck {}: {} | {} weapons, {} owned",
                       Text(screen->m_strStat[0]), Text(screen->m_strStat[1]), Text(screen->m_strStat[2]),
                       PlayerCounters::deckIndex + 1, Deck(), screen->weaponCells.size(), owned);
}

std::string WeaponInfoLine() {
    UIPanelMainWeaponInfo* info = Screen<UIPanelMainWeaponInfo>();
    if (!info || !Shown(info->GetNode())) {
        return "weapon information: not shown";
    }
    const UISlotWeapon* slot = info->m_slotWeapon;
    const UISlotAbility* ability = info->m_slotAbility;
    const std::string skill =
        !ability ? "-"
        : Text(ability->m_strName).empty()
            ? Text(ability->m_strDesc)
            : fmt::format("{} {}", Text(ability->m_strName), Text(ability->m_strCooltime));
    return fmt::format(
        "weapon information: {} ({}) level {} copies {} | attack {} | {} | {} | ability {} | cost {}",
        Text(info->m_strName), Text(info->m_strRare), slot ? slot->level : 0,
        slot ? Text(slot->m_strExp) : "-", Text(info->m_strAtt), Text(info->m_strSpd),
        Text(info->m_strLvBonus), skill, Shown(info->m_btnMaxLv) ? "none" : Text(info->m_strUpgradeCost));
}

std::string SummonLine() {
    UIPanelSummonWeapon* screen = Screen<UIPanelSummonWeapon>();
    if (!screen || !Shown(screen->GetNode())) {
        return "weapon boxes: not shown";
    }
    return fmt::format("weapon boxes: {} {}{} | stones {} | boxes {}", Text(screen->m_strWeaponSummonBoxLv),
                       Text(screen->m_strWeaponSummonBoxExp),
                       Shown(screen->m_obSummonBoxLvUp)
                           ? fmt::format(" | level up {} -> {}", Text(screen->m_strSummonBoxLv[0]),
                                         Text(screen->m_strSummonBoxLv[1]))
                           : "",
                       Text(screen->m_strSummonStone), Text(screen->m_strSummonCount));
}

}  // namespace

engine::Routine AutoPlayer::PlayProgression() {
    Print("progression: the player jumps ahead to what its first ten stages earn");
    PlayerCounters::SetStageProgress(std::max(PlayerCounters::GetStageProgress(), kStageReached));
    PlayerCounters::SetSummonStones(PlayerCounters::GetSummonStones() + kStonesEarned);
    SaveDataManager::GetInstance().SaveFields({"D4", "A2"});
    // The weapon tab, then back to the lobby, which now shows the summon and quick-battle buttons.
    co_await Tap(Tab(0), "tab Weapon");
    if (m_failed) co_return;
    Print(WeaponTabLine());
    co_await Tap(Tab(1), "tab Lobby");
    if (m_failed) co_return;

    // Two summons of as many boxes as the stones allow.
    for (int summon = 1; summon <= 2; ++summon) {
        UIPanelMainLobby* lobby = Lobby();
        co_await Tap(lobby ? lobby->m_btnSummonWeapon : nullptr, "summon weapons");
        if (m_failed) co_return;
        UIPanelSummonWeapon* boxes = Screen<UIPanelSummonWeapon>();
        co_await Tap(boxes ? boxes->m_btnSummonCountMax : nullptr, "box count max");
        if (m_failed) co_return;
        Print(SummonLine());
        co_await Tap(boxes->m_btnOpenBox, "open boxes");
        if (m_failed) co_return;
        co_await WaitFor(
            [] {
                auto* received = Screen<UIPanelMainShopGetItems>();
                return received && Shown(received->GetNode()) && received->CanClose();
            },
            "the boxes' contents");
        if (m_failed) co_return;
        std::string items;
        for (const auto& [id, count] : Screen<UIPanelMainShopGetItems>()->PageItems())
            items += fmt::format(" {}x{}", id, count);
        Print("received items:" + items);
        co_await Tap(Screen<UIPanelMainShopGetItems>()->m_btnExit, "close received items");
        if (m_failed) co_return;
        Print(SummonLine());
        co_await Tap(Screen<UIPanelSummonWeapon>()->m_btnExit, "close summon");
        if (m_failed) co_return;
    }

    // The weapon tab again: upgrade the starter weapon, then equip the rare weapon the boxes gave.
    co_await Tap(Tab(0), "tab Weapon");
    if (m_failed) co_return;
    Print(WeaponTabLine());
    co_await Tap(WeaponCell(2100) ? WeaponCell(2100)->GetNode() : nullptr, "weapon 2100");
    if (m_failed) co_return;
    Print(WeaponInfoLine());
    UIPanelMainWeaponInfo* info = Screen<UIPanelMainWeaponInfo>();
    if (!info || !Shown(info->GetNode())) {
        Fail("no weapon information");
        co_return;
    }
    if (GameDefine::Define::isButtonEnable(info->m_btnUpgrade)) {
        co_await Tap(info->m_btnUpgrade, "upgrade");
        if (m_failed) co_return;
        Print(WeaponInfoLine());
    } else {
        Print("weapon information: the upgrade is not affordable");
    }
    co_await Tap(info->m_btnExit, "close weapon information");
    if (m_failed) co_return;

    // An owned weapon outside the deck, the rare one first.
    UISlotWeapon* spare = nullptr;
    for (UISlotWeapon* cell : Screen<UIPanelMainWeapon>()->weaponCells)
        if (cell->level > 0 && !WeaponCatalog::Instance().IsEquipped(cell->GetWeaponId()) &&
            (!spare || cell->GetWeaponId() == 2300))
            spare = cell;
    if (spare) {
        co_await Tap(spare->GetNode(), "weapon " + std::to_string(spare->GetWeaponId()));
        if (m_failed) co_return;
        Print(WeaponInfoLine());
        co_await Tap(Screen<UIPanelMainWeaponInfo>()->m_btnUse, "equip");
        if (m_failed) co_return;
        UIPanelMainWeaponChange* change = Screen<UIPanelMainWeaponChange>();
        if (!change || !Shown(change->GetNode())) {
            Fail("no deck slot choice");
            co_return;
        }
        int offered = 0;
        for (int i = UIPanelMainWeaponChange::kDeckSize - 1; i >= 0; --i)
            if (Shown(change->m_objArrowUp[static_cast<size_t>(i)])) offered = i;
        int offers = 0;
        for (engine::Node* arrow : change->m_objArrowUp) offers += Shown(arrow);
        Print(fmt::format("deck slot choice: deck {} holds {}; {} slot(s) offered, the first is slot {}",
                          PlayerCounters::deckIndex + 1, Deck(), offers, offered + 1));
        co_await Tap(change->m_slotWeapon[static_cast<size_t>(offered)]->GetNode(), "deck slot");
        if (m_failed) co_return;
        Print(fmt::format("deck {} now holds {}", PlayerCounters::deckIndex + 1, Deck()));
    } else {
        Print("weapon tab: every owned weapon is in the deck");
    }
    co_await Tap(Tab(1), "tab Lobby");
    if (m_failed) co_return;

    // The stage selection: the chapters, the second chapter's stages, and stage 11 chosen.
    co_await Tap(Lobby()->m_texChapter ? Lobby()->m_texChapter->GetNode() : nullptr, "chapter picture");
    if (m_failed) co_return;
    UIPanelStageSelect* chapters = Screen<UIPanelStageSelect>();
    std::string line = "stage selection:";
    for (size_t i = 0; i < UIPanelStageSelect::kChapterCount; ++i)
        line += fmt::format(" [{}{}]", Text(chapters->m_strStage[i]),
                            Shown(chapters->m_objLock[i]) ? ", locked: " + Text(chapters->m_strLock[i]) : "");
    Print(line);
    co_await Tap(chapters->m_btnDetail[1], "chapter 2");
    if (m_failed) co_return;
    UIPanelStageSelectDiff* stages = Screen<UIPanelStageSelectDiff>();
    Print(fmt::format("stage list: stages {} to {}, {} selected", stages->firstStage, stages->lastStage,
                      stages->selectedStage));
    engine::Node* first = nullptr;
    for (UIPanelStageSelectDiffContent* cell : stages->activeCells)
        if (cell->stage == kStageReached) first = cell->GetNode();
    co_await Tap(first, "stage " + std::to_string(kStageReached));
    if (m_failed) co_return;
    co_await Tap(stages->m_btnEnterBattle, "select stage");
    if (m_failed) co_return;
    PrintLobbyTab();

    // The stamina screen from the front bar.
    co_await Tap(UIPanelMainFore::get()->m_btnStamina, "stamina counter");
    if (m_failed) co_return;
    co_await WaitFor([] { return !Text(Screen<UIPanelStamina>()->m_strRefreshTime).empty(); },
                     "the reset countdown");
    if (m_failed) co_return;
    UIPanelStamina* stamina = Screen<UIPanelStamina>();
    Print(fmt::format("stamina screen: {} | gem refills {} for {}{} | video refills {}{}",
                      Text(stamina->m_strRefreshTime), Text(stamina->m_strRemainCountOfGem),
                      Text(stamina->m_strCostOfGemCount),
                      GameDefine::Define::isButtonEnable(stamina->m_btnBuyOfGem) ? "" : " (too few gems)",
                      Text(stamina->m_strRemainCountOfVideo),
                      GameDefine::Define::isButtonEnable(stamina->m_btnBuyOfVideo) ? "" : " (none left)"));
    co_await Tap(stamina->m_btnExit, "close stamina");
    if (m_failed) co_return;

    // A quick battle paid with stamina.
    co_await Tap(Lobby()->m_btnQuickBattle, "quick battle");
    if (m_failed) co_return;
    UIPanelQuickBattle* quick = Screen<UIPanelQuickBattle>();
    Print(fmt::format("quick battle: {} | stones {} gold {} | {} {} | {}", Text(quick->m_strBestStage),
                      Text(quick->m_strSummonStone), Text(quick->m_strCoin),
                      Text(quick->m_strRemainCountOfStamina), Text(quick->m_strCostOfStamina),
                      Text(quick->m_strRemainCountOfVideo)));
    if (!GameDefine::Define::isButtonEnable(quick->m_btnStaminaStart)) {
        Print("quick battle: no stamina claim left for now");
        co_await Tap(quick->m_btnExit, "close quick battle");
        co_return;
    }
    co_await Tap(quick->m_btnStaminaStart, "quick battle for stamina");
    if (m_failed) co_return;
    co_await WaitFor(
        [] {
            auto* received = Screen<UIPanelMainShopGetItems>();
            return received && Shown(received->GetNode()) && received->CanClose();
        },
        "the quick battle's rewards");
    if (m_failed) co_return;
    co_await Tap(Screen<UIPanelMainShopGetItems>()->m_btnExit, "close received items");
    if (m_failed) co_return;
    PrintFrontBar();
}
