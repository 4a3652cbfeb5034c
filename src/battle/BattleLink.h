#pragma once
// What the battle asks of the board and its screens (ready, in-battle, result, ability choice, pause),
// which sit above the battle library. The board layer installs its link; until then the defaults hold:
// no screens, so the controller skips them (the level-up routine finds no choice screen open).
#include "platform/engine/Math.h"

class GBlockBoard;

class BattleLink {
  public:
    virtual ~BattleLink() = default;

    // The ready screen with the board (the board phase starts).
    virtual void ShowReady(GBlockBoard* board) {}
    // Closes the ready screen and hides the board (a wave starts).
    virtual void CloseReady(GBlockBoard* board) {}
    virtual void ShowResult(bool isSuccess) {}
    virtual void ShowPause() {}
    // Opens the ability choice; false when there is no such screen.
    virtual bool ShowSelectAbility() { return false; }
    virtual bool IsSelectAbilityActive() const { return false; }
    virtual void EnableWarningTimeoutWindow(float seconds) {}
    // The in-battle screen's level-label anchor in the front UI; null when there is none.
    virtual bool GetPosOfLevelUp(engine::Vec3& uiPosition) const { return false; }

    static BattleLink& Get();
    // The caller keeps ownership; nullptr puts the defaults back.
    static void Install(BattleLink* link);
};
