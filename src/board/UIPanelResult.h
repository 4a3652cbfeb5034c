#pragma once
// The end of every battle: works out and hands out the stones, gold, artifact pieces and artifacts the
// battle earned, records the stage progress, saves, shows one reward cell per item, and goes back to the
// lobby by its exit button (usable 2 s of real time after it shows).
#include <array>
#include <vector>

#include "platform/engine/Routine.h"
#include "frame/UIPanelBasic.h"

namespace widgets {
class Label;
class Sprite;
}  // namespace widgets

class UIPanelResultContent : public engine::Component {
    TZ_COMPONENT(UIPanelResultContent)
  public:
    widgets::Sprite* m_portrait = nullptr;
    widgets::Label* m_strCount = nullptr;

    UIPanelResultContent() = default;
    UIPanelResultContent(const UIPanelResultContent& o)
        : Component(o), m_portrait(o.m_portrait), m_strCount(o.m_strCount) {}

    void Initialize(int itemId, int64_t count);

  protected:
    void OnCloned(const engine::CloneMap& map) override;
};

class UIPanelResult : public UIPanelBasic {
    TZ_COMPONENT(UIPanelResult)
  public:
    widgets::Label* m_strBattleDiff = nullptr;
    widgets::Label* m_progressWave = nullptr;
    widgets::Label* m_strKillCount = nullptr;
    std::vector<engine::Node*> m_position;
    widgets::Label* m_strTitle = nullptr;
    std::array<UIPanelResultContent*, 5> m_obRewards{};

    UIPanelResult() = default;
    UIPanelResult(const UIPanelResult& o);

    using UIPanelBasic::Show;
    void Show(bool victory);
    void onClickExit(engine::Node* sender) override;
    // The cells placed by the last Show, in slot order.
    const std::vector<UIPanelResultContent*>& placedCells() const { return m_placed; }

  protected:
    void OnCloned(const engine::CloneMap& map) override;

  private:
    void Place(UIPanelResultContent* cell, int itemId, int64_t count);
    engine::Routine ExitDelayRoutine();

    size_t m_slot = 0;
    std::vector<UIPanelResultContent*> m_placed;
};
