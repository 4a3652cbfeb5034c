#pragma once
// The screen of the board phase: buys creation batches for SP, opens the bonus box that holds the SP of
// the last wave's kills, confirms or cancels opened cells, and starts the wave with the placed blocks.
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "frame/UIPanelBasic.h"

namespace widgets {
class Label;
}
class GBlockBoard;

class UIPanelReady : public UIPanelBasic {
    TZ_COMPONENT(UIPanelReady)
  public:
    engine::Node* m_btnStart = nullptr;
    engine::Node* m_btnCreateBlock = nullptr;
    engine::Node* m_btnClearBonusBox = nullptr;
    widgets::Label* m_strCostOfSP = nullptr;
    engine::Node* m_btnConfirmPlatBatch = nullptr;
    engine::Node* m_btnConfirmPlatCancel = nullptr;
    engine::Node* m_objectConfirmPlatConfirm = nullptr;
    // The board's power label lives on this screen.
    widgets::Label* m_strBattlePower = nullptr;

    GBlockBoard* board = nullptr;
    bool isOpeningBonusBox = false;

    UIPanelReady() = default;
    UIPanelReady(const UIPanelReady& o);
    ~UIPanelReady() override;

    static UIPanelReady* get() { return s_instance; }

    using UIPanelBasic::Show;
    void Show(GBlockBoard* b);
    void UpdateWindow() override;
    int GetBattleBlocksCount() const;
    engine::Node* GetButtonStartBattle() const { return m_btnStart; }
    engine::Node* GetButtonCreateBlock() const { return m_btnCreateBlock; }
    void EnableConfirmPlatMode(bool on);
    bool isActivityConfirmPlatMode() const;
    // The start routine is running (the wave begins when it ends).
    bool isStarting() const { return m_starting; }

    void onClickStart();
    void onClickCreateBlock();
    void onClickClearBonusBox();
    void onClickConfirmPlatBatch();
    void onClickConfirmPlatCancel();

  protected:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const engine::CloneMap& map) override;

  private:
    engine::Routine OpenBonusBoxRoutine(std::vector<int> killed, engine::Vec3 position);
    engine::Routine StartBattleRoutine();

    static inline UIPanelReady* s_instance = nullptr;
    engine::TimerId m_repeat = 0;
    bool m_starting = false;
};
