// The game object base: its action table and animator actions, and where it stands.
#include <gtest/gtest.h>

#include <memory>

#include "core/define/GObject.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Collider.h"
#include "support/Harness.h"

namespace {

struct GObjectTest : ::testing::Test {
    tz::test::Harness h;
    engine::Node* node = nullptr;
    GObject* object = nullptr;
    engine::Animator* animator = nullptr;

    // Builds a node whose action table matches its animator: action 0 is the state Idle, 1 is
    // Move, and the integer parameter "action" holds the current number. Both clips loop and have
    // length 1.
    GObjectTest() {
        h.World().RegisterScene("Field", [](engine::Scene&, engine::World&) {});
        h.World().LoadSceneNow("Field");
        node = h.World().CreateNode("Enemy");
        object = node->AddComponent<GObject>();
        animator = node->AddComponent<engine::Animator>();
        auto controller = std::make_shared<engine::AnimatorController>();
        controller->clips = {{"Idle", 1, true, {}}, {"Move", 1, true, {}}};
        controller->states = {{"Idle", "Idle", 1}, {"Move", "Move", 1}};
        controller->parameters = {{"action", engine::AnimatorParamType::Int, 0}};
        animator->SetController(controller);
        object->AddAnimAction(0, "Idle");
        object->AddAnimAction(1, "Move");
    }
};

TEST_F(GObjectTest, ChangeAnimActionPlaysOnlyANewKnownAction) {
    EXPECT_EQ(object->GetAnimAction(1), "Move");
    // An unknown action gives an empty name.
    EXPECT_EQ(object->GetAnimAction(9), "");
    EXPECT_FALSE(object->AddAnimAction(1, "Other"));  // refused; the first name stays
    EXPECT_EQ(object->GetAnimAction(1), "Move");

    object->ChangeAnimAction(animator, 1);
    EXPECT_EQ(animator->GetInteger("action"), 1);
    EXPECT_EQ(animator->CurrentStateName(), "Move");
    h.StepSeconds(0.5f);
    // Half way through a clip of length 1 this is about 0.5. Being well above 0, it would show a
    // restart in the comparison below.
    const float into = animator->NormalizedTime();
    EXPECT_GT(into, 0.4f);
    object->ChangeAnimAction(animator, 1);  // already current: no restart
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), into);
    object->ChangeAnimAction(animator, 7);  // not in the table
    EXPECT_EQ(animator->GetInteger("action"), 1);
    // Without an animator the call is ignored, and the parameter keeps its 1.
    object->ChangeAnimAction(nullptr, 0);
    EXPECT_EQ(animator->GetInteger("action"), 1);
}

TEST_F(GObjectTest, PositionIsTheObjectsOrItsColliderCentre) {
    node->SetPosition({2, 3, 1});
    // With no collider set, the position is the object's own.
    EXPECT_EQ(object->GetPosition(), object->worldPosition());
    engine::Node* body = node->CreateChild("Body");
    body->SetLocalPosition({1, 0, 0});
    auto* box = body->AddComponent<engine::BoxCollider>();
    box->SetOffset({0.5f, -1});
    object->SetCollider2d(box);
    // Body stands at (2 + 1, 3 + 0, 1 + 0) = (3, 3, 1); the collider's offset of (0.5, -1) moves
    // that to (3.5, 2, 1).
    EXPECT_EQ(object->GetPosition(), (engine::Vec3{3.5f, 2, 1}));

    // A copy of the object uses its own collider.
    engine::Node* copy = h.World().Clone(*node);
    auto* copied = copy->GetComponent<GObject>();
    // The reference is moved to the clone's own Body. If it still pointed at the first one, the
    // copy would report the position of the object it was cloned from.
    EXPECT_EQ(copied->collider2d(), copy->Find("Body")->GetComponent<engine::BoxCollider>());
}

}  // namespace
