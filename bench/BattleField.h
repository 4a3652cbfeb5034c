#pragma once
// The battle scene's field for the benchmarks: the hero, 100 enemies around it that live through the run
// and 200 piercing hero shots fanned out from it, fired again when they leave the field.
#include <cmath>
#include <vector>

#include "battle/BattleRunner.h"
#include "battle/GEnemy.h"
#include "battle/GPlayer.h"
#include "battle/GProjectile.h"
#include "battle/GamePlay.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"

namespace {

constexpr int kEnemies = 100;
constexpr int kShots = 200;
constexpr float kDt = 1.0f / 60.0f;

struct BattleField {
    engine::World world;
    GamePlay* play = nullptr;
    std::vector<GProjectile*> shots;

    // With `abilities`, one ability weapon of each kind is on the hero: blades, strikes, rains, fogs and
    // skill shots.
    bool Set(bool abilities = false) {
        engine::SetLogLevel(engine::LogLevel::Error);
        if (!tz::test::PrepareBattleWorld(world, TZ_TEST_RESOURCE_ROOT, TZ_CONFIG_FILE)) return false;
        world.LoadSceneNow("GamePlay");
        for (int i = 0; i < 120 && !(GamePlay::get() && GamePlay::get()->stageData); ++i) world.Step(kDt);
        play = GamePlay::get();
        if (!play || !GPlayer::instance) return false;
        play->SetBattleWeapons({});
        play->SetGameState(GameState::Battle);
        play->isStageEnded = true;  // no spawning and no clock: the field below stays as it is
        if (abilities) {
            const std::vector<int> ids = {2300, 2310, 2320, 2330, 2340, 2350, 2360, 2370, 2380, 2390, 2400};
            GPlayer::instance->InitializePlayer(ids, std::vector<int>(ids.size(), 0), 1);
        }
        world.StepFrames(120, kDt);
        for (int i = 0; i < kEnemies; ++i) {
            const float a = static_cast<float>(i) * 0.0628f * 4;
            const engine::Vec3 at{std::cos(a) * (2 + i % 4), std::sin(a) * (2 + i % 4), 0};
            engine::Node* n = play->CreateObjectOfPool("Prefabs/03 Enemies/m3000", play->GetNode());
            n->SetParent(play->GetNode(), false);
            n->SetLocalPosition(at);
            auto* e = n->GetComponent<GEnemy>();
            e->Initialize(play->nextEnemyIdnr++, 1000000, 0, false);  // lives through the run
            play->enemies.push_back(e);
        }
        for (int i = 0; i < kShots; ++i) {
            engine::Node* n = play->CreateObjectOfPool("ShotDagger01", {0, 0, 0}, nullptr);
            auto* p = n->GetComponent<GProjectile>();
            p->m_pierceCount = 1 << 20;
            p->m_lifetime = 1e9f;
            shots.push_back(p);
            Fire(i);
        }
        return true;
    }
    // Shots fly out from the hero in a fan and come back in from the other side of the field.
    void Fire(int i) {
        const float a = static_cast<float>(i) * 6.2831853f / kShots;
        shots[static_cast<size_t>(i)]->Fire(engine::Vec3{0, 0, 0}, engine::Vec3{std::cos(a), std::sin(a), 0},
                                            GPlayer::instance, 1, 0);
    }
    void Frame() {
        for (int i = 0; i < kShots; ++i) {
            const engine::Vec3 p = shots[static_cast<size_t>(i)]->worldPosition();
            if (std::abs(p.x) > 5 || std::abs(p.y) > 5) Fire(i);
        }
        GPlayer::instance->SetHealthPoint(GPlayer::instance->healthPointMax());
        world.Step(kDt);
    }
};

}  // namespace
