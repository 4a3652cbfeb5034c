// The battle's bookkeeping: kills, drops, soul, experience, levels, SP, and the least of abilities and
// artifacts the battle needs.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "battle/BattleLink.h"
#include "battle/GBlock.h"
#include "battle/GEnemy.h"
#include "battle/GItemDrop.h"
#include "battle/GPlayer.h"
#include "battle/GamePlay.h"
#include "core/define/GameDefine.h"
#include "core/player/PlayerValues.h"
#include "core/tables/AbilityTable.h"
#include "core/tables/ArtifactTable.h"
#include "core/tables/BalanceFormulas.h"
#include "core/tables/DailyQuestTable.h"
#include "core/tables/EnemyTable.h"
#include "core/tables/MissionBook.h"
#include "core/tables/StaticTables.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Random.h"
#include "platform/engine/World.h"
#include "frame/OnceAnimation.h"

namespace {
constexpr int kAbilityMoreLevels = 5004;
constexpr size_t kMaxArtifacts = 3;

engine::Vec3 DropOffset() {
    auto& rnd = engine::Random::Gameplay();
    // Two separate statements, x first, so the same random sequence gives the same offset.
    const float x = rnd.Range(-0.5f, 0.5f);
    const float y = rnd.Range(-0.5f, 0.5f);
    return {x, y, 0};
}
}  // namespace

void GamePlay::KilledEnemy(GEnemy* enemy) {
    // With no live enemy left the call does nothing, so a repeated report of the last kill cannot
    // clear the wave twice.
    if (countLiveMob() <= 0 || !enemy) return;
    const engine::Vec3 at = enemy->worldPosition();
    PlayEffect(enemy->Kind() >= kBossKind ? "EffBossDie" : "EffMobDie", at);
    enemy->GetNode()->SetActive(false);
    auto it = std::find(enemies.begin(), enemies.end(), enemy);
    if (it != enemies.end()) {
        // The live count goes down only together with the removal from the list, so a second
        // report of the same enemy does not lower it again.
        enemies.erase(it);
        m_countLiveMob.SetValue(countLiveMob() - 1);
        if (!enemy->dieSound().empty())
            if (auto* d = GameDefine::Define::get()) d->PlayWave(enemy->dieSound());
    }
    m_countOfEnemiesKilled.SetValue(countOfEnemiesKilled() + 1);
    battleLog.Record(BattleEvent::Kill, enemy->Idnr(), enemy->Kind(), countLiveMob());
    if (!enemy->isRushEnemy()) {
        // Only enemies that did not come from a rush are counted here. The first number of the
        // front event is the count that starts it, so a rush's own enemies do not bring the next
        // one closer.
        m_rushKillCount.SetValue(rushKillCount() + 1);
        if (!rushEvents.empty() && rushKillCount() >= rushEvents.front()[0]) StartRoutine(RushRoutine());
    }
    killedMob.push_back(enemy->Kind());
    const bool boss = enemy->isBoss();
    DailyQuestTable::GetInstance().AddQuestProgress(boss ? 1303 : 1302, 1, false);
    MissionBook::GetInstance().AddMissionProgress(boss ? 1605 : 1604, 1, true);

    if (auto* d = GameDefine::Define::get()) d->PlayWaveForSceond("Soul_Drop", 0.2f);
    float range = BalanceFormulas::itemGainRange;
    const int g = PlayerValues::GetSoulSpeedBonus();
    // The bonus replaces the default range instead of scaling it: a bonus of 50 gives 1.2 + 0.6 =
    // 1.8.
    if (g > 0) range = 1.2f + 1.2f * static_cast<float>(g) * 0.01f;
    GClient* hero = Hero();
    // A boss leaves five soul drops of kSoulValue each, 500 in all, against 100 for any other
    // enemy.
    for (int i = 0, n = boss ? 5 : 1; i < n; ++i) {
        if (!m_mpoolOfItemDropSoul) break;
        const engine::Vec3 p = at + DropOffset();
        if (GItemDrop* drop = m_mpoolOfItemDropSoul->CreateObject(p, kSoulValue)) {
            drop->SetDestinationObject(hero, range);
            itemDrops.push_back(drop);
        }
    }
    // Artifact drops start above 20: a stage value of 20 gives none, 21 does. The two rolls below
    // are independent, so one kill can leave both a 1007 drop and an artifact.
    if (PlayerValues::selectedStage.GetAt(0) > 20 && enemy->info) {
        auto& rnd = engine::Random::Gameplay();
        // The table value is a percentage, and the strict comparison means that 0 never drops.
        if (rnd.Range(0.0f, 100.0f) < enemy->info->DropArtifact00) {
            if (engine::Node* n = CreateObjectOfPool("1007", GetNode()))
                if (auto* drop = n->GetComponent<GItemDrop>()) PlaceDrop(drop, at, range);
        }
        if (rnd.Range(0.0f, 100.0f) < enemy->info->DropArtifact01) {
            const int a = ArtifactTable::GetInstance().PickArtifactId();
            const ArtifactRow* row = a ? ArtifactTable::GetInstance().GetRow(a) : nullptr;
            if (row) {
                // The pool object is chosen by rarity, for example 1092 for a rarity of 2.
                // Artifacts of equal rarity share it, so the drop must be given the artifact's own
                // id.
                if (engine::Node* n = CreateObjectOfPool(std::to_string(1090 + row->GetRare()), GetNode()))
                    if (auto* drop = n->GetComponent<GItemDrop>()) {
                        drop->SetIdnr(a);
                        PlaceDrop(drop, at, range);
                    }
            }
        }
    }
    const int p = PlayerValues::GetKillHealChance();
    // The draw is a whole number below 100, so a chance of 5 succeeds for 0 to 4. Without a hero
    // no number is drawn.
    if (hero && engine::Random::Gameplay().Range(0, 100) < p) {
        hero->AddedHealthPointOfRate(PlayerValues::killHealRate, 0);
        PlayEffect("EffRecoveryHP", hero->worldPosition(), hero->GetNode());
    }
    // This comes last so that the final kill's log entry, counters, drops and healing are done
    // before the wave is closed.
    if (countLiveMob() == 0) WaveCleared();
}

void GamePlay::PlaceDrop(GItemDrop* drop, engine::Vec3 at, float range) {
    // A reused drop starts from here, with a fresh ground time and value, never from its last life.
    drop->GetNode()->SetPosition(at + DropOffset());
    drop->Initialize(0);
    // Read back only after the node has been moved, otherwise the drop would start from where it
    // lay before.
    drop->startPosition = drop->worldPosition();
    drop->SetDestinationObject(Hero(), range);
    itemDrops.push_back(drop);
}

void GamePlay::AddSoul(int amount) {
    // At the level cap new soul is discarded and does not reach the total either.
    if (Lv() >= GenerateMaxBattleLv()) return;
    const int b = PlayerValues::GetSoulGainBonus();
    // The bonus is a percentage and its fraction is cut off: 10 soul with a bonus of 25 becomes
    // 12.
    if (b > 0) amount += static_cast<int>(amount * b * 0.01);
    m_totalSoul.SetValue(totalSoul() + amount);
    m_pendingSoul.SetValue(pendingSoul() + amount);
}

void GamePlay::AddSP(int amount) {
    m_totalSP.SetValue(GetTotalSP() + amount);
}

void GamePlay::TakePendingSoul() {
    // While level-ups are being offered the soul stays pending, and it is taken in one go on a
    // later frame once isLevelUpPending is cleared.
    if (battleState != GameState::Battle || isLevelUpPending || pendingSoul() <= 0) return;
    if (Lv() >= GenerateMaxBattleLv()) {
        m_pendingSoul.SetValue(0);
        return;
    }
    m_exp.SetValue(exp() + pendingSoul());
    m_pendingSoul.SetValue(0);
    CheckLevelUp();
}

void GamePlay::CheckLevelUp() {
    const int m = GenerateMaxBattleLv();
    // One large gain can cover several levels. If the next two cost 100 and 150, then 300
    // experience gives both and leaves 50 towards the third.
    while (Lv() < m && exp() >= BalanceFormulas::GetExpToNextLevel(Lv())) {
        m_exp.SetValue(exp() - BalanceFormulas::GetExpToNextLevel(Lv()));
        m_Lv.SetValue(Lv() + 1);
        // Reaching the cap throws away the remaining experience, which also ends the loop.
        if (Lv() >= m) {
            m_Lv.SetValue(m);
            m_exp.SetValue(0);
        }
        battleLog.Record(BattleEvent::LevelUp, Lv());
        // Levels gained together are offered one after another by a single routine.
        ++m_levelUpsQueued;
        // The flag is raised before the routine starts, so further passes of this loop only add to
        // the queue and never start a second routine.
        if (!isLevelUpPending) {
            isLevelUpPending = true;
            StartRoutine(LevelUpRoutine());
        }
    }
}

engine::Routine GamePlay::LevelUpRoutine() {
    while (m_levelUpsQueued > 0) {
        co_await LevelUpEffects();
        BattleLink& link = BattleLink::Get();
        if (link.ShowSelectAbility())
            co_await engine::WaitUntil{[&link] { return !link.IsSelectAbilityActive(); }};
        // Counted down only after the choice is closed, so the queue includes the level being
        // offered. If the panel could not be shown, the level is passed over without waiting.
        --m_levelUpsQueued;
    }
    // Cleared only when the queue is empty; from then on TakePendingSoul accepts soul again.
    isLevelUpPending = false;
}

engine::Routine GamePlay::LevelUpEffects() {
    engine::Vec3 ui;
    if (BattleLink::Get().GetPosOfLevelUp(ui))
        PlayEffect("EffLevelUp", ConvertUIPositionTo2DPosition(ui, m_camera[2]));
    if (auto* d = GameDefine::Define::get()) d->PlayWave("LevelUp00");
    if (GClient* hero = Hero()) PlayEffect("EffLevelUpGlow", hero->GetCenter(), hero->GetNode());
    // The caller awaits this routine, so the effects get one second before the selection panel
    // opens.
    co_await engine::WaitSeconds{1};
}

GItemDrop* GamePlay::CreateSoulObject(engine::Vec3 position, int value) {
    return m_mpoolOfItemDropSoul ? m_mpoolOfItemDropSoul->CreateObject(position, value) : nullptr;
}

GItemDrop* GamePlay::CreateSPObject(engine::Vec3 position, int value) {
    return m_mpoolOfItemDropSP ? m_mpoolOfItemDropSP->CreateObject(position, value) : nullptr;
}

int GamePlay::GenerateMaxBattleLv() const {
    // The cap is worked out on each call, so taking ability 5004 during a battle raises it by 2 at
    // once. Further levels of it add nothing more here.
    return StaticTables::maxBattleLevel.GetValue() + (GetAbilityLv(kAbilityMoreLevels) > 0 ? 2 : 0);
}

int GamePlay::GetAbilityLv(int abilityId) const {
    for (const auto& [id, lv] : dicAbility)
        if (id == abilityId) return lv;
    return 0;
}

float GamePlay::AbilityParam(int abilityId) {
    try {
        return AbilityTable::GetInstance().GetFloatValue(abilityId);
    } catch (const std::out_of_range&) {
        return 0;
    }
}

void GamePlay::ApplyAbility(int abilityId) {
    // A pointer, because the row is needed after the try block that looks it up.
    const StatTableRow* row = nullptr;
    try {
        row = &AbilityTable::GetInstance().GetRow(abilityId);
    } catch (const std::out_of_range&) {
        engine::LogWarning("battle: no ability row {}", abilityId);
        return;
    }
    const int lv = GetAbilityLv(abilityId);
    // At the maximum level the choice is neither logged nor applied.
    if (lv >= row->GetMaxLevel()) return;
    battleLog.Record(BattleEvent::Choice, abilityId);
    bool found = false;
    for (auto& [id, level] : dicAbility)
        if (id == abilityId) {
            ++level;
            found = true;
        }
    if (!found) dicAbility.emplace_back(abilityId, 1);
    // The player values must be refreshed before the immediate effect, because ability 5009 reads
    // the maximum health from them. lv still holds the level before this choice, hence lv + 1
    // below.
    OnEverySecond();
    ApplyImmediateEffect(abilityId, lv + 1);
}

void GamePlay::ApplyImmediateEffect(int abilityId, int level) {
    GPlayer* hero = GPlayer::instance;
    if (!hero) return;
    auto updateBlocks = [hero] {
        for (GBlock* b : hero->allWeapons())
            if (b) b->UpdateWeaponStatus();
    };
    switch (abilityId) {
        case 5001:
            updateBlocks();
            return;
        case 5008:
            hero->CreateShield(level);
            return;
        case 5009: {
            // Current health grows by as much as the maximum: going from 100 to 120 adds 20 points
            // and does not refill the rest.
            const int before = hero->healthPointMax();
            hero->SetHealthPointMax(PlayerValues::GetMaxHealth());
            hero->AddedHealthPoint(hero->healthPointMax() - before);
            return;
        }
        case 5014:
            hero->AddedReviveCount();
            return;
        default:
            break;
    }
    // The attack-speed abilities of the eleven weapon kinds: 5101, 5105, ... 5141.
    if (abilityId >= 5101 && abilityId <= 5141 && (abilityId - 5101) % 4 == 0) updateBlocks();
}

void GamePlay::OnEverySecond() {
    // The loop runs over the table, so a held ability without a row is skipped.
    for (const StatTableRow& row : AbilityTable::GetInstance().Rows()) {
        const int lv = GetAbilityLv(row.Id);
        if (lv <= 0) continue;
        // The value is set from the level and never added to, so running this again every second
        // changes nothing: level 3 at 10 points is 30 each time.
        PlayerValues::abilityValues[row.Id].SetValue(lv * row.GetPoint());
        // Ability 5002 rounds to the nearest whole number on top of a base of 50, so a point2 of
        // 20 at level 2 gives 90.
        if (row.Id == 5002)
            PlayerValues::critDamageBase.SetValue(static_cast<int>(std::nearbyint(row.point2 * lv + 50)));
        else if (row.Id == 5011)
            PlayerValues::killHealRate = static_cast<float>(row.point2 * lv);
    }
}

void GamePlay::AddArtifact(int artifactId, int count) {
    // A kind already held is found first, so it keeps stacking even when the list is full.
    for (auto& [id, n] : totalArtifact)
        if (id == artifactId) {
            n += count;
            return;
        }
    // A fourth kind, or one without a table row, is lost.
    if (totalArtifact.size() >= kMaxArtifacts || !ArtifactTable::GetInstance().GetRow(artifactId)) return;
    totalArtifact.emplace_back(artifactId, count);
}

void GamePlay::AddArtifactPiece(int count) {
    m_totalArtifactPiece.SetValue(totalArtifactPiece() + count);
}
