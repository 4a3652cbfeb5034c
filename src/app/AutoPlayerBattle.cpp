// The scripted player's battle chapter: the lobby's start button, then a stage played through the real
// battle screens: blocks bought and dragged onto the board (twins merged, cell pieces confirmed), each
// wave started with the screen's labels printed, the hero steered in a circle with the touch pad,
// abilities picked at each level-up, one look at the pause screen (its list, the music turned down,
// power saving tried and turned back); at the result its rewards and one line with the outcome and the
// battle's hash, then back to the lobby. The extra battle at the end of the road is paid with a video's
// stamina, tries double speed on and off around a pause, and is given up from the pause screen.
#include <fmt/format.h>

#include <cmath>
#include <vector>

#include "app/AutoPlayer.h"
#include "app/AutoPlayerLook.h"
#include "battle/GBlock.h"
#include "battle/GamePlay.h"
#include "board/GBlockBoard.h"
#include "board/UIPanelGame.h"
#include "board/UIPanelPause.h"
#include "board/UIPanelReady.h"
#include "board/UIPanelResult.h"
#include "board/UIPanelSelectAbility.h"
#include "board/UISlotAbility.h"
#include "core/define/GameDefine.h"
#include "core/player/PlayerCounters.h"
#include "core/tables/StageTable.h"
#include "core/tables/StaticTables.h"
#include "frame/AutoFade.h"
#include "frame/GameLobby.h"
#include "frame/SwitchButton.h"
#include "frame/UIPanelMainFore.h"
#include "frame/UIPanelMainLobby.h"
#include "frame/UIPanelMessagebox.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Input.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/ProgressBar.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/Widget.h"
#include "progression/UIPanelStamina.h"
#include "progression/UIPanelTutorial.h"

namespace {

constexpr float kPi = 3.14159265f;
// Where the finger rests on the pad and how far it leans; one circle every four seconds.
constexpr engine::Vec2 kPadCentre{540, 600};
constexpr float kPadLean = 60;
constexpr float kCircleSeconds = 4;
// Paid batches bought in one board phase at most.
constexpr int kBatchesPerPhase = 3;
// Abilities the player prefers, best first; otherwise the first offered.
constexpr int kPreferred[] = {5000, 5001, 5009, 5002, 5010, 5008};

bool Shown(const engine::Node* n) {
    return n && n->ActiveInHierarchy();
}

std::string LabelText(const widgets::Label* l) {
    return l ? l->VisibleText() : std::string("-");
}

engine::Vec2 ScreenOf(engine::Vec3 world) {
    GamePlay* play = GamePlay::get();
    return play && play->m_camera2d ? play->m_camera2d->WorldToScreenPoint(world).xy() : engine::Vec2{};
}

// A finger pressed on the screen point `from`, moved to `to` over four frames and lifted there.
engine::Routine Drag(engine::Input& input, engine::Vec2 from, engine::Vec2 to) {
    input.QueueTouch(0, from, engine::TouchPhase::Began);
    co_await engine::NextFrame{};
    for (int i = 1; i <= 4; ++i) {
        input.QueueTouch(0, from + (to - from) * (static_cast<float>(i) / 4), engine::TouchPhase::Moved);
        co_await engine::NextFrame{};
    }
    input.QueueTouch(0, to, engine::TouchPhase::Ended);
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
}

// The screen point of `value` on a volume slider's bar (filled left to right), or none.
engine::Vec2 SliderPoint(const widgets::Slider& slider, float value) {
    const engine::Node& n = *slider.GetNode();
    const auto* bar = n.GetComponent<widgets::Widget>();
    engine::Camera* camera = widgets::FindUiCamera(n);
    if (!bar || !camera) return {};
    const engine::Rect r = bar->LocalRect();
    return camera->WorldToScreenPoint(n.TransformPoint({r.x + r.width * value, r.y + r.height / 2, 0})).xy();
}

// The signature slots shown: each ability with its cooldown text ("-" for a weapon not on the board).
std::string SlotsText(const UIPanelGame& game) {
    std::string text;
    for (const UISlotAbility* slot : game.m_signatureAbilities) {
        if (!slot || !Shown(slot->GetNode())) continue;
        const std::string time = LabelText(slot->m_strCooltime);
        text += fmt::format("{}{} {}", text.empty() ? "" : " | ", slot->abilityId, time.empty() ? "-" : time);
    }
    return text.empty() ? "none" : text;
}

// What the pause screen shows: the abilities taken with their levels, the volumes, the power-saving tick.
std::string PauseText(const UIPanelPause& pause) {
    std::string abilities;
    for (const UISlotAbility* cell : pause.activeCells)
        abilities +=
            fmt::format("{}{} {}", abilities.empty() ? "" : ", ", cell->abilityId, LabelText(cell->m_strLv));
    auto volume = [](const widgets::Slider* s) { return s ? static_cast<int>(s->Value() * 10 + 0.5f) : -1; };
    return fmt::format("abilities {} | music {} | sounds {} | power saving {}",
                       abilities.empty() ? "none" : abilities, volume(pause.m_sliderBGM),
                       volume(pause.m_sliderSFX), Shown(pause.m_obPowerSaveChecker) ? "on" : "off");
}

// Where a waiting item goes: onto a placed twin (a merge), onto a free open cell, or for a cell piece
// onto closed cells it fits; false when it has nowhere to go.
bool TargetFor(const GBlockBoard& board, const GBlock& item, engine::Vec3& to) {
    if (item.cltType() == ObjectKind::Block) {
        for (const GBlock* b : board.battleWeapons)
            if (GBlockBoard::CanMerge(*b, item)) {
                to = b->GetNode()->Position();
                return true;
            }
        std::vector<int> taken;
        for (const GBlock* b : board.battleWeapons) taken.push_back(board.CellOf(b));
        for (int y = 0; y < GBlockBoard::kRows; ++y)
            for (int x = 0; x < GBlockBoard::kColumns; ++x) {
                const int cell = x + GBlockBoard::kColumns * y;
                if (board.GetPlatState(x, y) != 1 ||
                    std::find(taken.begin(), taken.end(), cell) != taken.end())
                    continue;
                if (!board.CanPlaceBlock(item.weaponType())) return false;
                to = board.CellCollider(x, y)->GetNode()->Position();
                return true;
            }
        return false;
    }
    for (int y = 0; y < GBlockBoard::kRows; ++y)
        for (int x = 0; x < GBlockBoard::kColumns; ++x) {
            bool fits = true;
            for (const auto& [dx, dy] : item.tiles())
                if (board.GetPlatState(x + dx, y + dy) != 0) fits = false;
            if (fits && board.CellCollider(x, y)) {
                to = board.CellCollider(x, y)->GetNode()->Position();
                return true;
            }
        }
    return false;
}

// The tutorial overlay points at a control and dims the rest.
bool TutorialPointing() {
    const UIPanelTutorial* overlay = UIPanelTutorial::Instance();
    return overlay && Shown(overlay->GetCopy());
}

bool BoardPhaseShown() {
    return UIPanelReady::get() && Shown(UIPanelReady::get()->GetNode()) && !AutoFade::Fading();
}

bool StaminaScreenShown() {
    const auto* stamina = autoplay::Screen<UIPanelStamina>();
    return stamina && Shown(stamina->GetNode());
}

// Seconds until the stamina regenerates to `needed`, one point per regeneration interval.
int SecondsUntilStamina(int needed) {
    const int missing = needed - PlayerCounters::GetStamina();
    if (missing <= 0) return 0;
    const int interval = StaticTables::StaminaRegenSeconds.GetValue();
    const int64_t since = PlayerCounters::staminaRegenStart;
    const int intoInterval = since ? GameDefine::Define::GetDeltaTimeOfCurrentTime(since) : 0;
    return std::max(0, interval - intoInterval) + (missing - 1) * interval;
}

int ChooseAbility(const std::vector<int>& offered) {
    for (int want : kPreferred)
        for (size_t i = 0; i < offered.size(); ++i)
            if (offered[i] == want) return static_cast<int>(i);
    return 0;
}

}  // namespace

engine::Routine AutoPlayer::BattleChapter(bool giveUp) {
    UIPanelMainLobby* lobby =
        GameBasic::Instance()
            ? dynamic_cast<UIPanelMainLobby*>(GameBasic::Instance()->FindPanel("PanelMainLobby"))
            : nullptr;
    if (giveUp) {
        // The extra battle spends only stamina beyond the next start's battle: a rewarded video tops it
        // up when one plays (offline none does), and too little stamina leaves the battle out.
        UIPanelMainFore* fore = UIPanelMainFore::get();
        co_await Tap(fore ? fore->m_btnStamina : nullptr, "stamina counter");
        if (m_failed) co_return;
        auto* stamina = dynamic_cast<UIPanelStamina*>(GameBasic::Instance()->FindPanel("PanelStamina"));
        const int before = PlayerCounters::GetStamina();
        if (stamina && GameDefine::Define::isButtonEnable(stamina->m_btnBuyOfVideo)) {
            co_await Tap(stamina->m_btnBuyOfVideo, "video refill");
            if (m_failed) co_return;
            // A refused video leaves a notice over the stamina screen.
            auto notice = [] {
                GameBasic* scene = GameBasic::Instance();
                auto* box =
                    scene ? dynamic_cast<UIPanelMessagebox*>(scene->FindPanel("PanelMessagebox")) : nullptr;
                return box && Shown(box->GetNode()) ? box : nullptr;
            };
            co_await WaitFor(
                [stamina, notice] {
                    return !GameDefine::Define::isVideoRunning && (!Shown(stamina->GetNode()) || notice());
                },
                "the video's outcome");
            if (m_failed) co_return;
            if (UIPanelMessagebox* box = notice()) {
                Print("video refill: " + LabelText(box->m_strContent));
                co_await Tap(box->m_btnExit, "close notice");
                if (m_failed) co_return;
            }
        }
        if (stamina && Shown(stamina->GetNode())) {
            co_await Tap(stamina->m_btnExit, "close stamina");
            if (m_failed) co_return;
        }
        const int cost = lobby ? lobby->GetStaminaCost() : 0;
        const bool affordable = lobby && PlayerCounters::GetStamina() >= 2 * cost;
        Print(fmt::format("extra battle: stamina {} -> {}, costs {}, {}", before,
                          PlayerCounters::GetStamina(), cost,
                          affordable ? "played to give up" : "left out to keep the next start's stamina"));
        if (!affordable) co_return;
    }
    // The tutorial's press on the start button has started its battles already.
    m_staminaShort = false;
    if (giveUp || !m_tutorialStartedBattle) {
        co_await Tap(lobby ? lobby->m_btnStartBattle : nullptr, "start battle");
        if (m_failed) co_return;
    }
    // A stage that costs more stamina than the player has opens the stamina screen instead: a refill for
    // gems and a second press, or the run goes on without the battle.
    co_await WaitFor([] { return BoardPhaseShown() || StaminaScreenShown(); }, "the board phase");
    if (m_failed) co_return;
    if (!BoardPhaseShown()) {
        co_await RefillStaminaForBattle(lobby ? lobby->GetStaminaCost() : 0);
        if (m_failed || m_staminaShort) co_return;
        co_await Tap(lobby ? lobby->m_btnStartBattle : nullptr, "start battle");
        if (m_failed) co_return;
        co_await WaitFor(&BoardPhaseShown, "the board phase");
        if (m_failed) co_return;
    }
    engine::Input& input = GetWorld().GetInput();
    bool pauseSeen = false;
    int lastWave = 0;
    // A stage still running after fifteen minutes of play ends the chapter as stuck.
    const double giveUpAt = GetWorld().GetTime().realtimeSinceStartup + 900;
    while (GetWorld().GetTime().realtimeSinceStartup < giveUpAt) {
        GamePlay* play = GamePlay::get();
        if (!play) {
            Fail("the battle scene went away");
            co_return;
        }
        if (play->GetCurrentGameState() == GameState::Result) break;
        UIPanelReady* ready = UIPanelReady::get();
        if (play->GetCurrentGameState() == GameState::Ready && ready && Shown(ready->GetNode()) &&
            !ready->isStarting()) {
            GBlockBoard* board = ready->board;
            // The tutorial's ready step: its create button and popups first.
            co_await FollowTutorial(UIPanelTutorial::StoredProgress() ==
                                            static_cast<int>(TutorialStep::BattleStart)
                                        ? kTutorialSettleSeconds
                                        : 0);
            if (m_failed) co_return;
            if (Shown(ready->m_btnClearBonusBox)) {
                co_await Tap(ready->m_btnClearBonusBox, "bonus box");
                co_await WaitFor(
                    [ready, board] { return !ready->isOpeningBonusBox && !board->isCreatingBlock; },
                    "the bonus batch");
                if (m_failed) co_return;
                Print(fmt::format("bonus box: SP {}", play->GetTotalSP()));
            }
            for (int batch = 0; batch <= kBatchesPerPhase; ++batch) {
                // Place what waits; a piece asks to confirm its cells.
                for (int guard = 0; guard < 8 && !board->waitingBlocks().empty(); ++guard) {
                    std::vector<GBlock*> waiting = board->waitingBlocks();
                    bool moved = false;
                    for (GBlock* item : waiting) {
                        engine::Vec3 to;
                        if (!TargetFor(*board, *item, to)) continue;
                        const int before = board->GetBattleBlocksCount();
                        const bool piece = item->cltType() == ObjectKind::Plat;
                        co_await Drag(input, ScreenOf(item->GetNode()->Position()), ScreenOf(to));
                        if (piece && ready->isActivityConfirmPlatMode()) {
                            co_await Tap(ready->m_btnConfirmPlatBatch, "confirm opened cells");
                            if (m_failed) co_return;
                        }
                        moved = moved || piece || board->GetBattleBlocksCount() != before ||
                                std::find(board->waitingBlocks().begin(), board->waitingBlocks().end(),
                                          item) == board->waitingBlocks().end();
                        break;
                    }
                    if (!moved) break;
                }
                if (batch == kBatchesPerPhase ||
                    !GameDefine::Define::isButtonEnable(ready->m_btnCreateBlock) || TutorialPointing())
                    break;
                co_await Tap(ready->m_btnCreateBlock,
                             fmt::format("create blocks for {} SP", LabelText(ready->m_strCostOfSP)));
                if (m_failed) co_return;
                co_await WaitFor([board] { return !board->isCreatingBlock; }, "a creation batch");
                if (m_failed) co_return;
            }
            // A frame for the screen to answer the last drop (the tutorial points at the start then), as
            // a player's next tap comes frames later.
            co_await engine::NextFrame{};
            if (m_failed) co_return;
            ready->UpdateWindow();
            Print(fmt::format("board: {} blocks placed, {} waiting, SP {}, power {}",
                              board->GetBattleBlocksCount(), board->waitingBlocks().size(),
                              play->GetTotalSP(), LabelText(ready->m_strBattlePower)));
            if (TutorialPointing())
                co_await FollowTutorial(0);
            else
                co_await Tap(ready->m_btnStart, "start wave");
            if (m_failed) co_return;
            co_await WaitFor([] { return !GamePlay::get() || GamePlay::get()->IsInBattleMode(); },
                             "the wave");
            if (m_failed) co_return;
            continue;
        }
        if (play->IsInBattleMode()) {
            UIPanelGame* game = UIPanelGame::get();
            auto printWave = [&] {
                GamePlay* p = GamePlay::get();
                if (!game || !p || p->wave() == lastWave || p->countLiveMob() >= p->countMaxMob) return;
                game->UpdateWindow();
                lastWave = p->wave();
                const int exp = game->m_progressOfExp
                                    ? static_cast<int>(game->m_progressOfExp->FillAmount() * 100 + 0.5f)
                                    : -1;
                Print(fmt::format("in battle: {} | {} killed | time {}:{} | {} exp {}% | SP {}",
                                  LabelText(game->m_strWave), LabelText(game->m_strProgressWave),
                                  LabelText(game->m_strRemainTime01), LabelText(game->m_strRemainTime02),
                                  LabelText(game->m_strLv), exp, LabelText(game->m_strSP)));
                Print("ability slots: " + SlotsText(*game));
            };
            printWave();
            // A look at the pause screen once, after the wave's labels: the music turned down, power
            // saving tried and turned back, then on with the fight. The extra battle turns double speed
            // on before the pause and off again before a second one (the switch is a stored setting),
            // and gives up from there.
            if (!pauseSeen && game && play->countMaxMob > 0 && lastWave > 0 && Shown(game->m_btnPause)) {
                pauseSeen = true;
                for (int round = 0; round < (giveUp ? 2 : 1); ++round) {
                    if (giveUp) {
                        co_await Tap(game->m_btnGameSpeed ? game->m_btnGameSpeed->GetNode() : nullptr,
                                     "double speed");
                        if (m_failed) co_return;
                        Print(fmt::format("double speed: {}, time scale {:.1f}",
                                          game->m_btnGameSpeed->GetValue() ? "on" : "off",
                                          GetWorld().GetTime().timeScale));
                    }
                    co_await Tap(game->m_btnPause, "pause");
                    if (m_failed) co_return;
                    auto* pause = dynamic_cast<UIPanelPause*>(play->FindPanel("PanelPause"));
                    if (!pause) {
                        Fail("no pause screen");
                        co_return;
                    }
                    Print(fmt::format("pause: time scale {:.1f} | {}", GetWorld().GetTime().timeScale,
                                      PauseText(*pause)));
                    if (!giveUp) {
                        // The music turned down and back, so the stored volume stays what it was (a
                        // little past its tenth: the stored volume drops the fraction).
                        if (widgets::Slider* music = pause->m_sliderBGM) {
                            const float was = music->Value();
                            co_await Drag(input, SliderPoint(*music, was), SliderPoint(*music, was - 0.2f));
                            Print("pause: " + PauseText(*pause));
                            co_await Drag(input, SliderPoint(*music, was - 0.2f),
                                          SliderPoint(*music, was + 0.02f));
                        }
                        for (int press = 0; press < 2; ++press) {
                            co_await Tap(pause->m_btnPowerSave, "power saving");
                            if (m_failed) co_return;
                            Print("pause: " + PauseText(*pause));
                        }
                    }
                    const bool last = giveUp && round == 1;
                    co_await Tap(last ? pause->m_btnHome : pause->m_btnResume, last ? "give up" : "resume");
                    if (m_failed) co_return;
                }
                if (giveUp) {
                    co_await WaitFor(
                        [] {
                            return !GamePlay::get() ||
                                   GamePlay::get()->GetCurrentGameState() == GameState::Result;
                        },
                        "the result of giving up");
                    if (m_failed) co_return;
                    break;
                }
            }
            // Steer: one press, then the finger circles on the pad until something else needs it.
            input.QueueTouch(0, kPadCentre, engine::TouchPhase::Began);
            co_await engine::NextFrame{};
            float angle = 0;
            for (;;) {
                GamePlay* p = GamePlay::get();
                auto* choice =
                    p ? dynamic_cast<UIPanelSelectAbility*>(p->FindPanel("PanelSelectAbility")) : nullptr;
                if (!p || !p->IsInBattleMode() || Shown(choice ? choice->GetNode() : nullptr)) break;
                printWave();
                angle += 2 * kPi * GetWorld().GetTime().deltaTime / kCircleSeconds;
                input.QueueTouch(0, kPadCentre + engine::Vec2{std::cos(angle), std::sin(angle)} * kPadLean,
                                 engine::TouchPhase::Moved);
                co_await engine::NextFrame{};
            }
            input.QueueTouch(0, kPadCentre, engine::TouchPhase::Ended);
            co_await engine::NextFrame{};
            play = GamePlay::get();
            auto* choice =
                play ? dynamic_cast<UIPanelSelectAbility*>(play->FindPanel("PanelSelectAbility")) : nullptr;
            if (choice && Shown(choice->GetNode()) && !choice->offered().empty()) {
                const int i = ChooseAbility(choice->offered());
                std::string offers;
                for (size_t k = 0; k < choice->offered().size(); ++k)
                    offers += (k ? " | " : "") + LabelText(choice->m_content[k]->m_strAbilityName);
                Print(fmt::format("level up to {}: offered {}, taking {}", play->Lv(), offers,
                                  LabelText(choice->m_content[static_cast<size_t>(i)]->m_strAbilityName)));
                co_await Tap(choice->m_content[static_cast<size_t>(i)]->GetNode(), "ability");
                if (m_failed) co_return;
                if (UIPanelGame* game = UIPanelGame::get(); game && Shown(game->m_obNoticeObtainAbility))
                    Print(fmt::format("ability notice: {} | {}", LabelText(game->m_strObtainAbilityName),
                                      LabelText(game->m_strObtainAbilityDesc)));
            }
            continue;
        }
        co_await engine::NextFrame{};
    }
    GamePlay* play = GamePlay::get();
    if (!play || play->GetCurrentGameState() != GameState::Result) {
        Fail("the battle did not end");
        co_return;
    }
    auto* result = dynamic_cast<UIPanelResult*>(play->FindPanel("PanelResult"));
    co_await WaitFor([result] { return result && Shown(result->GetButtonExit()); },
                     "the result's exit button");
    if (m_failed) co_return;
    const int total = play->stageData ? play->stageData->wave : 0;
    const int mobs = play->stageData ? play->stageData->GetTotalMobCount() : 0;
    const int waves = std::clamp(play->wave() - 1, 0, total);
    const uint32_t frames = play->battleLog.LastFrame();
    Print(fmt::format("result screen: {} | {} | {} | {}", LabelText(result->m_strTitle),
                      LabelText(result->m_strBattleDiff), LabelText(result->m_progressWave),
                      LabelText(result->m_strKillCount)));
    std::string rewards;
    for (const UIPanelResultContent* cell : result->placedCells())
        rewards +=
            fmt::format("{}{} {}", rewards.empty() ? "" : " | ",
                        cell->m_portrait ? cell->m_portrait->spriteName : "-", LabelText(cell->m_strCount));
    Print("result rewards: " + (rewards.empty() ? std::string("none") : rewards));
    if (m_out) {
        std::fprintf(m_out, "battle result: %s stage %d waves %d/%d kills %d/%d frames %u hash %016llx\n",
                     play->isSuccessResult ? "victory" : "defeat",
                     PlayerValues::selectedStage.GetAt(0) > 0 ? PlayerValues::selectedStage.GetAt(0)
                                                              : (play->stageData ? play->stageData->Id : 0),
                     waves, total, play->countOfEnemiesKilled(), mobs, frames,
                     static_cast<unsigned long long>(play->battleLog.Hash()));
        std::fflush(m_out);
    }
    co_await Tap(result->GetButtonExit(), "result exit");
    if (m_failed) co_return;
    co_await WaitFor(
        [] {
            return GameLobby::get() && UIPanelMainFore::get() && Shown(UIPanelMainFore::get()->GetNode()) &&
                   !AutoFade::Fading();
        },
        "the lobby after the battle");
    if (m_failed) co_return;
    PrintScreenOnTop();
    PrintFrontBar();
    PrintLobbyTab();
}

engine::Routine AutoPlayer::RefillStaminaForBattle(int cost) {
    auto* stamina = autoplay::Screen<UIPanelStamina>();
    co_await WaitFor([stamina] { return !LabelText(stamina->m_strRefreshTime).empty(); },
                     "the stamina screen's reset countdown");
    if (m_failed) co_return;
    Print(fmt::format("stamina short: {} of the stage's {} | {}", PlayerCounters::GetStamina(), cost,
                      autoplay::StaminaLine()));
    if (GameDefine::Define::isButtonEnable(stamina->m_btnBuyOfGem)) {
        const int before = PlayerCounters::GetStamina(), gems = PlayerCounters::GetGems();
        co_await Tap(stamina->m_btnBuyOfGem, "stamina for gems");
        if (m_failed) co_return;
        co_await WaitFor([stamina] { return !Shown(stamina->GetNode()); }, "the gem refill");
        if (m_failed) co_return;
        Print(fmt::format("stamina refilled for gems: {} -> {}, gems {} -> {}", before,
                          PlayerCounters::GetStamina(), gems, PlayerCounters::GetGems()));
        if (PlayerCounters::GetStamina() >= cost) co_return;
    }
    if (Shown(stamina->GetNode())) {
        co_await Tap(stamina->m_btnExit, "close stamina");
        if (m_failed) co_return;
    }
    const int wait = SecondsUntilStamina(cost);
    Print(fmt::format("battle left out: the next battle can start in {}:{:02}:{:02}", wait / 3600,
                      wait / 60 % 60, wait % 60));
    m_staminaShort = true;
}
