#pragma once
// The screen of the lobby tab "PanelMainLobby": the selected stage and wave, the stamina cost and the
// button that starts a battle, the three weapon decks with their five weapons, the summon-stone gauge,
// and the buttons of the lobby's feature screens (summon, attendance, missions, packages, stage rewards,
// quick battle), which appear as the highest stage grows. While enabled it refreshes its badges every
// second.
//
// The stage selection lives in PlayerValues::selectedStage and survives the screen; a selection of 0 or
// less means none, and Show then selects the highest stage with its best wave.
#include <array>
#include <string_view>

#include "frame/UIPanelBasic.h"

class ToggleButton;
class StageRow;
namespace widgets {
class Label;
class Sprite;
class TextureWidget;
}  // namespace widgets

class UIPanelMainLobby : public UIPanelBasic {
    TZ_COMPONENT(UIPanelMainLobby)
  public:
    static constexpr int kDeckCount = 3;
    static constexpr int kDeckSize = 5;
    static constexpr int kShortStageCost = 5;
    static constexpr int kLongStageCost = 10;
    // The package button shows once the highest stage is above this.
    static constexpr int kPackageAbove = 8;
    // A stage of more waves than this costs the long stage's stamina.
    static constexpr int kShortStageWaves = 10;
    static constexpr int kQuickBattles = 10;
    static constexpr std::string_view kGaugeSprite = "Lobby_BoxGauge";

    // ---- screen data ----
    engine::Node* m_btnSummonWeapon = nullptr;
    engine::Node* m_btnCheat = nullptr;
    engine::Node* m_btnStartBattle = nullptr;
    engine::Node* m_btnRollbook = nullptr;
    engine::Node* m_btnMission = nullptr;
    engine::Node* m_btnBuyPackage = nullptr;
    engine::Node* m_btnStageReward = nullptr;
    engine::Node* m_btnQuickBattle = nullptr;
    std::array<ToggleButton*, kDeckCount> m_btnTabDeck{};
    std::array<engine::Node*, kDeckSize> m_slotWeapon{};
    widgets::TextureWidget* m_texChapter = nullptr;  // also a button
    widgets::Label* m_strStageName = nullptr;
    widgets::Label* m_strStage = nullptr;
    widgets::Label* m_strWave = nullptr;
    widgets::Label* m_strSummonStone = nullptr;
    widgets::Sprite* m_progressSummonStone = nullptr;
    widgets::Label* m_strCostOfStamina = nullptr;
    engine::Node* m_noticeSummonWeaponBox = nullptr;
    engine::Node* m_noticeRollbook = nullptr;
    engine::Node* m_noticeStageReward = nullptr;
    engine::Node* m_noticeMission = nullptr;

    UIPanelMainLobby() = default;
    UIPanelMainLobby(const UIPanelMainLobby& o) = default;

    // Called by the stage selection screen.
    void SetCurrStage(int stage);
    // Spends stamina for a battle (nothing when there is too little); the quick-battle screen calls it too.
    void GenerateStaminaUsed(int cost);
    engine::Node* GetButtonStartBattle() const { return m_btnStartBattle; }
    engine::Node* GetButtonSummonWeapon() const { return m_btnSummonWeapon; }

    void Show() override;
    void UpdateWindow() override;
    void RepaintWindow() override;
    void UpdateLabel();
    void RefreshNotices();
    // 5, or 10 for a selected stage of more than 10 waves.
    int GetStaminaCost() const;
    void OnDeckSelected(engine::Node* object, bool pressed);

    void onClickChapter(engine::Node* sender);
    void onClickSummonWeapon(engine::Node* sender);
    void onClickCheat(engine::Node* sender);
    void onClickStartBattle(engine::Node* sender);
    void onClickRollbook(engine::Node* sender);
    void onClickMission(engine::Node* sender);
    void onClickBuyPackage(engine::Node* sender);
    void onClickStageReward(engine::Node* sender);
    void onClickQuickBattle(engine::Node* sender);

  protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnCloned(const engine::CloneMap& map) override;

  private:
    // The row of the selected stage; null when the table lacks it (logged).
    static StageRow* SelectedRow();
    // Plays "PopUp" and shows the screen of that name when it exists.
    void OpenScreen(std::string_view name);

    // What the once-a-second labels show, so that an unchanged value costs no new text.
    int m_shownStaminaCost = -1;
    int m_shownStones = -1;
    int m_shownStoneCost = -1;
};
