#pragma once
// What the scripted player's lobby chapters read off the screens: a label's shown text, whether an object
// is on screen, a screen of the current scene by its component, the front bar's tabs and the
// received-items screen; and the stage lent for a screen one run's battles cannot open.
#include <fmt/format.h>

#include <string>

#include "core/define/GameDefine.h"
#include "core/player/PlayerCounters.h"
#include "frame/GameBasic.h"
#include "frame/ToggleButton.h"
#include "frame/UIPanelMainFore.h"
#include "frame/UIPanelMainLobby.h"
#include "platform/engine/Node.h"
#include "platform/widgets/Label.h"
#include "progression/UIPanelStamina.h"
#include "shop/UIPanelMainShopGetItems.h"

namespace autoplay {

inline std::string Text(const widgets::Label* label) {
    return label ? label->VisibleText() : std::string("-");
}

inline bool Shown(const engine::Node* node) {
    return node && node->ActiveInHierarchy();
}

template <class T>
T* Screen() {
    GameBasic* scene = GameBasic::Instance();
    return scene ? dynamic_cast<T*>(scene->FindPanel(GameBasic::PanelNameOf<T>())) : nullptr;
}

inline UIPanelMainLobby* Lobby() {
    GameBasic* scene = GameBasic::Instance();
    return scene ? dynamic_cast<UIPanelMainLobby*>(scene->FindPanel("PanelMainLobby")) : nullptr;
}

inline engine::Node* FrontTab(int index) {
    UIPanelMainFore* fore = UIPanelMainFore::get();
    ToggleButton* tab = fore ? fore->GetTabs(index) : nullptr;
    return tab ? tab->GetNode() : nullptr;
}

// The received-items screen is up and its close control can be pressed.
inline bool ReceivedReady() {
    auto* received = Screen<UIPanelMainShopGetItems>();
    return received && Shown(received->GetNode()) && received->CanClose();
}

inline std::string ReceivedLine() {
    std::string items;
    if (auto* received = Screen<UIPanelMainShopGetItems>())
        for (const auto& [id, count] : received->PageItems()) items += fmt::format(" {}x{}", id, count);
    return "received items:" + (items.empty() ? std::string(" nothing") : items);
}

// The stamina screen as the player reads it: the daily reset, the refills left and their price.
inline std::string StaminaLine() {
    UIPanelStamina* stamina = Screen<UIPanelStamina>();
    return fmt::format("stamina screen: {} | gem refills {} for {}{} | video refills {}{} | stamina {}",
                       Text(stamina->m_strRefreshTime), Text(stamina->m_strRemainCountOfGem),
                       Text(stamina->m_strCostOfGemCount),
                       GameDefine::Define::isButtonEnable(stamina->m_btnBuyOfGem) ? "" : " (too few gems)",
                       Text(stamina->m_strRemainCountOfVideo),
                       GameDefine::Define::isButtonEnable(stamina->m_btnBuyOfVideo) ? "" : " (none left)",
                       PlayerCounters::GetStamina());
}

// Lifts the stage progress to at least `stage` while it lives and puts the earned one back after. Only a
// won battle saves the progress, so the lend never reaches the save.
class LentStage {
  public:
    explicit LentStage(int stage) : m_earned(PlayerCounters::GetStageProgress()) {
        if (m_earned < stage) PlayerCounters::SetStageProgress(stage);
    }
    ~LentStage() { PlayerCounters::SetStageProgress(m_earned); }
    LentStage(const LentStage&) = delete;
    LentStage& operator=(const LentStage&) = delete;

    bool Lent() const { return PlayerCounters::GetStageProgress() != m_earned; }

  private:
    int m_earned;
};

}  // namespace autoplay
