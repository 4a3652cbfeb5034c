#pragma once
// The battle scene's field for the benchmarks: the hero, a crowd of enemies around it (100 unless asked)
// that live through the run and twice as many piercing hero shots fanned out from it, fired again when they
// leave the field.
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

constexpr float kDt = 1.0f / 60.0f;

// Where enemy `i` of a crowd starts: rings 2 to 5 units round the hero.
inline engine::Vec2 CrowdStart(int i) {
    const float a = static_cast<float>(i) * 0.0628f * 4;
    return {std::cos(a) * static_cast<float>(2 + i % 4), std::sin(a) * static_cast<float>(2 + i % 4)};
}
// The direction shot `i` of `count` flies in, a fan round the hero.
inline engine::Vec2 ShotDirection(int i, int count) {
    const float a = static_cast<float>(i) * 6.2831853f / static_cast<float>(count);
    return {std::cos(a), std::sin(a)};
}
// A shot leaves the field here and is fired again from the hero.
inline bool OffField(engine::Vec2 p) {
    return std::abs(p.x) > 5 || std::abs(p.y) > 5;
}

struct BattleField {
    engine::World world;
    GamePlay* play = nullptr;
    std::vector<GProjectile*> shots;

    // With `abilities`, one ability weapon of each kind is on the hero: blades, strikes, rains, fogs and
    // skill shots.
    bool Set(bool abilities = false, int enemies = 100) {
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
        for (int i = 0; i < enemies; ++i) {
            const engine::Vec2 start = CrowdStart(i);
            const engine::Vec3 at{start.x, start.y, 0};
            engine::Node* n = play->CreateObjectOfPool("Prefabs/03 Enemies/m3000", play->GetNode());
            n->SetParent(play->GetNode(), false);
            n->SetLocalPosition(at);
            auto* e = n->GetComponent<GEnemy>();
            e->Initialize(play->nextEnemyIdnr++, 1000000, 0, false);  // lives through the run
            play->enemies.push_back(e);
        }
        for (int i = 0; i < 2 * enemies; ++i) {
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
        const engine::Vec2 d = ShotDirection(i, static_cast<int>(shots.size()));
        shots[static_cast<size_t>(i)]->Fire(engine::Vec3{0, 0, 0}, engine::Vec3{d.x, d.y, 0},
                                            GPlayer::instance, 1, 0);
    }
    void Frame() {
        for (size_t i = 0; i < shots.size(); ++i)
            if (OffField(shots[i]->worldPosition().xy())) Fire(static_cast<int>(i));
        GPlayer::instance->SetHealthPoint(GPlayer::instance->healthPointMax());
        world.Step(kDt);
    }
};

}  // namespace
