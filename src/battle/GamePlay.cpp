/*
 * Drives a stage from loading to its result through the states Ready, Battle and Result.
 * InitializeGame loads the stage and enters Ready; Battle starts WaveStartRoutine, which fills the
 * counts and timers that OnFrame works through. Spawning takes two steps: UpdateSpawnTimer and
 * RushRoutine queue records, and AppearOnePending later turns them into enemies. WaveCleared
 * advances the wave, then schedules either Ready or the result. As the routines wait between
 * steps, isStageEnded and m_resultStarted hold back spawning and repeated endings meanwhile.
 */
#include "battle/GamePlay.h"

#include <fmt/format.h>
#include <algorithm>

#include "battle/BattleLink.h"
#include "battle/GEnemy.h"
#include "battle/GItemDrop.h"
#include "core/define/AudioManager.h"
#include "core/define/GameDefine.h"
#include "core/player/PlayerValues.h"
#include "core/save/SaveDataManager.h"
#include "core/tables/BalanceFormulas.h"
#include "core/tables/EnemyTable.h"
#include "core/tables/GroupTable.h"
#include "core/tables/StageTable.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Settings.h"
#include "platform/engine/World.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/WorldRenderers.h"
#include "frame/FrameLink.h"
#include "frame/ObjectShake.h"
#include "frame/OnceAnimation.h"

GamePlay::GamePlay() {
    rushEvents.reserve(16);
    pendingSpawns.reserve(64);
    enemies.reserve(256);
    killedMob.reserve(512);
    itemDrops.reserve(256);
}

// A copy carries the scene data; the battle state starts afresh.
GamePlay::GamePlay(const GamePlay& o)
    : GameBasic(o),
      m_blockBoard(o.m_blockBoard),
      m_mpoolSpwan(o.m_mpoolSpwan),
      m_mpoolStun(o.m_mpoolStun),
      m_mpoolDeath(o.m_mpoolDeath),
      m_mpoolOfItemDropSP(o.m_mpoolOfItemDropSP),
      m_mpoolOfItemDropSoul(o.m_mpoolOfItemDropSoul),
      m_redOfScreenDamage(o.m_redOfScreenDamage),
      m_screenBlackObject(o.m_screenBlackObject),
      m_mergeSprite(o.m_mergeSprite) {}

GamePlay* GamePlay::get() {
    // Gives null when there is no instance or it is another kind of GameBasic, so callers have to
    // test the result.
    return dynamic_cast<GamePlay*>(GameBasic::Instance());
}

// ---- lifecycle ----

void GamePlay::OnCreate() {
    GameBasic::OnCreate();
    battleLog.SetStartFrame(GetWorld().GetTime().frameCount);
    GameDefine::Define::get();
    if (m_camera2d) {
        m_camera2d->transparencySortAxis = {0, 1, 0};
        Submit2dCameraRatio(m_camera2d);
    }
    SaveDataManager::GetInstance().LoadAllSaveData();
    // Entry 0 is the stage id that InitializeGame looks up. Zero stands for no choice and becomes
    // stage 1.
    if (PlayerValues::selectedStage.GetAt(0) == 0) {
        PlayerValues::selectedStage.SetAt(0, 1);
        PlayerValues::selectedStage.SetAt(1, 1);
    }
}

void GamePlay::OnStart() {
    if (m_bgm && !AudioManager::isPlaying(m_bgm)) {
        AudioManager::get();
        AudioManager::PlayBGMClip(m_bgm);
    }
    GameDefine::Define::SetTargetFrameRate(0);
    PlayerValues::Initialize();
    StartRoutine(InitializeGame());
}

void GamePlay::OnEnable() {
    m_everySecond = InvokeRepeating([this] { OnEverySecond(); }, 1, 1);
    // The extra half second puts the minute tick between two second ticks, at 60.5 and 120.5. Both
    // handles are kept so OnDisable can cancel them; otherwise enabling again would add a second
    // pair.
    m_everyMinute = InvokeRepeating([this] { OnEveryMinute(); }, 60.5f, 60);
}

void GamePlay::OnDisable() {
    CancelInvoke(m_everySecond);
    CancelInvoke(m_everyMinute);
}

void GamePlay::OnDestroy() {
    GameBasic::OnDestroy();
    // Stops the music if this scene's own clip is still the one playing, so a track started since
    // is left running.
    if (m_bgm && AudioManager::isPlaying(m_bgm)) AudioManager::StopBGM();
}

void GamePlay::OnAppQuit() {
    GameBasic::OnAppQuit();
}

engine::Routine GamePlay::InitializeGame() {
    if (m_camera2d) {
        if (auto* shake = GetNode()->GetComponent<ObjectShake>()) {
            m_cameraShake = shake;
            if (!shake->GetShakeObject()) shake->SetShakeObject(m_camera2d->GetNode());
        }
    }
    if (m_redOfScreenDamage) m_redOfScreenDamage->SetActive(false);
    FrameLink::Get().OpenTutorial();

    const int stageId = PlayerValues::selectedStage.GetAt(0);
    StageRow* row = nullptr;
    try {
        // An unknown id throws. The routine then ends before it enters Ready or sets isAppReady.
        row = &StageTable::GetInstance().GetStageRow(stageId);
    } catch (const std::exception& e) {
        engine::LogError("battle: no stage {} ({})", stageId, e.what());
        co_return;
    }
    m_landscape = CreateGameObject(fmt::format("Prefabs/02 Landscape/{}", row->wrd), GetNode(), {0, 0, 0},
                                   engine::Vec3{1.3f, 1.3f, 0});
    if (m_landscape) m_landscape->SetLocalPosition({0, 0, 0});
    co_await engine::WaitSeconds{0.05f};

    stageData = row;
    gameArea = nullptr;
    renlines.clear();
    if (m_landscape) {
        // Runs at most once, since the step clears box. The landscape's first box collider becomes
        // the game area if it is a trigger; otherwise gameArea stays null.
        for (engine::BoxCollider* box = m_landscape->GetComponent<engine::BoxCollider>(); box; box = nullptr)
            if (box->IsTrigger()) gameArea = box;
        for (size_t i = 0; i < m_landscape->ChildCount(); ++i)
            if (auto* r = m_landscape->Child(i)->GetComponent<widgets::SpriteRenderer>())
                renlines.push_back(r);
        if (auto* shake = dynamic_cast<ObjectShake*>(m_cameraShake)) shake->SetShakeObject(m_landscape);
    }
    // Needs stageData, set above, or it would return without reserving anything. isAppReady comes
    // after the pools and the Ready state because OnFrame idles until it is set and so does not
    // meet a half-built stage.
    ReservePools();
    SetGameState(GameState::Ready);
    GameDefine::Define::isAppReady = true;
    co_await engine::NextFrame{};
}

void GamePlay::ReservePools() {
    if (!stageData) return;
    constexpr int kMobs = 24, kBosses = 4, kGauges = 48, kDeaths = 16, kShots = 12;
    std::vector<engine::Node*> made;
    auto reserve = [&](const std::string& name, int count, engine::Node* parent) {
        for (int i = 0; i < count; ++i)
            if (engine::Node* n = CreateObjectOfPool(name, parent)) made.push_back(n);
    };
    std::vector<int> bullets;
    auto kinds = [&](const std::vector<ValuePair>& pairs, int count) {
        for (const ValuePair& p : pairs) {
            const int kind = p.first.GetValue();
            reserve(fmt::format("Prefabs/03 Enemies/m{}", kind), count, GetNode());
            const auto& rows = EnemyTable::GetInstance().Rows();
            auto row = rows.find(kind);
            // Shooting kinds add their bullet once each: two kinds sharing bullet 3 reserve 12
            // copies of "ShotEnemy03", not 24.
            if (row != rows.end() && row->second.type == 1 &&
                std::find(bullets.begin(), bullets.end(), row->second.bullet) == bullets.end())
                bullets.push_back(row->second.bullet);
        }
    };
    kinds(stageData->mobs, kMobs);
    kinds(stageData->boss, kBosses);
    for (int bullet : bullets) reserve(fmt::format("ShotEnemy{:02}", bullet), kShots, nullptr);
    if (panelNorm) reserve("UIHPGaugeMob", kGauges, panelNorm->GetNode());
    reserve("EffMobDie", kDeaths, nullptr);
    reserve("EffBossDie", kBosses, nullptr);
    // Hidden together at the end. Enemies are given up by deactivating them, so hiding each one at
    // once could let the pool hand out the same object again.
    for (engine::Node* n : made) n->SetActive(false);
}

// ---- states ----

void GamePlay::SetGameState(GameState s) {
    // Stored before the windows are opened or closed, so whatever they call already sees the new
    // state.
    battleState = s;
    battleLog.Record(BattleEvent::State, static_cast<int32_t>(s), wave());
    BattleLink& link = BattleLink::Get();
    switch (s) {
        case GameState::Result:
            battleLog.Record(BattleEvent::Result, isSuccessResult ? 1 : 0, countOfEnemiesKilled());
            link.ShowResult(isSuccessResult);
            break;
        case GameState::Ready:
            // The batch price starts over before the ready screen shows it.
            m_createBlockCount.SetValue(1);
            link.ShowReady(m_blockBoard);
            PrepareHeroForReady();
            countMaxMob = 0;
            m_countLiveMob.SetValue(0);
            break;
        case GameState::Battle:
            isStageEnded = false;
            killedMob.clear();
            link.CloseReady(m_blockBoard);
            PrepareHeroForBattle();
            StartRoutine(WaveStartRoutine(0.5f));
            // The limit is set at once, while the enemy counts follow 1.5 seconds later in
            // WaveStartRoutine. No time is lost meanwhile, as OnFrame leaves the clock alone while
            // the enemy list is empty.
            m_timeRemainBattle = static_cast<float>(BalanceFormulas::GetWaveTimeLimit(wave()));
            break;
    }
}

engine::Routine GamePlay::WaveStartRoutine(float seconds) {
    co_await engine::WaitSeconds{seconds};
    const int waveCount = stageData ? stageData->wave : 0;
    if (panelFore) {
        if (OnceAnimation* banner =
                CreateGame2DEffectOnceObject("UIWaveStart", {0, 0, 0}, panelFore->GetNode(), 1)) {
            banner->GetNode()->SetLocalPosition({0, 0, 0});
            banner->SetTextLabel(fmt::format("WAVE {} / {}", wave(), waveCount));
        }
    }
    co_await engine::WaitSeconds{1};
    if (!stageData) co_return;
    const int w = wave();
    // Waves count from 1 and the stage's lists from 0, hence w - 1.
    const int n = stageData->mobCnt.GetAt(w - 1);
    m_rushKillCount.SetValue(0);
    countMaxMob = n;
    // Starts at the wave's full total, before any of these enemies has appeared, so it includes
    // those still to come.
    m_countLiveMob.SetValue(n);
    spawnTickCount = 0;
    // A wave outside the table gets 0, which UpdateSpawnTimer reads as no timed spawning.
    spawnTimer = w >= 1 && w <= static_cast<int>(BalanceFormulas::waveSpawnIntervals.size())
                     ? BalanceFormulas::waveSpawnIntervals[static_cast<size_t>(w - 1)]
                     : 0;
    rushEvents.clear();
    try {
        GroupTable::GetInstance().GetRow(w).BuildSpawns(stageData->Id, rushEvents, n);
    } catch (const std::exception& e) {
        engine::LogWarning("battle: wave {} has no rush events ({})", w, e.what());
        // Drops entries built before the failure. The wave goes on without rush events.
        rushEvents.clear();
    }
    battleLog.Record(BattleEvent::WaveStart, w, n);
    // A wave the tables cannot run would never end: it counts as cleared at once.
    if (n <= 0 || BalanceFormulas::GetWaveTimeLimit(w) <= 0) {
        engine::LogWarning("battle: wave {} of stage {} cannot be fought; it ends at once", w, stageData->Id);
        WaveCleared();
    }
}

void GamePlay::OnFrame() {
    if (!GameDefine::Define::isAppReady || GameDefine::Define::isPause) return;
    auto trace = [](const char* step) {
        if (frameTrace) frameTrace(step);
    };
    trace("camera");
    UpdateCameraFollow();
    trace("clamp");
    ClampPlayerToArea();
    trace("soul");
    TakePendingSoul();
    const float dt = GetWorld().GetTime().smoothDeltaTime;
    // The camera, area limit and soul steps above run in every state; spawning and the clock need
    // a battle with time left.
    if (battleState != GameState::Battle || !(m_timeRemainBattle > 0)) return;
    trace("spawn");
    UpdateSpawnTimer(dt);
    // The clock counts down while someone is on the field, so the gap before the first enemy
    // appears costs no time.
    if (!enemies.empty()) {
        trace("timer");
        const float t = m_timeRemainBattle;
        if (!isStageEnded) m_timeRemainBattle -= dt;
        // Fires on the frame that crosses five seconds: 5.01 to 4.99 passes, while the next frame
        // starts at 4.99, which truncates to 4.
        if (!isStageEnded && static_cast<int>(t) == 5 && m_timeRemainBattle < 5)
            BattleLink::Get().EnableWarningTimeoutWindow(6);
        if (m_timeRemainBattle <= 0) ShowGameResult(false, 1.5f);
    }
    trace("appear");
    AppearOnePending(dt);
}

void GamePlay::AppearOnePending(float dt) {
    for (size_t i = 0; i < pendingSpawns.size(); ++i) {
        BattleRecord& r = pendingSpawns[i];
        r.elapsed += dt;
        // A record is due after one second, and one due record is handled per frame. Three queued
        // together therefore appear on three successive frames, which spreads the cost of creating
        // them.
        if (r.elapsed < 1.0f) continue;
        if (isStageEnded) return;
        // Formatted on the stack, without an allocation. The fixed part has 20 characters and an
        // int needs at most 11, so the path fits in the 47 allowed plus its terminator.
        char path[48];
        *fmt::format_to_n(path, sizeof path - 1, "Prefabs/03 Enemies/m{}", r.kind).out = '\0';
        engine::Node* n = CreateObjectOfPool(path, GetNode());
        GEnemy* enemy = n ? n->GetComponent<GEnemy>() : nullptr;
        if (enemy) {
            // Parent, scale and position are set anew because a pooled object still has those of
            // its last use.
            n->SetParent(GetNode(), false);
            n->SetLocalScale({1, 1, 1});
            n->SetLocalPosition(r.position);
            enemy->Initialize(nextEnemyIdnr, r.hpRate, r.spdRate, r.rushKind);
            ++nextEnemyIdnr;
            enemies.push_back(enemy);
            battleLog.Record(BattleEvent::Spawn, enemy->Idnr(), r.kind, enemy->healthPointMax());
        } else {
            engine::LogError("battle: no enemy template for kind {}", r.kind);
        }
        // Records behind this one keep the time they had; they do not age this frame.
        pendingSpawns.erase(pendingSpawns.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

void GamePlay::UpdateSpawnTimer(float dt) {
    // WaveStartRoutine sets countMaxMob after it has found stageData, which is used below without
    // another test.
    if (countMaxMob <= 0 || countLiveMob() <= 0 || isStageEnded) return;
    if (!(spawnTimer > 0)) return;
    spawnTimer -= dt;
    if (spawnTimer > 0) return;
    const int w = wave();
    // Waves past 20 use the entry of wave 20: wave 23 gives 22, held to 19.
    const auto idx = static_cast<size_t>(std::clamp(w - 1, 0, 19));
    spawnTimer = BalanceFormulas::waveSpawnIntervals[std::min<size_t>(idx, 20)];
    const ValuePair& counts = BalanceFormulas::waveSpawnCounts[idx];
    // Ticks alternate between the two counts, so a pair of 3 and 5 spawns 3, 5, 3, 5.
    const int c = spawnTickCount % 2 == 0 ? counts.first.GetValue() : counts.second.GetValue();
    ++spawnTickCount;
    for (int i = 0; i < c; ++i) {
        const int kind = stageData->PickMob();
        // The health rate grows with the wave: a table value of 10 gives 0 in wave 1 and 30 in
        // wave 4.
        const int hp = stageData->rateHp.GetAt(w - 1) * (w - 1);
        const int spd = stageData->rateSpd.GetAt(w - 1);
        QueueSpawn(kind, hp, spd, GetRandomSpawnPosition(), false);
    }
}

void GamePlay::QueueSpawn(int kind, int hpRate, int spdRate, engine::Vec3 position, bool rushKind) {
    if (isStageEnded) return;
    pendingSpawns.push_back({kind, hpRate, spdRate, position, rushKind, 0});
    battleLog.Record(BattleEvent::Queued, kind, rushKind ? 1 : 0);
    // The marker shows where the enemy will appear one second later. With no marker pool or no
    // free marker, the enemy still comes.
    if (m_mpoolSpwan) {
        if (OnceAnimation* marker = m_mpoolSpwan->GetObject()) {
            engine::Node* n = marker->GetNode();
            n->SetParent(m_mpoolSpwan->GetNode(), false);
            n->SetLocalScale({1, 1, 1});
            n->SetPosition(position);
            marker->initialize(false);
        }
    }
}

engine::Routine GamePlay::RushRoutine() {
    if (rushEvents.empty() || !stageData) co_return;
    // Copied because the entry is erased below, before the loops use it. Erasing ahead of the
    // first wait also lets another start of this routine take the next event. Counts of 4 and 1
    // queue four mobs, then one boss.
    const std::array<int32_t, 3> e = rushEvents.front();
    const int r = wave() - 1;
    const int spd = stageData->rateSpd.GetAt(r);
    const int hp = r * stageData->rateHp.GetAt(r);
    rushEvents.erase(rushEvents.begin());
    // Kind before position, each its own statement: argument order is the compiler's choice.
    for (int i = 0; i < e[1]; ++i) {
        const int kind = stageData->PickMob();
        QueueSpawn(kind, hp, spd, GetRandomSpawnPosition(), true);
        co_await engine::WaitSeconds{0.01f};
    }
    for (int i = 0; i < e[2]; ++i) {
        const int kind = stageData->PickBoss();
        QueueSpawn(kind, hp, spd, GetRandomSpawnPosition(), true);
        co_await engine::WaitSeconds{0.03f};
    }
}

void GamePlay::WaveCleared() {
    for (GItemDrop* d : itemDrops)
        if (d && d->GetNode()->ActiveInHierarchy()) d->StartExit(0.1f);
    itemDrops.clear();
    HideOrbitAbilities();
    // Enemy shots still flying vanish with the wave.
    const int enemyBullet = GetWorld().Layers().IndexOf("EnemyBullet");
    for (const PooledObject& p : PooledObjects()) {
        engine::Node* n = p.sceneObject.Get();
        if (n && n->ActiveSelf() && n->Layer() == enemyBullet) n->SetActive(false);
    }
    // Advanced before the test: clearing wave 10 of 10 gives 11, which is past the end and wins
    // the stage.
    SetWave(wave() + 1);
    if (!stageData || wave() > stageData->wave) {
        isStageEnded = true;
        ShowGameResult(true, 1.5f);
    } else {
        // With both counts at zero UpdateSpawnTimer stays idle through the delay before Ready.
        countMaxMob = 0;
        m_countLiveMob.SetValue(0);
        StartRoutine(SetGameStateRoutine(GameState::Ready, 3));
    }
}

engine::Routine GamePlay::SetGameStateRoutine(GameState state, float seconds) {
    // On the way to Ready the effect finishes first and the delay starts after it. Enemies still
    // listed after the delay are hidden before the state changes.
    if (state == GameState::Ready) co_await HolyWaterRoutine();
    co_await engine::WaitSeconds{seconds};
    for (GEnemy* e : enemies)
        if (e) e->GetNode()->SetActive(false);
    enemies.clear();
    SetGameState(state);
}

engine::Routine GamePlay::HolyWaterRoutine() {
    countMaxMob = 0;
    // Set ahead of the empty check so that it holds with nobody on the field too. From here
    // QueueSpawn takes no records, due ones do not appear and the clock stands still until Battle
    // clears the flag.
    isStageEnded = true;
    if (enemies.empty()) co_return;
    if (GClient* hero = Hero()) PlayEffect("EffHolyWater", hero->worldPosition());
    if (auto* d = GameDefine::Define::get()) d->PlayWave("HolyWater");
    co_await engine::WaitSeconds{0.1f};
    for (GEnemy* e : enemies) {
        if (!e) continue;
        PlayEffect(e->Kind() >= kBossKind ? "EffBossDie" : "EffMobDie", e->worldPosition());
        e->GetNode()->SetActive(false);
    }
    enemies.clear();
}

void GamePlay::ShowGameResult(bool isSuccess) {
    if (isSuccess) isStageEnded = true;
    ShowGameResult(isSuccess, 1.5f);
}

void GamePlay::ShowGameResult(bool isSuccess, float seconds) {
    // A stage ends once: a second ending (time-out and death together, a repeated death event) is ignored.
    if (m_resultStarted) return;
    m_resultStarted = true;
    StartRoutine(GameResultRoutine(seconds, isSuccess));
}

engine::Routine GamePlay::GameResultRoutine(float seconds, bool isSuccess) {
    // Kept in a member because SetGameState reads it after the waits. The pause comes last, once
    // the result is shown.
    isSuccessResult = isSuccess;
    if (isSuccess) co_await HolyWaterRoutine();
    co_await engine::WaitSeconds{seconds};
    SetGameState(GameState::Result);
    SetGamePause(true, 1);
}

void GamePlay::SetGamePause(bool pause, float timeScale) {
    // The stored setting overrides the caller's scale: even the 1 passed by GameResultRoutine
    // becomes fastSpeedScale when it is on. A missing entry counts as off.
    if (engine::StoredSettings::Global().GetInt("2xSpeed", 0) > 0)
        timeScale = BalanceFormulas::fastSpeedScale;
    GameBasic::SetGamePause(pause, timeScale);
}

UIPanelMessagebox* GamePlay::ShowExitGameMessage() {
    if (battleState != GameState::Battle) return nullptr;
    if (auto* d = GameDefine::Define::get()) d->PlayWave("PopUp");
    // The pause window opens through BattleLink, so the return value is null here as well and says
    // nothing about whether it opened.
    BattleLink::Get().ShowPause();
    return nullptr;
}

void GamePlay::SetBattleWeapons(const std::vector<GBlock*>& blocks) {
    // Both lists are rebuilt from nothing, so repeating the call does not pile up entries.
    battleWeaponKinds.clear();
    battleWeaponRanks.clear();
    for (GBlock* b : blocks) AddBattleWeapon(b);
}

void GamePlay::ClearAllEnemies() {
    for (GEnemy* e : enemies)
        if (e) e->GetNode()->SetActive(false);
    enemies.clear();
    // Queued records go too; otherwise enemies already announced by a marker would still appear.
    pendingSpawns.clear();
}

void GamePlay::EnableRedline(bool show) {
    // The list is filled by InitializeGame from the landscape's direct children, so earlier calls
    // have no effect.
    for (widgets::SpriteRenderer* r : renlines)
        if (r) r->GetNode()->SetActive(show);
}

OnceAnimation* GamePlay::GetObjectOfStun() {
    return m_mpoolStun ? m_mpoolStun->GetObject() : nullptr;
}

OnceAnimation* GamePlay::GetObjectOfDeath() {
    return m_mpoolDeath ? m_mpoolDeath->GetObject() : nullptr;
}

const std::string* GamePlay::GetMergeSprite(int rank) const {
    // Ranks count from 1: with five sprites, rank 1 gives the first and rank 6 gives null. The
    // pointer refers into m_mergeSprite and holds as long as that list is unchanged.
    if (rank < 1 || static_cast<size_t>(rank) > m_mergeSprite.size()) return nullptr;
    return &m_mergeSprite[static_cast<size_t>(rank - 1)];
}

void GamePlay::PlayEffect(std::string_view name, engine::Vec3 position, engine::Node* parent) {
    // The created object is not handed back. Code that has to adjust it, as WaveStartRoutine does
    // with its banner, calls this function directly.
    CreateGame2DEffectOnceObject(name, position, parent, 1);
}
