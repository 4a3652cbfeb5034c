// Lifecycle order, activation changes inside steps, deferred destruction and weak handles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/World.h"

using namespace engine;

namespace {

// Points at the running fixture's list, or is null between tests; Trace then drops its entries.
std::vector<std::string>* g_trace = nullptr;
void Trace(const std::string& s) {
    if (g_trace) g_trace->push_back(s);
}

// Logs each lifecycle step as "<id>.<step>". The two flags make it hide or destroy its own object
// from inside a step, where a careless walk over the objects would go wrong.
class Recorder : public Component {
    TZ_COMPONENT(Recorder)
  public:
    std::string id = "r";
    bool hideSelfOnEnable = false;
    bool destroySelfOnFrame = false;

  protected:
    void OnCreate() override { Trace(id + ".create"); }
    void OnEnable() override {
        Trace(id + ".enable");
        // Re-enters the activation code while it is still switching this very object on.
        if (hideSelfOnEnable) GetNode()->SetActive(false);
    }
    void OnStart() override { Trace(id + ".start"); }
    void OnFrame() override {
        Trace(id + ".frame");
        if (destroySelfOnFrame) GetNode()->Destroy();
    }
    void OnLateFrame() override { Trace(id + ".late"); }
    void OnDisable() override { Trace(id + ".disable"); }
    void OnDestroy() override { Trace(id + ".destroy"); }
};

// Creates another object in its frame step.
class Spawner : public Component {
    TZ_COMPONENT(Spawner)
  protected:
    void OnFrame() override {
        // Spawns once only; otherwise the second step would add the creation of another object to
        // the trace.
        if (done) return;
        done = true;
        auto n = std::make_unique<Node>("spawned");
        // The id must be set while the node is detached: creation is logged as the node joins the
        // scene, and would otherwise read "r.create".
        n->AddComponent<Recorder>()->id = "s";
        GetWorld().ActiveScene()->AddRoot(std::move(n));
    }
    bool done = false;
};

// Builds the object detached, as a prefab builder does, so the id is set before its creation step.
Recorder* Make(World& world, const char* name, const char* id) {
    auto n = std::make_unique<Node>(name);
    auto* r = n->AddComponent<Recorder>();
    r->id = id;
    world.ActiveScene()->AddRoot(std::move(n));
    // Still valid after the move: the scene has taken over ownership of the node, but node and
    // component stay where they are.
    return r;
}

// Points the shared trace at its own list and loads an empty scene, so that nodes made by the
// tests have an active scene to live in.
struct LifecycleTest : ::testing::Test {
    std::vector<std::string> trace;
    World world;
    LifecycleTest() {
        g_trace = &trace;
        world.RegisterScene("Empty", [](Scene&, World&) {});
        world.LoadSceneNow("Empty");
    }
    // Runs before the members are destroyed, so the steps logged while the world is torn down are
    // dropped.
    ~LifecycleTest() override { g_trace = nullptr; }
};

TEST_F(LifecycleTest, StepsRunInOrder) {
    Node* n = world.CreateNode("a");
    n->AddComponent<Recorder>();
    world.Step(0.016f);
    // Hidden first, then destroyed: the disable step must come once, not again on destruction, and
    // the second step must bring no further frame.
    n->SetActive(false);
    n->Destroy();
    world.Step(0.016f);
    EXPECT_EQ(trace, (std::vector<std::string>{"r.create", "r.enable", "r.start", "r.frame", "r.late",
                                               "r.disable", "r.destroy"}));
}

TEST_F(LifecycleTest, BuilderFieldsAreSetBeforeCreateAndInactiveObjectsWait) {
    auto detached = std::make_unique<Node>("p");
    auto* r = detached->AddComponent<Recorder>();
    r->id = "built";  // as a prefab builder would
    detached->SetActive(false);
    Node* n = world.ActiveScene()->AddRoot(std::move(detached));
    world.Step(0.016f);
    EXPECT_TRUE(trace.empty()) << "an inactive object is not created";
    n->SetActive(true);
    world.Step(0.016f);
    EXPECT_EQ(trace, (std::vector<std::string>{"built.create", "built.enable", "built.start", "built.frame",
                                               "built.late"}));
}

TEST_F(LifecycleTest, HidingItselfInEnableLeavesItDisabledAndSkipsChildren) {
    Node* n = world.CreateNode("a");
    // Hidden before the component is added, so that creation waits and the flag is in place when
    // the enable step runs.
    n->SetActive(false);
    auto* r = n->AddComponent<Recorder>();
    r->hideSelfOnEnable = true;
    Node* child = n->CreateChild("child");
    child->AddComponent<Recorder>()->id = "c";
    n->SetActive(true);
    EXPECT_FALSE(n->ActiveInHierarchy());
    EXPECT_FALSE(child->ActiveInHierarchy());
    world.Step(0.016f);
    // The child has no entry at all, not even its creation: the parent was hidden again before
    // activation went down to it. The parent has no start either.
    EXPECT_EQ(trace, (std::vector<std::string>{"r.create", "r.enable", "r.disable"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringFrameStartsNextFrame) {
    world.CreateNode("spawner")->AddComponent<Spawner>();
    world.Step(0.016f);
    // The new object is created and enabled within the frame pass, but gets no start, frame or
    // late step until the next frame, even though the late pass had yet to run.
    EXPECT_EQ(trace, (std::vector<std::string>{"s.create", "s.enable"}));
    trace.clear();
    world.Step(0.016f);
    EXPECT_EQ(trace, (std::vector<std::string>{"s.start", "s.frame", "s.late"}));
}

TEST_F(LifecycleTest, DestructionDuringFrameIsDeferredAndHandlesGoNull) {
    auto* ra = Make(world, "a", "a");
    Node* a = ra->GetNode();
    ra->destroySelfOnFrame = true;
    // A second object shows that each pass covers all objects before the next one begins: both
    // starts come before the first frame entry.
    Make(world, "b", "b");
    // Taken while the object is alive; the raw pointers a and ra must not be used after the step.
    Handle<Node> ha = a->GetHandle();
    Handle<Recorder> hr = ra->HandleAs<Recorder>();
    world.Step(0.016f);
    // a keeps its steps until the end of the frame, then leaves.
    EXPECT_EQ(trace,
              (std::vector<std::string>{"a.create", "a.enable", "b.create", "b.enable", "a.start", "b.start",
                                        "a.frame", "b.frame", "a.late", "b.late", "a.disable", "a.destroy"}));
    EXPECT_FALSE(ha);
    EXPECT_FALSE(hr);
    EXPECT_EQ(world.ActiveScene()->FindRoot("a"), nullptr);
    // A new object may reuse the slot; the old handle stays null.
    Node* c = world.CreateNode("c");
    EXPECT_FALSE(ha);
    EXPECT_EQ(c->GetHandle().Get(), c);
}

TEST_F(LifecycleTest, DisablingAComponentAndDestroyingOneComponent) {
    Node* n = world.CreateNode("a");
    auto* r = n->AddComponent<Recorder>();
    world.Step(0.016f);
    trace.clear();
    // Takes effect at once, and the step after it logs nothing. Enabling again brings the enable
    // step but no second create or start.
    r->SetEnabled(false);
    world.Step(0.016f);
    r->SetEnabled(true);
    world.Step(0.016f);
    // Deferred like the destruction of a node: the component still gets its frame and late steps
    // before it is disabled and destroyed. Its node stays.
    r->Destroy();
    world.Step(0.016f);
    EXPECT_EQ(trace, (std::vector<std::string>{"r.disable", "r.enable", "r.frame", "r.late", "r.frame",
                                               "r.late", "r.disable", "r.destroy"}));
    EXPECT_EQ(n->GetComponent<Recorder>(), nullptr);
    EXPECT_NE(world.ActiveScene()->FindRoot("a"), nullptr);
}

TEST_F(LifecycleTest, SceneChangeDestroysAllButKeptObjects) {
    world.RegisterScene("Next", [](Scene& s, World&) { s.CreateNode("fresh"); });
    Node* kept = Make(world, "kept", "k")->GetNode();
    // The kept object goes through the change untouched, without even a disable and enable, and
    // remains the same object.
    world.KeepAcrossScenes(kept);
    Make(world, "gone", "g");
    world.Step(0.016f);
    trace.clear();
    world.LoadScene("Next");
    // Asking twice in one frame is on purpose: the trace must show a single teardown.
    world.LoadScene("Next");
    world.Step(0.016f);
    EXPECT_EQ(trace,
              (std::vector<std::string>{"k.frame", "g.frame", "k.late", "g.late", "g.disable", "g.destroy"}));
    EXPECT_EQ(world.ActiveScene()->Name(), "Next");
    EXPECT_NE(world.ActiveScene()->FindRoot("fresh"), nullptr);
    EXPECT_EQ(world.FindByName("gone"), nullptr);
    EXPECT_EQ(world.FindByName("kept"), kept);
}

TEST_F(LifecycleTest, ComponentLookUpsAcrossTreeAndScenes) {
    Node* root = world.CreateNode("root");
    Node* mid = root->CreateChild("mid");
    Node* leaf = mid->CreateChild("leaf");
    auto* r = leaf->AddComponent<Recorder>();
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), r);
    // The search upwards starts at the node itself, so a component on the leaf is its own answer.
    EXPECT_EQ(leaf->GetComponentInParent<Recorder>(), r);
    EXPECT_EQ(root->Find("mid/leaf"), leaf);
    EXPECT_EQ(root->Find("mid/none"), nullptr);
    // Hiding the middle node hides the leaf as well. Look-ups then pass it over unless true is
    // given, which includes inactive objects.
    mid->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), r);
    EXPECT_EQ(world.FindComponent<Recorder>(), nullptr);
    EXPECT_EQ(world.FindComponent<Recorder>(true), r);
}

}  // namespace
