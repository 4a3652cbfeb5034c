// The scripted player's progression chapter, played with what the run has earned: the stamina screen, the
// stage selection and the battles of the highest stages open, weapon boxes with the stones won, the weapon
// tab with an upgrade and an equip, and the quick battle (on a lent stage while the run has not opened it).
#include <fmt/format.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "account/UIPanelReview.h"
#include "app/AutoPlayer.h"
#include "app/AutoPlayerLook.h"
#include "board/UISlotAbility.h"
#include "core/player/PlayerCounters.h"
#include "core/tables/WeaponCatalog.h"
#include "frame/UIPanelMainFore.h"
#include "frame/UIPanelMessagebox.h"
#include "platform/widgets/Sprite.h"
#include "progression/UIPanelMainWeapon.h"
#include "progression/UIPanelMainWeaponChange.h"
#include "progression/UIPanelMainWeaponInfo.h"
#include "progression/UIPanelQuickBattle.h"
#include "progression/UIPanelStageSelect.h"
#include "progression/UIPanelStamina.h"
#include "progression/UIPanelSummonWeapon.h"
#include "progression/UISlotWeapon.h"

namespace {

using namespace autoplay;

// Battles fought at most in this chapter, each on the highest stage open.
constexpr int kBattles = 2;

// A stage the lobby offers the quick battle on. Not 11, the first: the tutorial greets that stage with its
// quick-battle step, which a lent stage must not set off and save.
constexpr int kQuickBattleStage = 12;

// The weapon every player owns from the start.
constexpr int kStarterWeapon = 2100;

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

// The notice the player is looking at, if one is up.
UIPanelMessagebox* ShownNotice() {
    GameBasic* scene = GameBasic::Instance();
    auto* box = scene ? dynamic_cast<UIPanelMessagebox*>(scene->FindPanel("PanelMessagebox")) : nullptr;
    return box && Shown(box->GetNode()) ? box : nullptr;
}

// A popup's labels whose object's name starts with one of `names`, each in brackets after `line`.
std::string LabelsLine(std::string line, const UIPanelBasic& popup,
                       std::initializer_list<std::string_view> names) {
    std::vector<widgets::Label*> labels;
    popup.GetNode()->GetComponentsInChildren<widgets::Label>(labels);
    for (const widgets::Label* label : labels)
        for (std::string_view name : names)
            if (label->GetNode()->Name().starts_with(name)) {
                line += " [" + Text(label) + "]";
                break;
            }
    return line;
}

// The chapter's stages: how many are open, how many greyed (still locked).
std::string StageListLine(const UIPanelStageSelectDiff& stages) {
    int greyed = 0;
    for (const UIPanelStageSelectDiffContent* cell : stages.activeCells)
        if (const auto* sprite = cell->GetNode()->GetComponent<widgets::Sprite>())
            greyed += sprite->color == GameDefine::Define::kDisabledTint;
    return fmt::format("stage list: stages {} to {}, {} selected | {} open, {} locked", stages.firstStage,
                       stages.lastStage, stages.selectedStage,
                       static_cast<int>(stages.activeCells.size()) - greyed, greyed);
}

}  // namespace

engine::Routine AutoPlayer::PlayProgression() {
    // The weapon tab, then back to the lobby.
    co_await Tap(FrontTab(0), "tab Weapon");
    if (m_failed) co_return;
    Print(WeaponTabLine());
    co_await Tap(FrontTab(1), "tab Lobby");
    if (m_failed) co_return;

    // The stamina screen from the front bar: one video refill when it is offered.
    co_await Tap(UIPanelMainFore::get()->m_btnStamina, "stamina counter");
    if (m_failed) co_return;
    co_await WaitFor([] { return !Text(Screen<UIPanelStamina>()->m_strRefreshTime).empty(); },
                     "the reset countdown");
    if (m_failed) co_return;
    UIPanelStamina* stamina = Screen<UIPanelStamina>();
    Print(StaminaLine());
    if (GameDefine::Define::isButtonEnable(stamina->m_btnBuyOfVideo)) {
        const int before = PlayerCounters::GetStamina();
        co_await Tap(stamina->m_btnBuyOfVideo, "stamina for a video");
        if (m_failed) co_return;
        co_await WaitFor([stamina] { return !Shown(stamina->GetNode()) || ShownNotice(); }, "the video");
        if (m_failed) co_return;
        if (UIPanelMessagebox* notice = ShownNotice()) {
            Print("video not shown: " + Text(notice->m_strContent));
            co_await Tap(notice->m_btnExit, "close notice");
            if (m_failed) co_return;
        } else {
            Print(fmt::format("stamina refilled: {} -> {}", before, PlayerCounters::GetStamina()));
        }
    }
    if (Shown(stamina->GetNode())) {
        co_await Tap(stamina->m_btnExit, "close stamina");
        if (m_failed) co_return;
    }

    // The stage selection, then a battle on the highest stage open, while stamina lasts.
    for (int battle = 0; battle < kBattles; ++battle) {
        UIPanelMainLobby* lobby = Lobby();
        co_await Tap(lobby->m_texChapter ? lobby->m_texChapter->GetNode() : nullptr, "chapter picture");
        if (m_failed) co_return;
        UIPanelStageSelect* chapters = Screen<UIPanelStageSelect>();
        std::string line = "stage selection:";
        for (size_t i = 0; i < UIPanelStageSelect::kChapterCount; ++i)
            line +=
                fmt::format(" [{}{}]", Text(chapters->m_strStage[i]),
                            Shown(chapters->m_objLock[i]) ? ", locked: " + Text(chapters->m_strLock[i]) : "");
        Print(line);
        const int highest = PlayerCounters::GetStageProgress();
        size_t chapter = 0;
        while (chapter + 1 < UIPanelStageSelect::kChapterCount &&
               UIPanelStageSelect::kChapters[chapter + 1].first <= highest)
            ++chapter;
        co_await Tap(chapters->m_btnDetail[chapter], fmt::format("chapter {}", chapter + 1));
        if (m_failed) co_return;
        UIPanelStageSelectDiff* stages = Screen<UIPanelStageSelectDiff>();
        Print(StageListLine(*stages));
        engine::Node* cell = nullptr;
        for (UIPanelStageSelectDiffContent* c : stages->activeCells)
            if (c->stage == highest) cell = c->GetNode();
        co_await Tap(cell, "stage " + std::to_string(highest));
        if (m_failed) co_return;
        co_await Tap(stages->m_btnEnterBattle, "select stage");
        if (m_failed) co_return;
        PrintLobbyTab();
        m_tutorialStartedBattle = false;
        co_await BattleChapter();
        if (m_failed) co_return;
        if (m_staminaShort) break;
        co_await TutorialChapter();
        if (m_failed) co_return;
        // Clearing stage 7 brings up the one-time review prompt over the lobby: four stars, and the thanks.
        if (UIPanelReview* review = Screen<UIPanelReview>(); review && Shown(review->GetNode())) {
            Print(LabelsLine("review prompt:", *review, {"Question"}));
            co_await Tap(review->m_btnStar[3], "four stars");
            if (m_failed) co_return;
            co_await Tap(review->m_btnReview, "submit the review");
            if (m_failed) co_return;
            co_await WaitFor([] { return ShownNotice() != nullptr; }, "the thanks");
            if (m_failed) co_return;
            Print("review: " + Text(ShownNotice()->m_strContent));
            co_await Tap(ShownNotice()->m_btnExit, "close notice");
            if (m_failed) co_return;
        }
    }
    PrintFrontBar();
    PrintLobbyTab();

    // The weapon boxes: their levels, then as many boxes as the stones won allow, twice.
    for (int summon = 1; summon <= 2; ++summon) {
        UIPanelMainLobby* lobby = Lobby();
        if (!Shown(lobby->m_btnSummonWeapon)) {
            Print("lobby: no weapon boxes yet");
            break;
        }
        co_await Tap(lobby->m_btnSummonWeapon, "summon weapons");
        if (m_failed) co_return;
        UIPanelSummonWeapon* boxes = Screen<UIPanelSummonWeapon>();
        if (summon == 1) {
            co_await Tap(boxes->m_btnDetail, "box levels");
            if (m_failed) co_return;
            UIPanelBasic* levels = GameBasic::Instance()->FindPanel("PanelSummonWeaponInfo");
            if (!levels || !Shown(levels->GetNode())) {
                Fail("no box levels");
                co_return;
            }
            // The title, then one row per level.
            Print(LabelsLine("box levels:", *levels, {"Title", "Lv"}));
            co_await Tap(levels->m_btnExit, "close box levels");
            if (m_failed) co_return;
        }
        co_await Tap(boxes->m_btnSummonCountMax, "box count max");
        if (m_failed) co_return;
        Print(SummonLine());
        const bool affordable = GameDefine::Define::isButtonEnable(boxes->m_btnOpenBox);
        if (affordable) {
            co_await Tap(boxes->m_btnOpenBox, "open boxes");
            if (m_failed) co_return;
            co_await WaitFor(&ReceivedReady, "the boxes' contents");
            if (m_failed) co_return;
            Print(ReceivedLine());
            co_await Tap(Screen<UIPanelMainShopGetItems>()->m_btnExit, "close received items");
            if (m_failed) co_return;
            Print(SummonLine());
        } else {
            Print("weapon boxes: too few stones for a box");
        }
        co_await Tap(Screen<UIPanelSummonWeapon>()->m_btnExit, "close summon");
        if (m_failed) co_return;
        if (!affordable) break;
    }

    // The weapon tab again: upgrade the first weapon in the list the player can pay for (else look at the
    // starter weapon), then equip an owned weapon outside the deck.
    co_await Tap(FrontTab(0), "tab Weapon");
    if (m_failed) co_return;
    Print(WeaponTabLine());
    UISlotWeapon* upgradable = WeaponCell(kStarterWeapon);
    for (UISlotWeapon* cell : Screen<UIPanelMainWeapon>()->weaponCells)
        if (cell && UIPanelMainWeaponInfo::CanUpgrade(cell->GetWeaponId()) && TakesTap(cell->GetNode())) {
            upgradable = cell;
            break;
        }
    co_await Tap(upgradable ? upgradable->GetNode() : nullptr,
                 "weapon " + std::to_string(upgradable ? upgradable->GetWeaponId() : kStarterWeapon));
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

    // The first owned weapon outside the deck in the list, where the player sees it without scrolling.
    UISlotWeapon* spare = nullptr;
    for (UISlotWeapon* cell : Screen<UIPanelMainWeapon>()->weaponCells)
        if (!spare && cell->level > 0 && !WeaponCatalog::Instance().IsEquipped(cell->GetWeaponId()))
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
    // The quick battle opens past stage 10, further than one run's stamina carries the player: it is lent a
    // stage there while it looks, and then claims only through the video, as that stage's rewards for
    // stamina would be more than it earned.
    {
        const LentStage lend(kQuickBattleStage);
        if (lend.Lent()) Print(fmt::format("quick battle: the player is lent stage {}", kQuickBattleStage));
        co_await Tap(FrontTab(1), "tab Lobby");
        if (m_failed) co_return;
        co_await Tap(Lobby()->m_btnQuickBattle, "quick battle");
        if (m_failed) co_return;
        UIPanelQuickBattle* quick = Screen<UIPanelQuickBattle>();
        Print(fmt::format("quick battle: {} | stones {} gold {} | {} {} | {}", Text(quick->m_strBestStage),
                          Text(quick->m_strSummonStone), Text(quick->m_strCoin),
                          Text(quick->m_strRemainCountOfStamina), Text(quick->m_strCostOfStamina),
                          Text(quick->m_strRemainCountOfVideo)));
        const bool forStamina = !lend.Lent() && GameDefine::Define::isButtonEnable(quick->m_btnStaminaStart);
        if (!forStamina && !GameDefine::Define::isButtonEnable(quick->m_btnVideoStart)) {
            Print("quick battle: no claim left for now");
            co_await Tap(quick->m_btnExit, "close quick battle");
            co_return;
        }
        co_await Tap(forStamina ? quick->m_btnStaminaStart : quick->m_btnVideoStart,
                     forStamina ? "quick battle for stamina" : "quick battle for a video");
        if (m_failed) co_return;
        co_await WaitFor([] { return ReceivedReady() || ShownNotice(); }, "the quick battle's rewards");
        if (m_failed) co_return;
        if (UIPanelMessagebox* notice = ShownNotice()) {
            Print("video not shown: " + Text(notice->m_strContent));
            co_await Tap(notice->m_btnExit, "close notice");
            if (m_failed) co_return;
            co_await Tap(quick->m_btnExit, "close quick battle");
            if (m_failed) co_return;
        } else {
            Print(ReceivedLine());
            co_await Tap(Screen<UIPanelMainShopGetItems>()->m_btnExit, "close received items");
            if (m_failed) co_return;
        }
    }
    PrintFrontBar();
}
