#pragma once
// The controller of the battle scene "GamePlay": the board phase (Ready) and the fighting phase (Battle, one
// wave) in turn, the spawning of each wave's enemies, the wave timer, and the end of the stage (Result).
// It also keeps the battle's bookkeeping (kills, drops, soul, experience, level, SP), its geometry (game
// area, target search, camera follow, spawn points) and its event log. Every battle object reaches it
// through get().
//
// Frame order (OnFrame), written once here:
//   1. gate     nothing unless the app is ready and not paused
//   2. field    UpdateCameraFollow, ClampPlayerToArea, TakePendingSoul
//   3. battle   nothing more unless in Battle with time left; dt = the smoothed frame time
//   4. spawns   UpdateSpawnTimer(dt)
//   5. timer    the wave timer runs while an enemy is on the field (6 s warning once, time-out defeat)
//   6. appear   at most one queued enemy whose marker has shown for 1 s enters the field
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleLog.h"
#include "core/player/ProtectedValues.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "frame/GameBasic.h"

namespace engine {
class BoxCollider;
class Node;
}  // namespace engine
namespace widgets {
class SpriteRenderer;
}
class GBlock;
class GBlockBoard;
class GClient;
class GEnemy;
class GItemDrop;
class GItemDropMemPool;
class GObject;
class StageRow;

enum class GameState : int32_t { Ready = 0, Battle = 1, Result = 2 };

// One enemy waiting for its marker to finish before it appears.
struct BattleRecord {
    int kind = 0;
    int hpRate = 0;
    int spdRate = 0;
    engine::Vec3 position;
    bool rushKind = false;
    float elapsed = 0;
};

struct EnemySeparationGrid;

class GamePlay : public GameBasic {
    TZ_COMPONENT(GamePlay)
  public:
    static constexpr int kFirstEnemyIdnr = 10000;
    static constexpr int kBossKind = 3500;
    static constexpr int kSoulValue = 100;

    // ---- scene data ----
    GBlockBoard* m_blockBoard = nullptr;
    OnceAnimMemPool* m_mpoolSpwan = nullptr;
    OnceAnimMemPool* m_mpoolStun = nullptr;
    OnceAnimMemPool* m_mpoolDeath = nullptr;
    GItemDropMemPool* m_mpoolOfItemDropSP = nullptr;
    GItemDropMemPool* m_mpoolOfItemDropSoul = nullptr;
    engine::Node* m_redOfScreenDamage = nullptr;
    engine::Node* m_screenBlackObject = nullptr;
    std::vector<std::string> m_mergeSprite;

    // ---- state ----
    GameState battleState = GameState::Ready;
    StageRow* stageData = nullptr;
    int countMaxMob = 0;
    float spawnTimer = 0;
    int spawnTickCount = 0;
    std::vector<std::array<int32_t, 3>> rushEvents;
    std::vector<BattleRecord> pendingSpawns;
    std::vector<GEnemy*> enemies;
    std::shared_ptr<EnemySeparationGrid> separationGrid;  // the enemies binned by place, made on first use
    int nextEnemyIdnr = kFirstEnemyIdnr;
    bool isStageEnded = false;
    bool isSuccessResult = false;
    std::vector<int> battleWeaponKinds;
    std::vector<int> battleWeaponRanks;
    engine::BoxCollider* gameArea = nullptr;
    std::vector<widgets::SpriteRenderer*> renlines;

    // ---- progress ----
    std::vector<int> killedMob;
    bool isLevelUpPending = false;
    std::vector<GItemDrop*> itemDrops;
    // Ability levels by id, in the order they were first taken.
    std::vector<std::pair<int, int>> dicAbility;
    std::vector<std::pair<int, int>> totalArtifact;

    BattleLog battleLog;
    // Called with each step's name as the frame runs it (tests hold the order with it).
    static inline std::function<void(const char*)> frameTrace;

    GamePlay();
    GamePlay(const GamePlay& o);

    static GamePlay* get();
    // The hero of the battle (GPlayer::instance as a fighting actor), or null.
    static GClient* Hero();

    // ---- states and waves ----
    void SetGameState(GameState s);
    GameState GetCurrentGameState() const { return battleState; }
    bool IsInBattleMode() const { return battleState == GameState::Battle; }
    engine::Routine SetGameStateRoutine(GameState state, float seconds);
    void SetBattleWeapons(const std::vector<GBlock*>& blocks);
    void ClearAllEnemies();
    void ShowGameResult(bool isSuccess);
    void ShowGameResult(bool isSuccess, float seconds) override;
    void SetGamePause(bool pause, float timeScale = 1) override;
    UIPanelMessagebox* ShowExitGameMessage() override;
    void EnableRedline(bool show);
    OnceAnimation* GetObjectOfStun();
    OnceAnimation* GetObjectOfDeath();
    const std::string* GetMergeSprite(int rank) const;
    engine::Node* screenBlack() const { return m_screenBlackObject; }
    engine::Node* GetRedOfScreenDamage() const { return m_redOfScreenDamage; }
    void UpdateSpawnTimer(float dt);
    void QueueSpawn(int kind, int hpRate, int spdRate, engine::Vec3 position, bool rushKind);

    int wave() const { return m_wave.GetValue(); }
    void SetWave(int w) { m_wave.SetValue(w); }
    int countLiveMob() const { return m_countLiveMob.GetValue(); }
    float timeRemainBattle() const { return m_timeRemainBattle; }
    void SetTimeRemainBattle(float t) { m_timeRemainBattle = t; }
    int rushKillCount() const { return m_rushKillCount.GetValue(); }
    bool resultShown() const { return m_resultStarted; }

    // ---- progress ----
    void KilledEnemy(GEnemy* enemy);
    void AddSoul(int amount);
    void AddSP(int amount);
    int GetTotalSP() const { return m_totalSP.GetValue(); }
    void TakePendingSoul();
    void CheckLevelUp();
    GItemDrop* CreateSoulObject(engine::Vec3 position, int value);
    GItemDrop* CreateSPObject(engine::Vec3 position, int value);
    int GenerateMaxBattleLv() const;
    int exp() const { return m_exp.GetValue(); }
    int Lv() const { return m_Lv.GetValue(); }
    int totalSoul() const { return m_totalSoul.GetValue(); }
    int pendingSoul() const { return m_pendingSoul.GetValue(); }
    int countOfEnemiesKilled() const { return m_countOfEnemiesKilled.GetValue(); }
    void SetCountOfEnemiesKilled(int n) { m_countOfEnemiesKilled.SetValue(n); }
    void IncrementCreateBlockCount() { m_createBlockCount.SetValue(m_createBlockCount.GetValue() + 1); }
    int GetCreateBlockCount() const { return m_createBlockCount.GetValue(); }
    int levelUpsQueued() const { return m_levelUpsQueued; }

    // ---- abilities and artifacts ----
    int GetAbilityLv(int abilityId) const;
    // The ability row's second value; 0 for a row the table lacks, so a level without its row gives no
    // chance rather than a throw.
    static float AbilityParam(int abilityId);
    // One level more (none past the row's maxLv), the values refreshed at once, then its immediate effect.
    void ApplyAbility(int abilityId);
    // The ability values copied into the player values (also every second).
    void OnEverySecond() override;
    void AddArtifact(int artifactId, int count);
    void AddArtifactPiece(int count);
    int totalArtifactPiece() const { return m_totalArtifactPiece.GetValue(); }

    // ---- geometry ----
    bool IsPositionInGameArea(engine::Vec3 position) const;
    bool IsObjectInGameArea(const GObject* object) const;
    GEnemy* FindNearestEnemyInRange(const GObject* from, float range) const;
    void FindNearEnemyInRange(std::vector<GObject*>& list, const GObject* from, float range,
                              int maxCount) const;
    GEnemy* FindRandomEnemyInRange(std::vector<GEnemy*>& list, const GObject* from, float range) const;
    void UpdateCameraFollow();
    void ClampPlayerToArea();
    engine::Vec3 GetRandomSpawnPosition() const;

  protected:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnAppQuit() override;
    void OnFrame() override;

  private:
    engine::Routine InitializeGame();
    engine::Routine WaveStartRoutine(float seconds);
    engine::Routine RushRoutine();
    engine::Routine HolyWaterRoutine();
    engine::Routine GameResultRoutine(float seconds, bool isSuccess);
    engine::Routine LevelUpRoutine();
    void WaveCleared();
    void AppearOnePending(float dt);
    bool IsCandidate(const GEnemy* e, const GObject* from, float range) const;
    void PlayEffect(std::string_view name, engine::Vec3 position, engine::Node* parent = nullptr);
    void PlaceDrop(GItemDrop* drop, engine::Vec3 at, float range);
    // The hero's part of the state changes (GamePlayHero.cpp).
    void PrepareHeroForReady();
    void PrepareHeroForBattle();
    void HideOrbitAbilities();
    void AddBattleWeapon(GBlock* block);
    void ApplyImmediateEffect(int abilityId, int level);
    engine::Routine LevelUpEffects();
    // Makes the stage's pooled objects up front, so the fight itself takes them warm.
    void ReservePools();

    ProtectedInt m_wave{1};
    ProtectedInt m_countLiveMob{0};
    ProtectedInt m_rushKillCount{0};
    float m_timeRemainBattle = 0;
    ProtectedInt m_countOfEnemiesKilled{0};
    ProtectedInt m_totalSP{50};
    ProtectedInt m_totalSoul{0};
    ProtectedInt m_pendingSoul{0};
    ProtectedInt m_exp{0};
    ProtectedInt m_Lv{1};
    ProtectedInt m_createBlockCount{1};
    ProtectedInt m_totalArtifactPiece{0};
    // Level-ups gained and not yet offered; one routine offers them one after another.
    int m_levelUpsQueued = 0;
    bool m_resultStarted = false;
    engine::Node* m_landscape = nullptr;
    engine::TimerId m_everySecond = 0;
    engine::TimerId m_everyMinute = 0;
};
