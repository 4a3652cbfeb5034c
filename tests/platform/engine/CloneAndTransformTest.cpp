// Instancing (prefabs and subtree clones) and the transform maths.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "platform/engine/World.h"

using namespace engine;

namespace {

// Component used as clone cargo: each field stands for one way a copy can treat data. The number
// is copied, the pointer is copied and then remapped, and the handler and the creation count start
// afresh in the copy.
class Cell : public Component {
    TZ_COMPONENT(Cell)
  public:
    int value = 0;
    Node* label = nullptr;                 // points into its own subtree
    std::function<void()> runtimeHandler;  // added at run time: never copied
    // Not taken over by the copy constructor, so a clone starts at 0 and a 1 there proves that its
    // own creation step ran exactly once.
    int created = 0;

    Cell() = default;
    // Written out by hand so that runtimeHandler and created keep their defaults. The label still
    // points into the source's subtree at this point; OnCloned puts that right. A new field that
    // clones must carry has to be added to this list, or it is silently reset.
    Cell(const Cell& o) : Component(o), value(o.value), label(o.label) {}

  protected:
    void OnCreate() override { ++created; }
    // Swaps the copied pointer for its counterpart in the new subtree. Without it the clone's
    // label would go on pointing at the template's child.
    void OnCloned(const CloneMap& map) override { map.RemapInPlace(label); }
};

TEST(Instancing, CloneCopiesDataRemapsInnerReferencesAndDropsRuntimeState) {
    World world;
    Node* tmpl = world.CreateNode("Item");
    Node* lbl = tmpl->CreateChild("Label");
    tmpl->SetLocalPosition({3, 4, 0});
    auto* cell = tmpl->AddComponent<Cell>();
    cell->value = 7;
    cell->label = lbl;
    cell->runtimeHandler = [] {};
    int ticks = 0;
    // The lambda counts through a reference, so a timer copied along with the component would
    // raise the same counter and the step below would give 2 instead of 1.
    cell->InvokeRepeating([&] { ++ticks; }, 0, 0.1f);

    Node* copy = world.Clone(*tmpl, nullptr);
    auto* cc = copy->GetComponent<Cell>();
    ASSERT_NE(cc, nullptr);
    EXPECT_EQ(copy->Name(), "Item(Clone)");
    EXPECT_EQ(copy->Find("Label")->Name(), "Label");
    EXPECT_EQ(cc->value, 7);
    EXPECT_EQ(cc->label, copy->Find("Label"));
    EXPECT_FALSE(cc->runtimeHandler);
    // Checked before any step: the creation step has already run by the time Clone returns.
    EXPECT_EQ(cc->created, 1);
    EXPECT_EQ(copy->LocalPosition(), (Vec3{3, 4, 0}));
    world.Step(0.1f);
    EXPECT_EQ(ticks, 1) << "timers belong to the original only";
}

TEST(Instancing, PrefabByPathAndMissingPrefab) {
    World world;
    // The builder returns a detached node, so value is set before the node enters the world. Its
    // own name is dropped: the instance is named after the last part of the path plus "(Clone)".
    world.GetResources().RegisterPrefab("Prefabs/00 Gen/Thing", [](World&) {
        auto n = std::make_unique<Node>("ignored");
        n->AddComponent<Cell>()->value = 42;
        return n;
    });
    Node* parent = world.CreateNode("parent");
    Node* a = world.Instantiate("Prefabs/00 Gen/Thing", parent);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Name(), "Thing(Clone)");
    EXPECT_EQ(a->Parent(), parent);
    EXPECT_EQ(a->GetComponent<Cell>()->value, 42);
    EXPECT_EQ(a->GetComponent<Cell>()->created, 1);
    EXPECT_EQ(world.Instantiate("Prefabs/00 Gen/Missing"), nullptr);
    // A path that climbs upwards and an ordinary path with nothing behind it are both expected to
    // give an empty result, as the missing prefab above gives null.
    EXPECT_FALSE(world.GetResources().LoadText("../etc/passwd"));
    EXPECT_FALSE(world.GetResources().LoadText("Data/Missing"));
}

TEST(Transform, WorldLocalConversionsWithRotationScaleAndZeroZ) {
    World world;
    Node* p = world.CreateNode("p");
    p->SetLocalPosition({10, 0, 0});
    p->SetLocalEuler({0, 0, 90});
    // The zero z scale is deliberate: the inverse conversion below would otherwise have to divide
    // by it.
    p->SetLocalScale({2, 2, 0});
    Node* c = p->CreateChild("c");
    c->SetLocalPosition({1, 0, 0});
    // Scale first, then turn, then move: (1, 0) becomes (2, 0), turned by 90 degrees (0, 2), and
    // with the parent's position (10, 2).
    Vec3 w = c->Position();
    EXPECT_NEAR(w.x, 10, 1e-4);
    EXPECT_NEAR(w.y, 2, 1e-4);
    Vec3 back = p->InverseTransformPoint({10, 2, 5});
    EXPECT_NEAR(back.x, 1, 1e-4);
    EXPECT_NEAR(back.y, 0, 1e-4);
    EXPECT_EQ(back.z, 0) << "a zero z scale is not divided by";
    // The setter runs the same chain backwards: (12, 0) less (10, 0) is (2, 0), turned back (0,
    // -2), divided by the scale (0, -1).
    c->SetPosition({12, 0, 0});
    EXPECT_NEAR(c->LocalPosition().x, 0, 1e-4);
    EXPECT_NEAR(c->LocalPosition().y, -1, 1e-4);
    EXPECT_EQ(c->LossyScale(), (Vec3{2, 2, 0}));

    // Euler angles read back as set, also a 180 degree flip.
    c->SetLocalEuler({0, 180, 0});
    EXPECT_EQ(c->LocalEuler().y, 180);
    // The expected world angles hold the child's own 180 about y beside the parent's 90 about z.
    EXPECT_EQ(c->EulerAngles(), (Vec3{0, 180, 90}));

    // Re-parenting keeps the world position.
    Node* q = world.CreateNode("q");
    Vec3 before = c->Position();
    c->SetParent(q);
    EXPECT_NEAR(c->Position().x, before.x, 1e-4);
    EXPECT_NEAR(c->Position().y, before.y, 1e-4);
    EXPECT_EQ(p->ChildCount(), 0u);
}

TEST(Transform, CameraConversionsRoundTrip) {
    World world;
    world.SetScreenSize(1080, 1920);
    Node* n = world.CreateNode("cam");
    n->SetLocalPosition({2, 3, -10});
    auto* cam = n->AddComponent<Camera>();
    // Half the height of the view in world units. At 1080 x 1920 the half width is 5 * 1080 / 1920
    // = 2.8125, so the top right corner lies at (4.8125, 8).
    cam->orthographicSize = 5;
    Vec3 centre = cam->ScreenToWorldPoint({540, 960, 10});
    EXPECT_NEAR(centre.x, 2, 1e-4);
    EXPECT_NEAR(centre.y, 3, 1e-4);
    Vec3 top = cam->ViewportToWorldPoint({1, 1, 0});
    EXPECT_NEAR(top.y, 8, 1e-4);
    EXPECT_NEAR(top.x, 2 + 5 * 1080.0f / 1920.0f, 1e-4);
    Vec3 s = cam->WorldToScreenPoint({2.5f, 4, 0});
    Vec3 w = cam->ScreenToWorldPoint(s);
    EXPECT_NEAR(w.x, 2.5f, 1e-4);
    EXPECT_NEAR(w.y, 4, 1e-4);
    EXPECT_EQ(world.MainCamera(), cam);
}

TEST(MainThread, ActionsPostedFromAnotherThreadComeOutInOrder) {
    World world;
    std::vector<int> seen;
    std::thread t([&] {
        // The loop counter is captured by value, while seen is shared by reference. Posting only
        // queues the actions; the vector is touched when the test's own thread runs them.
        for (int i = 0; i < 3; ++i) world.MainThread().Post([&seen, i] { seen.push_back(i); });
    });
    // Joining before draining matters: the loop stops at the first empty result, so it could end
    // early while the other thread was still posting.
    t.join();
    while (auto a = world.MainThread().TakeOne()) (*a)();
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
}

TEST(InputState, KeyPressAndReleaseBeforeAFrameAreBothSeen) {
    World world;
    // Press and release both arrive before a frame. They are spread over two frames, down in the
    // first and up in the second, so that game code polling once per frame sees both; the third
    // frame shows neither.
    world.GetInput().TapKey(Key::Escape);
    world.Step(0.016f);
    EXPECT_TRUE(world.GetInput().GetKeyDown(Key::Escape));
    EXPECT_FALSE(world.GetInput().GetKeyUp(Key::Escape));
    world.Step(0.016f);
    EXPECT_TRUE(world.GetInput().GetKeyUp(Key::Escape));
    world.Step(0.016f);
    EXPECT_FALSE(world.GetInput().GetKeyUp(Key::Escape));

    world.GetInput().QueueTouch(0, {10, 20}, TouchPhase::Began);
    world.Step(0.016f);
    ASSERT_EQ(world.GetInput().TouchCount(), 1);
    EXPECT_EQ(world.GetInput().GetTouch(0).phase, TouchPhase::Began);
    world.GetInput().QueueTouch(0, {15, 20}, TouchPhase::Moved);
    world.Step(0.016f);
    EXPECT_EQ(world.GetInput().GetTouch(0).deltaPosition, (Vec2{5, 0}));
    world.GetInput().QueueTouch(0, {15, 20}, TouchPhase::Ended);
    world.Step(0.016f);
    // The count is checked after a second step, once the frame that takes in the end of the touch
    // has passed.
    world.Step(0.016f);
    EXPECT_EQ(world.GetInput().TouchCount(), 0);

    // Began and moved before one frame saw them: still begun, at the moved position.
    world.GetInput().QueueTouch(1, {1, 1}, TouchPhase::Began);
    world.GetInput().QueueTouch(1, {4, 5}, TouchPhase::Moved);
    world.Step(0.016f);
    ASSERT_EQ(world.GetInput().TouchCount(), 1);
    // GetTouch takes a position in the list of current touches, not the finger id: finger 1 is
    // alone, so it is read at 0.
    EXPECT_EQ(world.GetInput().GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(world.GetInput().GetTouch(0).position, (Vec2{4, 5}));
}

}  // namespace
