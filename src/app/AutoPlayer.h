#pragma once
// The scripted player of `--autoplay`: a persistent object that plays the main road as a person would,
// by tapping the screen points of the real buttons through the engine's input (so every tap goes through
// the UI hit test and the click guards), and prints to standard output what the player sees at each step:
// the scene, the screen on top and its labels (progress, stage, gold, gems, stamina and its countdown).
//
// The script: wait for the start-up scene, sign in as a guest when the choice is offered (a stored sign-in
// repeats by itself), watch the progress bar, then in the lobby look at the front bar and the lobby tab.
// A new player follows the tutorial into its battles and through its lobby steps (a player past them
// starts the next battle), then presses every tab, the three deck tabs and the gold counter, and plays
// the shop, progression, goal and account chapters. Every wait has a time limit in game seconds; running
// into one ends the script as a failure.
#include <cstdio>
#include <string>
#include <string_view>

#include "online/ServerRequestClient.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"

namespace engine {
class Node;
class World;
}  // namespace engine

class AutoPlayer : public engine::Component {
    TZ_COMPONENT(AutoPlayer)
  public:
    // Past the back end's request time-out, so a request that hangs ends in the game's own recovery.
    static constexpr float kWaitLimitSeconds = ServerRequestClient::kTimeoutSeconds + 15;

    AutoPlayer() = default;
    AutoPlayer(const AutoPlayer& o) : Component(o), m_out(o.m_out) {}

    // Adds the player to the world as a persistent object that prints to `out`.
    static AutoPlayer* Start(engine::World& world, std::FILE* out);

    bool Done() const { return m_done; }
    bool Succeeded() const { return m_succeeded; }

  protected:
    void OnStart() override;

  private:
    engine::Routine Script();
    // Waits until `ready` holds; false (and the script fails) after kWaitLimitSeconds.
    engine::Routine WaitFor(std::function<bool()> ready, std::string what);
    // A finger down on the middle of the object's touch area, and up again a frame later, once a touch
    // there would reach the object (nothing covers it, no click guard holds); fails after kWaitLimitSeconds.
    engine::Routine Tap(engine::Node* target, std::string name);
    // A touch on the middle of the object's touch area would reach it now; `point` gets that point.
    bool TakesTap(engine::Node* node, engine::Vec2* point = nullptr);
    void Print(std::string_view line);
    void Fail(std::string_view why);
    void PrintFrontBar();
    void PrintLobbyTab();
    void PrintScreenOnTop();
    // A visit to the shop tab, its pop-ups and the package screen (AutoPlayerShop.cpp).
    engine::Routine ShopChapter();
    // The progression chapter (AutoPlayerProgression.cpp).
    engine::Routine PlayProgression();
    // The consent question of a fresh start; the options, mailbox and language (AutoPlayerAccount.cpp).
    engine::Routine AccountConsentChapter();
    engine::Routine AccountChapter();
    // Attendance, a stage reward, a quest or mission, a potential (AutoPlayerGoals.cpp).
    engine::Routine PlayGoals();
    // A stage through the board and the battle screens, back to the lobby (AutoPlayerBattle.cpp);
    // `giveUp`: an extra battle paid with a video's stamina and given up from the pause screen.
    engine::Routine BattleChapter(bool giveUp = false);
    // The stamina screen the start button opened for a stage costing `cost`: a refill for gems where the
    // gems pay for one, else it is closed, the time until the next battle printed and m_staminaShort set.
    engine::Routine RefillStaminaForBattle(int cost);
    // Presses what the tutorial overlay asks for until one step ends, or nothing is asked for
    // `settleSeconds` (AutoPlayerTutorial.cpp).
    engine::Routine FollowTutorial(float settleSeconds);
    // The tutorial's steps one after another, with the battles they start.
    engine::Routine TutorialChapter();
    static constexpr float kTutorialSettleSeconds = 3;

    std::FILE* m_out = nullptr;
    bool m_done = false;
    bool m_succeeded = false;
    bool m_failed = false;
    // The tutorial's last press started a battle; the battles the tutorial led into.
    bool m_tutorialStartedBattle = false;
    int m_tutorialBattles = 0;
    int m_shopVisits = 0;
    // The last battle chapter found too little stamina and played no battle.
    bool m_staminaShort = false;
};
