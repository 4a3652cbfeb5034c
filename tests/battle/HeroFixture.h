#pragma once
// A battle field for the hero's tests: the game rules fresh, the packed tables, a scene whose controller is
// the battle controller (left in its board phase until a test switches the fight on), the hero from its
// template, and enemies made by hand where a test places them. Hero shots meet enemies only, as in the
// game's layer matrix.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/GEnemy.h"
#include "battle/GPlayer.h"
#include "battle/GProjectile.h"
#include "battle/GamePlay.h"
#include "battle/HeroResources.h"
#include "battle/UITouchPad.h"
#include "core/define/RulesFixture.h"
#include "core/tables/ShippedTablesFixture.h"
#include "core/tables/WeaponCatalog.h"
#include "frame/SceneFrame.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Node.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Random.h"
#include "platform/engine/World.h"

namespace tz::test {

class HeroFixture : public RulesFixture {
  protected:
    void SetUp() override {
        RulesFixture::SetUp();
        ASSERT_TRUE(engine::Config::Global().LoadFile(TZ_TEST_SOURCE_DIR "/config/game.json"));
        engine::Config::Global().Set("textCipherKey", "rules-test-key01");
        World().GetResources().SetRoot(TZ_TEST_RESOURCE_ROOT);
        ASSERT_TRUE(World().GetResources().Exists("Data/WeaponTable")) << "build tz_resources first";
        ResetEveryTable();
        engine::Random::Gameplay().Seed(7);
        engine::Random::Cosmetic().Seed(8);
        World().RegisterScene("HeroTest", [](engine::Scene& scene, engine::World&) {
            auto root = std::make_unique<engine::Node>("GamePlay");
            root->AddComponent<GamePlay>();
            AttachSceneController(scene, std::move(root));
        });
        GameDefine::Define::get();
        ASSERT_TRUE(World().LoadSceneNow("HeroTest"));
        engine::Physics& physics = engine::Physics::Of(World());
        for (const char* other : {"Player", "Shield", "Block", "PlayerBullet", "Item", "Landscape", "Effect"})
            physics.SetLayerCollision("PlayerBullet", other, false);
        for (const char* other : {"Enemy", "EnemyBullet", "Player", "Shield", "Block", "Item"})
            physics.SetLayerCollision("Block", other, false);
        RegisterHeroResources(World());
        H().StepSeconds(0.2f);
        play = GamePlay::get();
        ASSERT_NE(play, nullptr);
        hero = World().Instantiate(kHeroPrefab)->GetComponent<GPlayer>();
        ASSERT_EQ(GPlayer::instance, hero);
        GameDefine::Define::isAppReady = true;
    }

    void TearDown() override {
        GPlayer::frameTrace = nullptr;
        UITouchPad::screenPadFinder = nullptr;
        RulesFixture::TearDown();
        ResetEveryTable();
    }

    // The fight on, as the ready screen's start does it, with the blocks given (weapon ids).
    void StartFight(std::vector<int> weaponIds = {}) {
        play->battleState = GameState::Battle;
        std::vector<int> ranks(weaponIds.size(), 0);
        hero->GetNode()->SetActive(true);
        hero->InitializePlayer(weaponIds, ranks, 1);
    }

    // A standing enemy (no speed) of the given health and attack at `at`.
    GEnemy* MakeEnemy(engine::Vec3 at, int health = 1000, int attack = 10) {
        engine::Node* node = World().CreateNode("Enemy" + std::to_string(nextEnemy));
        node->SetTag("Enemy");
        node->SetLayerByName("Enemy");
        auto* collider = node->AddComponent<engine::CircleCollider>();
        collider->SetRadius(0.3f);
        collider->SetTrigger(true);
        auto* enemy = node->AddComponent<GEnemy>();
        enemy->m_collider = collider;
        enemy->m_cltType = ObjectKind::Mob;
        enemy->m_idnr = nextEnemy++;
        enemy->SetHealthPointMax(health);
        enemy->SetHealthPoint(health);
        enemy->SetAttPoint(attack);
        enemy->lifeState = 1;
        enemy->speed = 0;
        enemy->baseSpeed = 0;
        node->SetPosition(at);
        play->enemies.push_back(enemy);
        return enemy;
    }

    // A hero-side template "Prefabs/00 Gen/{name}" of component T (a shot or an area) with a circle
    // trigger of `radius`; `tune` sets the component's template values.
    template <class T>
    void RegisterTestTemplate(const std::string& name, float radius, std::function<void(T&)> tune = {}) {
        World().GetResources().RegisterPrefab("Prefabs/00 Gen/" + name, [=](engine::World&) {
            auto root = std::make_unique<engine::Node>(name);
            root->SetLayerByName("PlayerBullet");
            auto* component = root->AddComponent<T>();
            auto* c = root->AddComponent<engine::CircleCollider>();
            c->SetRadius(radius);
            c->SetTrigger(true);
            component->m_collider = c;
            if (tune) tune(*component);
            return root;
        });
    }

    // The active shots that `attacker` fired.
    std::vector<GProjectile*> ShotsOf(const GObject* attacker) const {
        std::vector<GProjectile*> shots;
        for (const PooledObject& p : play->PooledObjects())
            if (engine::Node* n = p.sceneObject.Get())
                if (auto* shot = n->GetComponent<GProjectile>();
                    shot && shot->isActive() && shot->attackerObject() == attacker)
                    shots.push_back(shot);
        return shots;
    }

    size_t Count(BattleEvent kind) const { return play->battleLog.Count(kind); }

    GamePlay* play = nullptr;
    GPlayer* hero = nullptr;
    int nextEnemy = GamePlay::kFirstEnemyIdnr;
};

}  // namespace tz::test
