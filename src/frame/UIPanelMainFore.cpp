/*
 * Implements the lobby's front bar as one tab index that drives both the toggles and the screens,
 * plus a poll that repaints counters and badges. A press reaches OnTabPressed, which moves
 * m_currentTab and lets SwitchTabScreen hide the other tabs' screens and show the new one; the
 * gold and gem buttons take the same path to the shop tab. OnEnable starts the poll through
 * UpdateWindow, and RepaintWindow, which sets the tab badges, runs from there at half the rate as
 * well as on a tab change.
 */
#include "frame/UIPanelMainFore.h"

#include <algorithm>
#include <string>

#include "core/define/GameDefine.h"
#include "core/player/PlayerCounters.h"
#include "core/player/PlayerValues.h"
#include "core/tables/ArtifactTable.h"
#include "core/tables/BalanceFormulas.h"
#include "core/tables/DailyQuestTable.h"
#include "core/tables/MailboxData.h"
#include "core/tables/MissionBook.h"
#include "core/tables/PotentialTable.h"
#include "core/tables/StaticTables.h"
#include "core/tables/WeaponCatalog.h"
#include "platform/engine/Settings.h"
#include "platform/engine/TextFormat.h"
#include "platform/widgets/Label.h"
#include "frame/FrameLink.h"
#include "frame/GameBasic.h"
#include "frame/ToggleButton.h"

namespace {

// The tutorial progress at which each tab's badge starts to show.
constexpr int kWeaponNoticeFrom = 40;
constexpr int kPotentialNoticeFrom = 30;
constexpr int kShopNoticeFrom = 70;

// Reads the stored progress afresh on each call, so a badge can appear as soon as the stored value
// reaches its threshold; the default of 0 lies below every threshold here.
int TutorialProgress() {
    return engine::StoredSettings::Global().GetInt("Ad", 0);
}

// Switches the node only when its own active flag differs, since the refresh comes through here
// about once a second or more. A null node is skipped, so a layout may lack a badge.
void SetShown(engine::Node* node, bool shown) {
    if (node && node->ActiveSelf() != shown) node->SetActive(shown);
}

}  // namespace

// Leaves out the m_shown values, the kept screens and m_updateCount, which take their header
// defaults: -1 differs from any real count, so the copy's first UpdateWindow writes its counters.
// The widget pointers still name the source's widgets until OnCloned remaps them, so a new widget
// field has to be added both here and there.
UIPanelMainFore::UIPanelMainFore(const UIPanelMainFore& o)
    : UIPanelBasic(o),
      m_tabs(o.m_tabs),
      m_btnStamina(o.m_btnStamina),
      m_btnCoin(o.m_btnCoin),
      m_btnGem(o.m_btnGem),
      m_btnOption(o.m_btnOption),
      m_strStamina(o.m_strStamina),
      m_strStaminaTime(o.m_strStaminaTime),
      m_strCoin(o.m_strCoin),
      m_strGemCount(o.m_strGemCount),
      m_noticeWeapon(o.m_noticeWeapon),
      m_noticeLobby(o.m_noticeLobby),
      m_noticePotential(o.m_noticePotential),
      m_noticeShop(o.m_noticeShop),
      m_noticeOption(o.m_noticeOption),
      m_obLockedPotential(o.m_obLockedPotential),
      m_currentTab(o.m_currentTab) {}

// The range is tested before the cast, because a negative index would become a huge size_t. A
// valid index can still give null when that tab was not assigned.
ToggleButton* UIPanelMainFore::GetTabs(int index) const {
    return index >= 0 && index < kTabCount ? m_tabs[static_cast<size_t>(index)] : nullptr;
}

// ---- steps ----

void UIPanelMainFore::OnCreate() {
    UIPanelBasic::OnCreate();
    s_instance = this;
    // The listeners hold a handle instead of this and look the panel up at each event, so an event
    // that arrives after the bar is gone does nothing.
    auto self = HandleAs<UIPanelMainFore>();
    for (ToggleButton* tab : m_tabs) {
        if (!tab) continue;
        GameDefine::Define::AddPressEventListener(tab->GetNode(), [self](engine::Node* object, bool pressed) {
            if (UIPanelMainFore* fore = self.Get()) fore->OnTabPressed(object, pressed);
        });
    }
    auto wire = [&](engine::Node* button, void (UIPanelMainFore::*handler)(engine::Node*)) {
        GameDefine::Define::AddClickEventListener(button, [self, handler](engine::Node* sender) {
            if (UIPanelMainFore* fore = self.Get()) (fore->*handler)(sender);
        });
    };
    wire(m_btnStamina, &UIPanelMainFore::onClickStamina);
    wire(m_btnCoin, &UIPanelMainFore::onClickCoin);
    wire(m_btnGem, &UIPanelMainFore::onClickGem);
    wire(m_btnOption, &UIPanelMainFore::onClickOption);
}

void UIPanelMainFore::OnStart() {
    // Brings the toggles in line with m_currentTab, which starts at 1, the lobby tab.
    ToggleButton::Initialize(m_tabs, m_currentTab);
}

void UIPanelMainFore::OnEnable() {
    InvokeRepeating([this] { UpdateWindow(); }, 0, kUpdateSeconds);
}

void UIPanelMainFore::OnDestroy() {
    // A newer bar may already have taken s_instance in its OnCreate; the test keeps the end of an
    // older one from clearing it.
    if (s_instance == this) s_instance = nullptr;
}

void UIPanelMainFore::OnCloned(const engine::CloneMap& map) {
    UIPanelBasic::OnCloned(map);
    // The loops work on references and member addresses, so the remap rewrites the fields
    // themselves; looping over plain copies would leave the clone driving the source's widgets.
    for (ToggleButton*& tab : m_tabs) RemapComponent(map, tab);
    for (engine::Node** node :
         {&m_btnStamina, &m_btnCoin, &m_btnGem, &m_btnOption, &m_noticeWeapon, &m_noticeLobby,
          &m_noticePotential, &m_noticeShop, &m_noticeOption, &m_obLockedPotential})
        map.RemapInPlace(*node);
    for (widgets::Label** label : {&m_strStamina, &m_strStaminaTime, &m_strCoin, &m_strGemCount})
        RemapComponent(map, *label);
}

// ---- tabs ----

void UIPanelMainFore::Show() {
    SwitchTabScreen();
    // Still needed after SwitchTabScreen, which returns before its own repaint when the tab's
    // screen cannot be found.
    RepaintWindow();
    UIPanelBasic::Show();
}

void UIPanelMainFore::OnTabPressed(engine::Node* object, bool pressed) {
    if (!pressed) return;
    for (int i = 0; i < kTabCount; ++i) {
        ToggleButton* tab = m_tabs[static_cast<size_t>(i)];
        if (!tab || tab->GetNode() != object || i == m_currentTab) continue;
        PlaySound("Button_Menu");
        // Must change before SwitchTabScreen, which reads it to decide what to hide and what to
        // show. Going from tab 1 to tab 3 hides the kept screens of tabs 0, 1 and 2 and shows
        // "PanelMainShop".
        m_currentTab = i;
        SwitchTabScreen();
        return;
    }
}

void UIPanelMainFore::SwitchTabScreen() {
    for (int i = 0; i < kTabCount; ++i) {
        UIPanelBasic* shown = m_tabScreens[static_cast<size_t>(i)].Get();
        if (shown && i != m_currentTab) shown->OnOut(false);
    }
    GameBasic* scene = GameBasic::Instance();
    // m_currentTab is used as an index unchecked, so it must stay within 0 to 3. Without a scene
    // or a panel of that name the method stops after this, with the other tabs' screens already
    // hidden.
    UIPanelBasic* screen = scene ? scene->GetPanel(kTabScreens[static_cast<size_t>(m_currentTab)]) : nullptr;
    if (!screen) return;
    screen->Show();
    auto& kept = m_tabScreens[static_cast<size_t>(m_currentTab)];
    // Stored only when the slot is empty or its screen has gone; this handle is what lets a later
    // tab change find the screen to hide.
    if (!kept.Get()) kept = screen->HandleAs<UIPanelBasic>();
    RepaintWindow();
}

// ---- buttons ----

void UIPanelMainFore::onClickCoin(engine::Node* sender) {
    if (m_currentTab == kShopTab || !m_tabs[kShopTab]) return;
    // Acts as if the player had pressed the shop tab. No toggle was really touched, so Initialize
    // then has to move the toggles to the new m_currentTab.
    OnTabPressed(m_tabs[kShopTab]->GetNode(), true);
    ToggleButton::Initialize(m_tabs, m_currentTab);
}

void UIPanelMainFore::onClickGem(engine::Node* sender) {
    onClickCoin(sender);
}

void UIPanelMainFore::onClickStamina(engine::Node* sender) {
    PlaySound("PopUp");
    if (GameBasic* scene = GameBasic::Instance())
        if (UIPanelBasic* stamina = scene->GetPanel("PanelStamina")) stamina->Show();
}

void UIPanelMainFore::onClickOption(engine::Node* sender) {
    PlaySound("PopUp");
    if (GameBasic* scene = GameBasic::Instance())
        if (UIPanelBasic* option = scene->GetPanel("PanelOption")) option->Show();
}

// ---- counters and badges ----

void UIPanelMainFore::UpdateWindow() {
    const int stamina = PlayerCounters::GetStamina();
    const int maxStamina = StaticTables::MaxStamina.GetValue();
    if (stamina != m_shownStamina) {
        m_shownStamina = stamina;
        if (m_strStamina) m_strStamina->SetText(engine::Format("{0}/{1}", stamina, maxStamina));
    }
    const int64_t gold = PlayerCounters::GetGold();
    if (gold != m_shownGold) {
        m_shownGold = gold;
        if (m_strCoin) m_strCoin->SetText(std::to_string(gold));
    }
    const int gems = PlayerCounters::GetGems();
    if (gems != m_shownGems) {
        m_shownGems = gems;
        if (m_strGemCount) m_strGemCount->SetText(std::to_string(gems));
    }
    SetShown(m_noticeOption, HasOptionNotice());

    if (m_strStaminaTime) {
        const int64_t regenStart = PlayerCounters::staminaRegenStart;
        // There is no countdown while stamina is full or while no refill interval has been
        // started, which a start of 0 means.
        if (stamina < maxStamina && regenStart != 0) {
            // The refill itself runs once a second elsewhere; between two runs the interval may be used
            // up, and the countdown then waits at zero rather than going below it.
            const int left = std::max(0, StaticTables::StaminaRegenSeconds.GetValue() -
                                             GameDefine::Define::GetDeltaTimeOfCurrentTime(regenStart));
            // Minutes and seconds: 125 seconds left give 2 and 5.
            m_strStaminaTime->SetText(engine::Format("{0:00}: {1:00}", left / 60, left % 60));
        } else {
            m_strStaminaTime->SetText("");
        }
    }
    // The count is tested before it grows, so the first call skips the repaint and the second does
    // it.
    if (m_updateCount++ % 2 == 1) RepaintWindow();
}

void UIPanelMainFore::RepaintWindow() {
    SetShown(m_noticeWeapon, HasWeaponNotice());
    SetShown(m_noticeLobby, DailyQuestTable::GetInstance().HasClaimableQuest() ||
                                MissionBook::GetInstance().HasClaimableMission());
    SetShown(m_noticePotential, HasPotentialNotice());
    SetShown(m_noticeShop, HasShopNotice());
    SetShown(m_obLockedPotential, PlayerCounters::GetStageProgress() < 2);
}

// True for a newly marked weapon, or when a single weapon meets every upgrade condition at once: a
// level above 0 and under the maximum, enough pieces, and enough gold for its grade and level. The
// counters are indexed by info.index, not by the catalog's key.
bool UIPanelMainFore::HasWeaponNotice() {
    if (TutorialProgress() < kWeaponNoticeFrom) return false;
    if (!PlayerValues::newWeaponMarks.empty()) return true;
    const WeaponCatalog& catalog = WeaponCatalog::Instance();
    const int maxLevel = StaticTables::WeaponMaxLevel.GetValue();
    for (const auto& [id, info] : catalog.GetWeapons()) {
        const int level = PlayerCounters::weaponLevels.GetAt(info.index);
        if (level <= 0 || level >= maxLevel) continue;
        const int grade = info.GetGrade();
        if (PlayerCounters::weaponPieces.GetAt(info.index) <
            BalanceFormulas::GetWeaponPiecesNeeded(grade, level))
            continue;
        if (PlayerCounters::GetGold() >= catalog.GetUpgradeGold(grade, level)) return true;
    }
    return false;
}

bool UIPanelMainFore::HasPotentialNotice() {
    if (TutorialProgress() < kPotentialNoticeFrom) return false;
    // A negative result means nothing was found, so 0 is a valid find.
    if (ArtifactTable::GetInstance().FindUpgradable() >= 0) return true;
    const PotentialTable& potentials = PotentialTable::GetInstance();
    // The level test comes first, so the next cost is asked for only while a level is left to buy.
    return potentials.GetTotalLevel() < potentials.GetTotalMaxLevel() &&
           PlayerCounters::GetGold() >= potentials.GetNextPotentialCost();
}

bool UIPanelMainFore::HasShopNotice() {
    if (TutorialProgress() < kShopNoticeFrom) return false;
    int itemId = 0, amount = 0, currency = 0, price = 0, bought = 0;
    PlayerValues::ReadShopOffer("U01", itemId, amount, currency, price, bought);
    // Only this value of the offer matters here; the badge stays until it is exactly 1.
    return bought != 1;
}

bool UIPanelMainFore::HasOptionNotice() {
    if (MailboxData::CountActiveMails() > 0) return true;
    const FrameLink& link = FrameLink::Get();
    // The receipt count is read only once the manager is known to exist.
    return link.PurchaseManagerExists() && link.GetQueryInventoryReceiptCount() > 0;
}
