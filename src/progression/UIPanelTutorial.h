#pragma once
// The first-time tutorial "PanelTutorial": an overlay the lobby and the battle open at start-up. It leads the
// player through fixed steps: start the first battle, place blocks on the ready screen, raise a potential,
// open a weapon box and upgrade a weapon, notices for attendance, missions, the daily shop and the quick
// battle, and the first artifact. A step shows a notice popup or points a finger at a control: the screen is
// dimmed and a clickable copy of the control sits above the dimming; a press on the copy is passed on to the
// real control.
//
// Progress is the stored setting "Ad", the value of the last completed step. Steps start by themselves when
// the player reaches their stage, and the catch-up at each opening skips the steps already done.
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/engine/Handle.h"
#include "frame/UIPanelBasic.h"

namespace widgets {
class Label;
}

enum class TutorialStep : int32_t {
    None = 0,
    BattleStart = 10,
    ReadyStart = 20,
    Potential = 30,
    WeaponBox = 40,
    Attendance = 50,
    Mission = 60,
    DailyShop = 70,
    QuickBattle = 80,
    Artifact = 90,
    End = 100,
};

class UIPanelTutorial : public UIPanelBasic {
    TZ_COMPONENT(UIPanelTutorial)
  public:
    static constexpr std::string_view kProgressKey = "Ad";
    static constexpr std::string_view kScreenPath = "Panel/PanelTutorial";
    static constexpr float kPollSeconds = 0.3f;
    static constexpr int kReadyStartBlocks = 2;

    enum class Side { Center, Top };

    // ---- screen data ----
    engine::Node* m_obFinger = nullptr;
    engine::Node* m_blackscreen = nullptr;
    // [0] and [1] the two explanation popups of the ready screen, [2] the notice.
    std::array<engine::Node*, 3> m_popup{};
    std::array<engine::Node*, 3> m_btnPopupNext{};
    widgets::Label* m_strPopupNoticeDesc = nullptr;
    // Attendance, Mission, DailyShop, QuickBattle, Potential, Artifact.
    std::array<engine::Node*, 6> m_popupIcons{};
    // [1] holds the copy of a control anchored at the top, [0] every other.
    std::array<engine::Node*, 2> m_parentOfButton{};

    // Nothing when "Ad" is 100 or more; otherwise the overlay under the current scene's normal UI camera,
    // shown.
    static void OpenTutorial();
    // The overlay made last; null once it is disabled.
    static UIPanelTutorial* Instance() { return s_instance; }
    // The step of the overlay now; None without one. The ready screen asks for two blocks in ReadyStart.
    static TutorialStep RunningTutorial();

    TutorialStep isRunningTutorial() const { return m_step; }
    void SetRunningTutorial(TutorialStep step) { m_step = step; }
    int SubStep() const { return m_subStep; }
    // The copy of the control pointed at now, and that control; null when none.
    engine::Node* GetCopy() const { return m_copy.Get(); }
    engine::Node* GetTarget() const { return m_target.Get(); }

    // The step after the stored progress (0 -> 10, ..., 90 -> 100); any other value maps to itself.
    static int GetNextTutorial();
    static int NextOf(int progress);
    static int StoredProgress();
    // The progress the player's data shows from stored progress `p`; `p` itself when nothing applies.
    static int CatchUp(int p);

    void Show() override;
    void UpdateWindow() override {}
    void RepaintWindow() override {}
    void OnClickPopupNext(engine::Node* button);

  protected:
    void OnCreate() override;
    void OnDisable() override;
    void OnFrame() override;
    void OnCloned(const engine::CloneMap& map) override;

  private:
    void StartStep();
    void WatchStep();
    void PointAt(TutorialStep step, engine::Node* target, bool final, Side side = Side::Center);
    void OnClickFinal();
    void OnClickContinue();
    void AfterClick();
    void ShowNotice(std::string_view key, TutorialStep step);
    engine::Routine ShowPopup(int index, float wait);
    void HidePopups();
    void RemoveCopy();
    void FinishStep();
    static void StoreProgress(int value);

    static inline UIPanelTutorial* s_instance = nullptr;
    TutorialStep m_step = TutorialStep::None;
    int m_subStep = 0;
    float m_stepTimer = 0;
    float m_pollTimer = 0;
    engine::Handle<engine::Node> m_copy;
    engine::Handle<engine::Node> m_target;
};
