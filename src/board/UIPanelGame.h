#pragma once
// The permanent overlay of the battle scene: SP, wave and its progress, level and experience, the wave's
// time left, the five signature-ability slots, the joystick, the pause button, the double-speed switch,
// and the time-out and ability-obtained notices. Two looks: ready (board up) and battle (a wave).
//
// Frame step: the time-left labels. UpdateWindow repeats every 0.5 s while the screen is active.
#include <array>

#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "frame/UIPanelBasic.h"

namespace widgets {
class Label;
class Sprite;
}  // namespace widgets
class SwitchButton;
class UISlotAbility;
class UITouchPad;

class UIPanelGame : public UIPanelBasic {
    TZ_COMPONENT(UIPanelGame)
  public:
    static constexpr int kSlots = 5;

    engine::Node* m_btnPause = nullptr;
    SwitchButton* m_btnGameSpeed = nullptr;
    widgets::Label* m_strSP = nullptr;
    widgets::Label* m_strWave = nullptr;
    engine::Node* m_objectRemainTime = nullptr;
    widgets::Label* m_strRemainTime01 = nullptr;
    widgets::Label* m_strRemainTime02 = nullptr;
    widgets::Label* m_strProgressWave = nullptr;
    widgets::Sprite* m_progressOfMobCreate = nullptr;
    widgets::Sprite* m_progressOfExp = nullptr;
    widgets::Label* m_strLv = nullptr;
    UITouchPad* m_touchPad = nullptr;
    engine::Node* m_obNoticeTimeout = nullptr;
    std::array<UISlotAbility*, kSlots> m_signatureAbilities{};
    engine::Node* m_obNoticeObtainAbility = nullptr;
    widgets::Label* m_strObtainAbilityName = nullptr;
    widgets::Label* m_strObtainAbilityDesc = nullptr;

    UIPanelGame() = default;
    UIPanelGame(const UIPanelGame& o);
    ~UIPanelGame() override;

    static UIPanelGame* get() { return instance; }
    static UITouchPad* GetTouchPad() { return instance ? instance->m_touchPad : nullptr; }

    void SettingBattle(bool battle);
    void UpdateWindow() override;
    void EnableWarningTimeoutWindow(float seconds);
    void EnableObtainAbilityWindow(int abilityId);
    engine::Vec3 posOfLevelUp() const;

    void onClickPause();
    void onToggleSpeed(engine::Node* sender, bool on);

  protected:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void OnCloned(const engine::CloneMap& map) override;

  private:
    engine::Routine TimeoutRoutine(float seconds);
    engine::Routine ObtainAbilityRoutine(int abilityId);

    static inline UIPanelGame* instance = nullptr;
    engine::RoutineHandle timeoutRoutine{};
    bool m_timeoutRunning = false;
};
