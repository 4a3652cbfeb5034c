#pragma once
// The lobby popup "PanelQuickBattle" that grants a battle's rewards at once: summon stones, gold and,
// past stage 20, artifact pieces, by the highest unlocked stage alone and without any player bonus. Once a
// day for a rewarded video and five times a day for stamina. The buttons are set when it is shown.
#include <array>
#include <string>

#include "core/player/ProtectedValues.h"
#include "frame/UIPanelBasic.h"

namespace widgets {
class Label;
}

class UIPanelQuickBattle : public UIPanelBasic {
    TZ_COMPONENT(UIPanelQuickBattle)
  public:
    static constexpr int kVideoClaims = 1;
    // Stages up to this one give no artifact pieces (and show the layout without them).
    static constexpr int kPiecesAfterStage = 20;

    // ---- screen data ----
    // [0] the layout without artifact pieces, [1] the one with them.
    std::array<engine::Node*, 2> m_obType{};
    engine::Node* m_btnVideoStart = nullptr;
    engine::Node* m_btnStaminaStart = nullptr;
    widgets::Label* m_strBestStage = nullptr;
    widgets::Label* m_strSummonStone = nullptr;
    widgets::Label* m_strSummonStone02 = nullptr;
    widgets::Label* m_strCoin = nullptr;
    widgets::Label* m_strCoin02 = nullptr;
    widgets::Label* m_strArtifactPiece = nullptr;
    widgets::Label* m_strCostOfStamina = nullptr;
    widgets::Label* m_strRemainCountOfVideo = nullptr;
    widgets::Label* m_strRemainCountOfStamina = nullptr;

    // ---- state ----
    ProtectedInt staminaCost;

    UIPanelQuickBattle() = default;
    // A copy points at its own widgets; its price is 0 until shown.
    UIPanelQuickBattle(const UIPanelQuickBattle& o);

    // The rewards for a highest unlocked stage s.
    static int StonesOf(int stage);
    static int GoldOf(int stage);
    static int PiecesOf(int stage);

    void Show(int cost);
    using UIPanelBasic::Show;
    void onClickVideoStart(engine::Node* sender);
    void onClickStaminaStart(engine::Node* sender);
    void onVideoSuccess();
    void onVideoFailure(const std::string& message);

  protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;

  private:
    void GrantRewards();
};
