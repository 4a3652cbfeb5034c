// One physics step of a busy battle: 100 enemies (circle triggers) walking small circles round their
// places, as enemies that keep apart do, 200 fast projectiles (small circles, moved every step, wrapping
// round the field) and the hero on a body.
//   BM_PhysicsStep  the position writes, then Physics::Step (proxies, pairs, delivery)
//   BM_MovesOnly    the same position writes and world transforms alone, to subtract from the above
//   BM_BareTree     a b2DynamicTree with the same objects doing the same moves and queries, nothing else
// The layer's overhead is BM_PhysicsStep minus BM_MovesOnly, over BM_BareTree. A warm step should not
// allocate: allocs_per_step counts operator new calls inside the timed loop.
#include <benchmark/benchmark.h>

#include <box2d/b2_dynamic_tree.h>
#include "AllocationCounter.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/engine/Collider.h"
#include "platform/engine/Log.h"
#include "platform/engine/Physics.h"
#include "platform/engine/World.h"

namespace {

using engine::Vec2;

constexpr int kEnemies = 100;
constexpr int kProjectiles = 200;
constexpr float kDt = 0.02f;
constexpr float kHalfField = 6;
constexpr float kHeroRadius = 0.4f, kEnemyRadius = 0.35f, kShotRadius = 0.1f;

// The same motion for both variants: index 0 is the hero, then enemies, then projectiles.
struct Motion {
    std::vector<Vec2> pos, dir, home;
    uint32_t seed = 12345;
    float t = 0;

    float Next() {  // deterministic, in [0, 1)
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f;
    }
    Motion() {
        pos.resize(1 + kEnemies + kProjectiles);
        dir.resize(pos.size());
        home.resize(pos.size());
        for (size_t i = 1; i < pos.size(); ++i) {
            home[i] = pos[i] = {(Next() * 2 - 1) * 5, (Next() * 2 - 1) * 5};
            float a = Next() * 6.2831853f;
            dir[i] = {std::cos(a), std::sin(a)};
        }
    }
    Vec2 HeroVelocity() const { return Vec2{std::cos(t), std::sin(t)} * 3.0f; }
    // Advances everything but the hero, which its body (or the caller) moves.
    void Advance() {
        t += kDt;
        for (int i = 1; i <= kEnemies; ++i) {  // 1 unit a second on a circle of radius 0.5
            float a = t * 2 + static_cast<float>(i);
            pos[i] = home[i] + Vec2{std::cos(a), std::sin(a)} * 0.5f;
        }
        for (size_t i = 1 + kEnemies; i < pos.size(); ++i) {
            Vec2& p = pos[i];
            p += dir[i] * (12.0f * kDt);
            if (p.x > kHalfField) p.x -= 2 * kHalfField;
            if (p.x < -kHalfField) p.x += 2 * kHalfField;
            if (p.y > kHalfField) p.y -= 2 * kHalfField;
            if (p.y < -kHalfField) p.y += 2 * kHalfField;
        }
    }
    static float Radius(size_t i) {
        return i == 0 ? kHeroRadius : i <= kEnemies ? kEnemyRadius : kShotRadius;
    }
};

struct Battle {
    engine::World world;
    Motion motion;
    std::vector<engine::Node*> nodes;
    engine::Body* hero = nullptr;

    Battle() {
        engine::SetLogLevel(engine::LogLevel::Warning);
        world.RegisterScene("Battle", [](engine::Scene&, engine::World&) {});
        world.LoadSceneNow("Battle");
        auto& physics = engine::Physics::Of(world);
        physics.SetLayerCollision("Enemy", "Enemy", false);
        physics.SetLayerCollision("PlayerBullet", "PlayerBullet", false);
        physics.SetLayerCollision("PlayerBullet", "Player", false);
        for (size_t i = 0; i < motion.pos.size(); ++i) {
            engine::Node* n = world.CreateNode(i == 0 ? "hero" : i <= kEnemies ? "enemy" : "shot");
            n->SetLayerByName(i == 0 ? "Player" : i <= kEnemies ? "Enemy" : "PlayerBullet");
            n->SetTag(i == 0 ? "Player" : i <= kEnemies ? "Enemy" : "Untagged");
            n->SetPosition(motion.pos[i]);
            auto* c = n->AddComponent<engine::CircleCollider>();
            c->SetRadius(Motion::Radius(i));
            c->SetTrigger(true);
            nodes.push_back(n);
        }
        hero = nodes[0]->AddComponent<engine::Body>();
    }
    void Move() {
        motion.Advance();
        hero->SetVelocity(motion.HeroVelocity());
        for (size_t i = 1; i < nodes.size(); ++i) nodes[i]->SetPosition(motion.pos[i]);
        motion.pos[0] = nodes[0]->Position().xy();
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    Battle battle;
    auto& physics = engine::Physics::Of(battle.world);
    for (int i = 0; i < 200; ++i) {  // warm: scratch vectors at their working size
        battle.Move();
        physics.Step();
    }
    const long allocs = g_allocs;
    size_t pairs = 0;
    for (auto _ : state) {
        battle.Move();
        physics.Step();
        pairs += physics.PairCount();
    }
    state.counters["allocs_per_step"] =
        benchmark::Counter(static_cast<double>(g_allocs - allocs), benchmark::Counter::kAvgIterations);
    state.counters["pairs"] =
        benchmark::Counter(static_cast<double>(pairs), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PhysicsStep);

void BM_MovesOnly(benchmark::State& state) {
    Battle battle;
    for (auto _ : state) {
        battle.Move();
        // The body's integration as the step does it, and the world transforms the step reads.
        engine::Node* h = battle.nodes[0];
        Vec2 v = battle.hero->Velocity();
        h->SetPosition(h->Position() + engine::Vec3(v.x * kDt, v.y * kDt, 0));
        for (engine::Node* n : battle.nodes) benchmark::DoNotOptimize(n->WorldMatrix());
    }
}
BENCHMARK(BM_MovesOnly);

struct CountHits {
    const b2DynamicTree* tree;
    int32 self;
    int hits = 0;
    bool QueryCallback(int32 proxy) {
        if (proxy != self) ++hits;
        return true;
    }
};

b2AABB Box(Vec2 p, float r) {
    b2AABB a;
    a.lowerBound.Set(p.x - r, p.y - r);
    a.upperBound.Set(p.x + r, p.y + r);
    return a;
}

void BM_BareTree(benchmark::State& state) {
    Motion motion;
    b2DynamicTree tree;
    std::vector<int32> proxies;
    for (size_t i = 0; i < motion.pos.size(); ++i)
        proxies.push_back(tree.CreateProxy(Box(motion.pos[i], Motion::Radius(i)), nullptr));
    int hits = 0;
    auto step = [&] {
        motion.Advance();
        motion.pos[0] += motion.HeroVelocity() * kDt;
        for (size_t i = 0; i < motion.pos.size(); ++i)
            tree.MoveProxy(proxies[i], Box(motion.pos[i], Motion::Radius(i)), b2Vec2(0, 0));
        for (size_t i = 0; i < motion.pos.size(); ++i) {
            CountHits q{&tree, proxies[i]};
            tree.Query(&q, Box(motion.pos[i], Motion::Radius(i)));
            hits += q.hits;
        }
    };
    for (int i = 0; i < 200; ++i) step();
    for (auto _ : state) step();
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_BareTree);

}  // namespace
