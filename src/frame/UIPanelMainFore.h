#pragma once
// The lobby's front bar "PanelMainFore": four tabs at the bottom (Weapon, Lobby, Potential, Shop) that
// switch the main area between four screens, the stamina, gold and gem counters with the stamina refill
// countdown, the buttons for stamina, options and the shop, and a badge on each tab and on the options
// button when something there wants the player's attention.
//
// It keeps at most one screen per tab and hides the others when the tab changes, so a tab's screen keeps
// its state while another is shown. Counters are written only when their value changed since the last
// write. While enabled it refreshes every 0.5 s and recomputes the badges every second call.
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/engine/Handle.h"
#include "frame/UIPanelBasic.h"

class ToggleButton;
namespace widgets {
class Label;
}

class UIPanelMainFore : public UIPanelBasic {
    TZ_COMPONENT(UIPanelMainFore)
  public:
    static constexpr int kTabCount = 4;
    static constexpr std::array<std::string_view, kTabCount> kTabScreens = {
        "PanelMainWeapon", "PanelMainLobby", "PanelMainPotential", "PanelMainShop"};
    static constexpr int kShopTab = 3;
    static constexpr float kUpdateSeconds = 0.5f;

    // ---- screen data ----
    std::array<ToggleButton*, kTabCount> m_tabs{};
    engine::Node* m_btnStamina = nullptr;
    engine::Node* m_btnCoin = nullptr;
    engine::Node* m_btnGem = nullptr;
    engine::Node* m_btnOption = nullptr;
    widgets::Label* m_strStamina = nullptr;
    widgets::Label* m_strStaminaTime = nullptr;
    widgets::Label* m_strCoin = nullptr;
    widgets::Label* m_strGemCount = nullptr;
    engine::Node* m_noticeWeapon = nullptr;
    engine::Node* m_noticeLobby = nullptr;
    engine::Node* m_noticePotential = nullptr;
    engine::Node* m_noticeShop = nullptr;
    engine::Node* m_noticeOption = nullptr;
    engine::Node* m_obLockedPotential = nullptr;

    // ---- state ----
    int64_t m_shownGold = -1;
    int m_shownGems = -1;
    int m_shownStamina = -1;
    int m_currentTab = 1;
    std::array<engine::Handle<UIPanelBasic>, kTabCount> m_tabScreens{};
    int m_updateCount = 0;

    UIPanelMainFore() = default;
    // A copy points at its own widgets and starts with no tab screens.
    UIPanelMainFore(const UIPanelMainFore& o);

    // The front bar made last; null once it is destroyed.
    static UIPanelMainFore* get() { return s_instance; }
    ToggleButton* GetTabs(int index) const;
    // The tutorial points at the tabs through this one.
    ToggleButton* GetTabButton(int index) const { return GetTabs(index); }
    int GetCurrentTab() const { return m_currentTab; }

    void Show() override;
    void UpdateWindow() override;
    void RepaintWindow() override;
    void OnTabPressed(engine::Node* object, bool pressed);
    void SwitchTabScreen();
    void onClickStamina(engine::Node* sender);
    void onClickCoin(engine::Node* sender);
    void onClickGem(engine::Node* sender);
    void onClickOption(engine::Node* sender);

    // Badges; each is false while the tutorial has not reached its tab.
    static bool HasWeaponNotice();
    static bool HasPotentialNotice();
    static bool HasShopNotice();
    static bool HasOptionNotice();

  protected:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDestroy() override;
    void OnCloned(const engine::CloneMap& map) override;

  private:
    static inline UIPanelMainFore* s_instance = nullptr;
};
