/*
 * Turns a finished battle into rewards, stage progress and a result screen, all within one call of
 * Show. The share of the stage's mobs that were killed scales the stones and gold, while artifact
 * pieces and artifacts come straight from the totals kept by GamePlay. Rewards are written to
 * PlayerCounters before their fields are saved, and Place puts the matching cell into the next
 * slot. Show resets m_slot and m_placed first, so both describe the latest battle.
 * ExitDelayRoutine then holds back the exit button for a while.
 */
#include "board/UIPanelResult.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "battle/GamePlay.h"
#include "core/player/PlayerCounters.h"
#include "core/player/PlayerValues.h"
#include "core/save/SaveDataManager.h"
#include "core/tables/ArtifactTable.h"
#include "core/tables/BalanceFormulas.h"
#include "core/tables/MissionBook.h"
#include "core/tables/StageTable.h"
#include "core/tables/StaticTables.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/LocalText.h"
#include "platform/widgets/Sprite.h"
#include "frame/GameLobby.h"
#include "frame/AutoFade.h"

// Show clones artifact cells from a template; without this remap a clone would write its icon and
// count into the template's widgets.
void UIPanelResultContent::OnCloned(const engine::CloneMap& map) {
    RemapComponent(map, m_portrait);
    RemapComponent(map, m_strCount);
}

void UIPanelResultContent::Initialize(int itemId, int64_t count) {
    if (m_portrait) m_portrait->spriteName = std::to_string(itemId);
    if (m_strCount) m_strCount->SetText(fmt::format("x{}", count));
}

// m_slot and m_placed are not copied, so a copy starts with no placed cells. The copied pointers
// still lead to the source's widgets until OnCloned remaps them.
UIPanelResult::UIPanelResult(const UIPanelResult& o)
    : UIPanelBasic(o),
      m_strBattleDiff(o.m_strBattleDiff),
      m_progressWave(o.m_progressWave),
      m_strKillCount(o.m_strKillCount),
      m_position(o.m_position),
      m_strTitle(o.m_strTitle),
      m_obRewards(o.m_obRewards) {}

void UIPanelResult::OnCloned(const engine::CloneMap& map) {
    UIPanelBasic::OnCloned(map);
    for (widgets::Label** l : {&m_strBattleDiff, &m_progressWave, &m_strKillCount, &m_strTitle})
        RemapComponent(map, *l);
    for (engine::Node*& n : m_position) map.RemapInPlace(n);
    for (UIPanelResultContent*& c : m_obRewards) RemapComponent(map, c);
}

// Slots fill in call order, so an unpaid reward leaves no gap: with no stones and no gold, the
// pieces land in m_position[0]. A cell beyond the last position keeps its present parent but is
// still shown and listed.
void UIPanelResult::Place(UIPanelResultContent* cell, int itemId, int64_t count) {
    if (!cell) return;
    engine::Node* n = cell->GetNode();
    if (m_slot < m_position.size() && m_position[m_slot]) n->SetParent(m_position[m_slot], false);
    ++m_slot;
    // Reset after the parent change, because local scale and position are relative to the new
    // parent.
    n->SetLocalScale({1, 1, 1});
    n->SetLocalPosition({0, 0, 0});
    cell->Initialize(itemId, count);
    n->SetActive(true);
    m_placed.push_back(cell);
}

void UIPanelResult::Show(bool victory) {
    for (UIPanelResultContent* c : m_obRewards)
        if (c) c->GetNode()->SetActive(false);
    m_slot = 0;
    m_placed.clear();
    GamePlay* play = GamePlay::get();
    SaveDataManager& save = SaveDataManager::GetInstance();
    const int stage = PlayerValues::selectedStage.GetAt(0);
    // Without a stage row the screen still works with one wave and no mobs: stones and gold come
    // to zero, but pieces and artifacts are still paid.
    StageRow* row = nullptr;
    try {
        row = &StageTable::GetInstance().GetStageRow(stage);
    } catch (const std::exception&) {
        row = nullptr;
    }
    const int waveCount = row ? row->wave : 1;
    const int wave = play ? play->wave() : 1;
    const int kills = play ? play->countOfEnemiesKilled() : 0;
    const int total = row ? row->GetTotalMobCount() : 0;
    // Shows one less than the current wave: wave 7 of 10 gives 6, and wave 1 still gives 1. The
    // inner max keeps the upper bound from falling below the lower one, which std::clamp requires.
    const int wavesShown = std::clamp(wave - 1, 1, std::max(1, waveCount));
    // A stage without enemies pays nothing rather than dividing by zero.
    const float share = total > 0 ? static_cast<float>(kills) / static_cast<float>(total) : 0;

    // With 30 of 40 mobs killed and 50 stones for the stage, 37.5 rounds to 38. A bonus of 10
    // percent then adds 38 * 10 / 100 = 3 in integer arithmetic, giving 41.
    int stones = static_cast<int>(std::nearbyint(share * static_cast<float>(row ? row->GetStone() : 0)));
    if (const int p = PlayerValues::GetStoneRewardBonus(); p > 0) stones += stones * p / 100;
    if (stones > 0) {
        PlayerCounters::SetSummonStones(PlayerValues::AddStonesClamped(stones));
        save.SaveField("A2");
        Place(m_obRewards[0], 1003, stones);
    }
    // Worked out again in double, since a float cannot hold every whole number above 16,777,216
    // and large gold amounts would lose units.
    const double goldShare = total > 0 ? static_cast<double>(kills) / static_cast<double>(total) : 0;
    const auto gold =
        static_cast<int64_t>(std::nearbyint(goldShare * static_cast<double>(row ? row->GetGold() : 0)));
    if (gold > 0) {
        PlayerCounters::SetGold(PlayerValues::AddClamped(PlayerValues::ApplyGoldBonus(gold)));
        save.SaveField("A0");
        Place(m_obRewards[1], 1001, gold);
    }
    const int pieces = play ? play->totalArtifactPiece() : 0;
    if (pieces > 0) {
        PlayerCounters::SetArtifactPieces(PlayerValues::AddArtifactPiecesClamped(pieces));
        save.SaveField("A4");
        Place(m_obRewards[2], 1007, pieces);
    }
    if (play && !play->totalArtifact.empty()) {
        int essence = 0;
        for (const auto& [id, count] : play->totalArtifact) {
            const ArtifactRow* art = ArtifactTable::GetInstance().GetRow(id);
            if (!art) continue;
            // The index picks both the treatment and the cell template: 3 for a maxed artifact,
            // whose copies turn into essence, and 4 for one that can still grow, whose copies are
            // added to its own counter.
            const int which = art->IsMaxLevel() ? 3 : 4;
            if (which == 3)
                essence += count * BalanceFormulas::GetArtifactEssenceValue(art->GetRare());
            else
                PlayerCounters::artifactCopies.SetAt(
                    art->index, PlayerCounters::artifactCopies.GetAt(art->index) + count);
            // The reward is already counted at this point, so a missing template costs only the
            // cell.
            UIPanelResultContent* templ = m_obRewards[static_cast<size_t>(which)];
            if (!templ) continue;
            // Several ids can share one template, so each gets its own clone and the template
            // itself stays hidden.
            engine::Node* copy = GetWorld().Clone(*templ->GetNode(), templ->GetNode()->Parent());
            if (auto* cell = copy ? copy->GetComponent<UIPanelResultContent>() : nullptr) {
                copy->SetActive(true);
                Place(cell, id, count);
            }
        }
        save.SaveField("G0");
        // Essence is summed over the loop and credited once: 2 copies worth 5 and 1 copy worth 20
        // add 30 in a single step.
        if (essence > 0) {
            PlayerCounters::SetArtifactEssence(PlayerValues::AddArtifactEssenceClamped(essence));
            save.SaveField("A5");
        }
    }
    if (m_strTitle)
        m_strTitle->SetText(victory ? widgets::LocalText::GetText("Text033") + "!"
                                    : widgets::LocalText::GetText("OffBattle"));
    PlaySound(victory ? "Wave_Clear" : "Wave_Fail");
    if (m_strBattleDiff) m_strBattleDiff->SetText(widgets::LocalText::Format("Text022", stage));
    if (m_progressWave) m_progressWave->SetText(widgets::LocalText::Format("Text023", wavesShown, waveCount));
    if (m_strKillCount) m_strKillCount->SetText(widgets::LocalText::Format("Text024", kills));

    const int unlocked = PlayerCounters::GetStageProgress();
    // Only ever raises the best wave; an equal or lower result changes and saves nothing.
    auto recordBest = [&](int w) {
        if (PlayerCounters::GetFrontierWave() < w) {
            PlayerCounters::frontierWave.SetValue(w);
            save.SaveField("D5");
            PlayerValues::selectedStage.SetAt(1, w);
        }
    };
    if (victory) {
        MissionBook::GetInstance().AddMissionProgress(1601, 1, true);
        // Progress moves only when the battle was on the furthest unlocked stage, so winning an
        // older stage again leaves it alone. On the last stage there is nothing to unlock, and the
        // best wave is recorded instead.
        if (stage == unlocked) {
            if (unlocked < StaticTables::LastStage.GetValue()) {
                PlayerCounters::SetStageProgress(unlocked + 1);
                PlayerCounters::frontierWave.SetValue(1);
                save.SaveFields({"D4", "D5"});
                PlayerValues::selectedStage.SetAt(0, 0);
                PlayerValues::selectedStage.SetAt(1, 0);
                if (unlocked + 1 == 8) GameLobby::openReviewWindow = true;
                // The first stage that meets this is 30, then 40 and so on; 10 and 20 do not.
                if (stage > 20 && stage % 10 == 0) PlayerValues::saveToServerRequested = true;
            } else {
                recordBest(std::clamp(wave, 1, std::max(1, waveCount)));
            }
        }
    } else if (stage == unlocked) {
        // The wave that was lost does not count: falling in wave 7 of 10 records 6, and falling in
        // wave 1 records 1.
        recordBest(std::clamp(wave - 1, 1, std::max(1, waveCount)));
    }
    save.SaveField("F2");
    // Shown first: a routine cannot start on a hidden screen.
    UIPanelBasic::Show();
    StartRoutine(ExitDelayRoutine());
}

engine::Routine UIPanelResult::ExitDelayRoutine() {
    if (m_btnExit) m_btnExit->SetActive(false);
    // Real time, so the wait does not depend on the game's time scale.
    co_await engine::WaitRealSeconds{2};
    if (m_btnExit) m_btnExit->SetActive(true);
}

void UIPanelResult::onClickExit(engine::Node*) {
    PlaySound("Button00");
    if (GameBasic* scene = GameBasic::Instance()) scene->SetGamePause(false, 1);
    AutoFade::LoadLevel("GameLobby", 0.1f, 0.1f, engine::Color{0, 0, 0, 1}, false);
}
