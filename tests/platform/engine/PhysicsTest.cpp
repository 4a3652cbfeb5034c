// Contacts (enter once, exit, order, layers, disabled and destroyed colliders), bodies and queries.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Collider.h"
#include "platform/engine/Physics.h"
#include "platform/engine/World.h"

using namespace engine;

namespace {

// Writes "<self> enter <other>" (exit, collide) for every contact its object receives.
class Recorder : public Component {
    TZ_COMPONENT(Recorder)
  public:
    std::vector<std::string>* trace = nullptr;
    std::function<void(Collider&)> onEnter;

  protected:
    void OnTriggerEnter(Collider& other) override {
        Log("enter", other);
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit(Collider& other) override { Log("exit", other); }
    void OnCollisionStart(Collider& other) override { Log("collide", other); }

  private:
    void Log(const char* what, Collider& other) {
        if (trace) trace->push_back(GetNode()->Name() + " " + what + " " + other.GetNode()->Name());
    }
};

// A battle scene in its own world, with helpers to place recorded colliders.
struct Field {
    World world;
    std::vector<std::string> trace;

    Field() {
        world.RegisterScene("Battle", [](Scene&, World&) {});
        world.RegisterScene("Other", [](Scene&, World&) {});
        world.LoadSceneNow("Battle");
    }

    Physics& physics() { return Physics::Of(world); }

    // One frame holding exactly one fixed step.
    void Frame() {
        uint64_t before = physics().StepCount();
        world.Step(world.GetTime().fixedDeltaTime);
        ASSERT_EQ(physics().StepCount(), before + 1);
    }

    // Takes the trace recorded so far.
    std::vector<std::string> Take() { return std::exchange(trace, {}); }

    Recorder* RecorderOn(Node* n) {
        auto* r = n->AddComponent<Recorder>();
        r->trace = &trace;
        return r;
    }

    CircleCollider* Circle(const char* name, Vec2 at, float radius, const char* layer = "Default",
                           bool trigger = true) {
        Node* n = world.CreateNode(name);
        n->SetLayerByName(layer);
        n->SetPosition(at);
        RecorderOn(n);
        auto* c = n->AddComponent<CircleCollider>();
        c->SetRadius(radius);
        c->SetTrigger(trigger);
        return c;
    }
};

struct PhysicsTest : ::testing::Test, Field {};

TEST_F(PhysicsTest, EnterOncePerOverlapInIdOrderAfterTeleports) {
    CircleCollider* hero = Circle("hero", {10, 0}, 0.5f, "Player");
    // Created second and third, so their ids order them the other way round from their names.
    Circle("zeta", {0, 0.6f}, 0.5f, "Enemy");
    Circle("alpha", {0, -0.6f}, 0.5f, "Enemy");
    Frame();
    EXPECT_TRUE(Take().empty());

    hero->GetNode()->SetPosition({0, 0});
    Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"hero enter zeta", "zeta enter hero", "hero enter alpha",
                                                "alpha enter hero"}));

    // Lasting overlaps are not entered again, and a round trip between two steps is never seen.
    Frame();
    hero->GetNode()->SetPosition({20, 0});
    hero->GetNode()->SetPosition({0, 0.1f});
    Frame();
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(physics().PairCount(), 2u);

    hero->GetNode()->SetPosition({0, 5});
    Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"hero exit zeta", "zeta exit hero", "hero exit alpha",
                                                "alpha exit hero"}));
    hero->GetNode()->SetPosition({0, 1.6f});  // touches zeta's edge exactly: touching counts
    Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"hero enter zeta", "zeta enter hero"}));
}

TEST_F(PhysicsTest, LayerMatrixDecidesWhichLayersMeet) {
    struct Case {
        const char *a, *b;
        const char *offA, *offB;  // a pair switched off first, or none
        bool meet;
    };
    const Case cases[] = {
        {"Player", "Enemy", nullptr, nullptr, true},
        {"Player", "Enemy", "Enemy", "Player", false},
        {"PlayerBullet", "Enemy", "PlayerBullet", "Player", true},  // another pair switched off
        {"Enemy", "Enemy", "Enemy", "Enemy", false},
        {"EnemyBullet", "Shield", "Shield", "EnemyBullet", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        Field t;
        if (c.offA) t.physics().SetLayerCollision(c.offA, c.offB, false);
        t.Circle("a", {0, 0}, 0.5f, c.a);
        t.Circle("b", {0.5f, 0}, 0.5f, c.b);
        t.Frame();
        EXPECT_EQ(t.Take().size(), c.meet ? 2u : 0u);
        EXPECT_EQ(t.physics().LayersCollide(t.world.Layers().IndexOf(c.b), t.world.Layers().IndexOf(c.a)),
                  c.meet);
    }

    // Switching a pair of layers off while their colliders overlap ends the pair at the next step.
    Circle("hero", {0, 0}, 0.5f, "Player");
    Circle("enemy", {0.5f, 0}, 0.5f, "Enemy");
    Frame();
    Take();
    physics().SetLayerCollision("Player", "Enemy", false);
    Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"hero exit enemy", "enemy exit hero"}));
    physics().SetLayerCollision("Player", "Enemy", true);
    Frame();
    EXPECT_EQ(Take().size(), 2u);
}

TEST_F(PhysicsTest, DisabledCollidersAreIgnoredAndTheirPartnersGetTheExit) {
    Circle("hero", {0, 0}, 0.5f, "Player");
    CircleCollider* enemy = Circle("enemy", {0.5f, 0}, 0.5f, "Enemy");
    enemy->SetEnabled(false);
    Frame();
    Frame();
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(enemy->IsSimulated());

    enemy->SetEnabled(true);
    Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"hero enter enemy", "enemy enter hero"}));

    // Disabling the collider: only the side still simulated hears that the pair ended.
    enemy->SetEnabled(false);
    Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"hero exit enemy"}));
    enemy->SetEnabled(true);
    Frame();
    EXPECT_EQ(Take().size(), 2u);

    // The same when the whole object goes inactive, and a disabled listener hears nothing.
    enemy->GetNode()->SetActive(false);
    Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"hero exit enemy"}));
    world.FindByName("hero")->GetComponent<Recorder>()->SetEnabled(false);
    enemy->GetNode()->SetActive(true);
    Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"enemy enter hero"}));
}

TEST_F(PhysicsTest, HandlersThatDestroyOrDisableOthersAreSurvived) {
    CircleCollider* hero = Circle("hero", {10, 0}, 0.5f, "Player");
    CircleCollider* e1 = Circle("e1", {0, 0}, 0.2f, "Enemy");
    CircleCollider* e2 = Circle("e2", {0, 0.2f}, 0.2f, "Enemy");
    CircleCollider* e3 = Circle("e3", {0, -0.2f}, 0.2f, "Enemy");
    Circle("e4", {0.2f, 0}, 0.2f, "Enemy");
    physics().SetLayerCollision("Enemy", "Enemy", false);
    hero->GetNode()->GetComponent<Recorder>()->onEnter = [&](Collider& other) {
        if (&other != e1) return;
        e1->GetNode()->Destroy();  // the other side of this very event
        e2->GetNode()->Destroy();  // a later event's partner
        e3->SetEnabled(false);     // another later partner
    };
    hero->GetNode()->SetPosition({0, 0});
    Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"hero enter e1", "hero enter e4", "e4 enter hero"}));

    // The destroyed ones never come back and nobody hears of their pairs ending; e3's pair was never
    // announced, so it has no exit either.
    Frame();
    Frame();
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(world.FindByName("e1"), nullptr);
    e3->SetEnabled(true);
    Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"hero enter e3", "e3 enter hero"}));
}

// The harshest handler: everything, including its own object, is freed while delivery is under way.
TEST_F(PhysicsTest, HandlerThatUnloadsTheSceneStopsDelivery) {
    CircleCollider* hero = Circle("hero", {10, 0}, 0.5f, "Player");
    Circle("e1", {0, 0}, 0.3f, "Enemy");
    Circle("e2", {0, 0.1f}, 0.3f, "Enemy");
    hero->GetNode()->GetComponent<Recorder>()->onEnter = [&](Collider&) { world.LoadSceneNow("Other"); };
    hero->GetNode()->SetPosition({0, 0});
    Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"hero enter e1"}));
    EXPECT_EQ(physics().ColliderCount(), 0u);
    Frame();
    EXPECT_TRUE(Take().empty());
}

TEST_F(PhysicsTest, SolidPairsStartCollisionsAndTriggerPairsEnter) {
    Circle("rock", {0, 0}, 0.5f, "Default", false);
    Circle("wall", {0.5f, 0}, 0.5f, "Default", false);
    Circle("zone", {-0.6f, 0}, 0.5f, "Default", true);
    Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"rock collide wall", "wall collide rock", "rock enter zone",
                                                "zone enter rock"}));
    world.FindByName("rock")->SetPosition({10, 0});
    Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"rock exit zone", "zone exit rock"}));
}

TEST_F(PhysicsTest, BodyMovesByItsVelocityAndItsOwnCollidersNeverMeet) {
    CircleCollider* hero = Circle("hero", {0, 0}, 0.5f, "Player");
    auto* body = hero->GetNode()->AddComponent<Body>();
    Node* shield = hero->GetNode()->CreateChild("shield");
    shield->SetLayerByName("Shield");
    RecorderOn(shield);
    shield->AddComponent<CircleCollider>()->SetTrigger(true);
    Circle("enemy", {1.1f, 0}, 0.3f, "Enemy");
    physics().SetLayerCollision("Shield", "Enemy", false);

    body->SetVelocity({10, 0});
    Frame();
    EXPECT_NEAR(hero->GetNode()->Position().x, 0.2f, 1e-5f);
    EXPECT_TRUE(Take().empty());  // the shield on the hero's own body does not touch the hero
    Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"hero enter enemy", "enemy enter hero"}));
    body->SetVelocity({0, 0});
    Frame();
    EXPECT_NEAR(hero->GetNode()->Position().x, 0.4f, 1e-5f);
    EXPECT_EQ(shield->Position().x, hero->GetNode()->Position().x);
}

TEST_F(PhysicsTest, OverlapQueriesUseMasksIncludeTriggersAndSortById) {
    // A grid of colliders on two layers, some triggers; the tree's order is not the id order.
    std::vector<CircleCollider*> all;
    for (int i = 0; i < 25; ++i) {
        int cell = (i * 7) % 25;
        all.push_back(Circle("c", {static_cast<float>(cell % 5), static_cast<float>(cell / 5)}, 0.3f,
                             i % 2 ? "Enemy" : "Player", i % 3 == 0));
    }
    all[5]->SetEnabled(false);
    all[7]->GetNode()->Destroy();
    const uint32_t enemy = physics().MaskOf({"Enemy"});

    std::vector<Collider*> out;
    physics().OverlapArea({4.5f, 4.5f}, {-0.5f, -0.5f}, enemy, out);
    std::vector<uint32_t> ids;
    for (Collider* c : out) ids.push_back(c->Id());
    std::vector<uint32_t> expected;
    for (size_t i = 0; i < all.size(); ++i)
        if (i % 2 && i != 5 && i != 7) expected.push_back(all[i]->Id());
    EXPECT_EQ(ids, expected);
    EXPECT_EQ(physics().OverlapArea({-0.5f, -0.5f}, {4.5f, 4.5f}, Physics::kAllLayers, out), 23u);
    EXPECT_EQ(physics().OverlapArea({-0.5f, -0.5f}, {4.5f, 4.5f}, 0, out), 0u);

    // Exact shapes at the query's time: a teleport needs no step first.
    all[1]->GetNode()->SetPosition({20, 20});
    EXPECT_EQ(physics().OverlapPoint({20.29f, 20}, enemy, out), 1u);
    EXPECT_EQ(out[0], all[1]);
    EXPECT_EQ(physics().OverlapPoint({20.22f, 20.22f}, enemy, out),
              0u);  // inside the bounds, outside the circle
    EXPECT_EQ(physics().OverlapCircle({20.5f, 20}, 0.2f, enemy, out), 1u);
    EXPECT_EQ(physics().OverlapCircle({20.5f, 20}, 0.19f, enemy, out), 0u);
    // A thin box along the diagonal reaches a circle its bounds would also reach only when turned.
    EXPECT_EQ(physics().OverlapBox({19.5f, 19.5f}, {1.6f, 0.1f}, 45, enemy, out), 1u);
    EXPECT_EQ(physics().OverlapBox({19.5f, 19.5f}, {1.6f, 0.1f}, -45, enemy, out), 0u);
}

TEST_F(PhysicsTest, BoxesTurnMirrorAndScaleWithTheirObject) {
    struct Case {
        const char* what;
        Vec3 euler, scale;
        Vec2 offset, circleAt;
        bool touching;
    };
    // A 2 x 0.2 box against a circle of radius 0.1.
    const Case cases[] = {
        {"turned, on the diagonal", {0, 0, 45}, {1, 1, 1}, {}, {0.6f, 0.6f}, true},
        {"turned, inside its bounds only", {0, 0, 45}, {1, 1, 1}, {}, {0.6f, -0.6f}, false},
        {"scaled up in y", {0, 0, 0}, {1, 5, 0}, {}, {0, 0.55f}, true},
        {"not scaled", {0, 0, 0}, {1, 1, 1}, {}, {0, 0.25f}, false},
        {"mirrored, offset follows", {0, 180, 0}, {1, 1, 1}, {1.5f, 0}, {-2.5f, 0}, true},
        {"mirrored, old side empty", {0, 180, 0}, {1, 1, 1}, {1.5f, 0}, {2.5f, 0}, false},
        {"scale 0 meets nothing", {0, 0, 0}, {0, 0, 1}, {}, {0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Field t;
        Node* n = t.world.CreateNode("box");
        n->SetLocalEuler(c.euler);
        n->SetLocalScale(c.scale);
        auto* box = n->AddComponent<BoxCollider>();
        box->SetSize({2, 0.2f});
        box->SetOffset(c.offset);
        CircleCollider* circle = t.Circle("circle", c.circleAt, 0.1f);
        EXPECT_EQ(box->IsTouching(*circle), c.touching);
        t.Frame();
        EXPECT_EQ(t.Take().size(), c.touching ? 1u : 0u);  // the circle's side; the box has no listener
    }

    // A parent's turn counts too, and the touching test follows a move at once.
    Node* arm = world.CreateNode("arm");
    arm->SetLocalEuler({0, 0, 90});
    Node* blade = arm->CreateChild("blade");
    blade->SetLocalPosition({1, 0, 0});
    auto* box = blade->AddComponent<BoxCollider>();
    box->SetSize({1, 0.2f});
    CircleCollider* circle = Circle("circle", {0, 1.4f}, 0.1f);
    EXPECT_TRUE(box->IsTouching(*circle));
    EXPECT_NEAR(box->GetBounds().Max().y, 1.5f, 1e-5f);
    circle->GetNode()->SetPosition({1, 0});
    EXPECT_FALSE(box->IsTouching(*circle));
    circle->SetEnabled(false);
    circle->GetNode()->SetPosition({0, 1.4f});
    EXPECT_FALSE(box->IsTouching(*circle));
}

TEST_F(PhysicsTest, ConcavePolygonKeepsItsNotch) {
    Node* n = world.CreateNode("block");
    auto* poly = n->AddComponent<PolygonCollider>();
    // An L of three unit tiles, clockwise.
    ASSERT_TRUE(poly->SetPoints({{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}}));
    EXPECT_TRUE(poly->OverlapPoint({0.5f, 1.5f}));
    EXPECT_TRUE(poly->OverlapPoint({1.5f, 0.5f}));
    EXPECT_TRUE(poly->OverlapPoint({2, 1}));  // a corner
    EXPECT_FALSE(poly->OverlapPoint({1.5f, 1.5f}));
    n->SetPosition({10, 0});
    EXPECT_TRUE(poly->OverlapPoint({10.5f, 1.5f}));

    EXPECT_FALSE(poly->SetPoints({{0, 0}, {1, 1}, {2, 2}}));  // no area
    EXPECT_FALSE(poly->OverlapPoint({1, 1}));
}

TEST(PhysicsWorldTest, PhysicsLeavesWithItsWorld) {
    {
        World world;
        Physics& p = Physics::Of(world);
        EXPECT_EQ(Physics::Find(world), &p);
        world.CreateNode("n")->AddComponent<CircleCollider>();
        EXPECT_EQ(p.ColliderCount(), 1u);
    }
    World next;  // likely at the same address
    EXPECT_EQ(Physics::Find(next), nullptr);
}

}  // namespace

// Shots on probe layers sit in no tree; every contact and query comes out as when they sat in trees: shots
// flying through slow enemies, a shot standing still, shots of two probe layers that meet each other, a
// shot hidden and shown again and one moved to a tree layer and back.
TEST(PhysicsProbeTest, ProbeLayersGiveTheSameContactsAndQueries) {
    auto run = [](bool probes) {
        Field f;
        f.physics().SetLayerCollision("PlayerBullet", "PlayerBullet", false);
        f.physics().SetLayerCollision("EnemyBullet", "EnemyBullet", false);
        if (probes) {
            f.physics().SetProbeLayer("PlayerBullet");
            f.physics().SetProbeLayer("EnemyBullet");
        }
        std::vector<CircleCollider*> enemies, shots;
        for (int i = 0; i < 12; ++i)
            enemies.push_back(f.Circle(("e" + std::to_string(i)).c_str(),
                                       {static_cast<float>(i % 4) - 1.5f, static_cast<float>(i / 4) - 1},
                                       0.3f, "Enemy"));
        for (int i = 0; i < 10; ++i)
            shots.push_back(
                f.Circle(("s" + std::to_string(i)).c_str(),
                         i == 0 ? Vec2{-2.05f, -1} : Vec2{-3, static_cast<float>(i) * 0.3f - 1.5f}, 0.1f,
                         i % 3 == 0 ? "EnemyBullet" : "PlayerBullet"));
        std::vector<std::string> seen;
        std::vector<Collider*> out;
        for (int frame = 0; frame < 60; ++frame) {
            for (size_t i = 1; i < shots.size(); ++i) {  // shot 0 stands still in an enemy's way
                Node* n = shots[i]->GetNode();
                n->SetPosition(n->Position() + Vec3{0.12f, (i % 2 ? 0.02f : -0.02f), 0});
            }
            for (size_t i = 0; i < enemies.size(); ++i) {
                Node* n = enemies[i]->GetNode();
                n->SetPosition(n->Position() + Vec3{i % 2 ? 0.01f : -0.01f, 0, 0});
            }
            if (frame == 10) shots[4]->GetNode()->SetActive(false);
            if (frame == 20) shots[4]->GetNode()->SetActive(true);
            if (frame == 25) shots[5]->GetNode()->SetLayerByName("Default");
            if (frame == 35) shots[5]->GetNode()->SetLayerByName("PlayerBullet");
            f.Frame();
            for (std::string& t : f.Take()) seen.push_back(std::to_string(frame) + " " + t);
            f.physics().OverlapCircle({0, 0}, 1.2f, Physics::kAllLayers, out);
            std::string q = std::to_string(frame) + " query";
            for (Collider* c : out) q += " " + c->GetNode()->Name();
            seen.push_back(q);
        }
        return seen;
    };
    const std::vector<std::string> inTrees = run(false);
    size_t enters = 0;
    for (const std::string& s : inTrees) enters += s.find(" enter ") != std::string::npos;
    ASSERT_GT(enters, 20u) << "the shots meet enemies and each other";
    EXPECT_EQ(run(true), inTrees);
}
