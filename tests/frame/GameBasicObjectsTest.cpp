// The object half of the scene controller: the shared pool, damage numbers, the game camera fit, touch
// tests and the shake table.
#include <gtest/gtest.h>

#include "FrameFixture.h"
#include "platform/engine/Camera.h"
#include "platform/widgets/Panel.h"
#include "frame/OnceAnimation.h"

namespace tz::test {
namespace {

using ScenePool = FrameFixture;
using SceneCamera = FrameFixture;

// Runs the scene controller's object functions in a loaded test scene and checks pooling, damage
// numbers, camera fit, position conversion and shakes. Pooled objects are found by a key made from
// their prefab name, and hiding an object is what frees it for the next request. Damage numbers
// use separate pools, one for each style, and turn game positions into UI positions. Several
// switches, such as power saving, are statics, so the tests set them back after use.
std::unique_ptr<engine::Node> Effect(engine::World&) {
    auto root = std::make_unique<engine::Node>("Effect");
    root->AddComponent<OnceAnimation>()->m_lifetime = 1;
    return root;
}

TEST_F(ScenePool, ReusesTheFirstHiddenObjectOfTheSameKeyAndDropsDestroyedOnes) {
    // One prefab is found by its short name under the general folder, the other by a path that the
    // caller gives in full.
    World().GetResources().RegisterPrefab("Prefabs/00 Gen/EffHit", &Effect);
    World().GetResources().RegisterPrefab("Effect/Hit 01", &Effect);
    GameBasic* scene = Scene();
    engine::Node* parent = scene->m_camera[1]->GetNode();

    engine::Node* a = scene->CreateObjectOfPool("EffHit", {1, 2, 0}, nullptr);
    // Without a position the object is placed at 1000, 1000.
    engine::Node* b = scene->CreateObjectOfPool("EffHit", nullptr);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);  // the first is still shown
    EXPECT_EQ(a->Name(), "EffHit");
    EXPECT_EQ(a->Parent(), scene->GetNode());
    EXPECT_EQ(a->Position(), (engine::Vec3{1, 2, 0}));
    EXPECT_EQ(b->Position(), (engine::Vec3{1000, 1000, 0}));
    ASSERT_EQ(scene->PooledObjects().size(), 2u);
    // Numbers start at 1000 because the fixture sets the static counter back before each test.
    EXPECT_EQ(scene->PooledObjects()[0].idnr, 1000);
    EXPECT_EQ(scene->PooledObjects()[1].idnr, 1001);

    // Hiding is all it takes to give an object back; it keeps its entry and its place in the list.
    a->SetActive(false);
    // Lets time pass so that the new last-use time differs from the one set at creation.
    H().StepSeconds(0.5f);
    EXPECT_EQ(scene->CreateObjectOfPool("EffHit", {5, 5, 0}, nullptr), a);  // no parent: it stays put
    EXPECT_EQ(a->Position(), (engine::Vec3{1, 2, 0}));
    EXPECT_FLOAT_EQ(scene->PooledObjects()[0].lastUseTime,
                    static_cast<float>(World().GetTime().realtimeSinceStartup));
    // Hidden again, since a shown object counts as in use and the next call would create another.
    a->SetActive(false);
    // With a parent given, the reused object is moved under it and takes the new position.
    EXPECT_EQ(scene->CreateObjectOfPool("EffHit", {5, 6, 0}, parent), a);
    EXPECT_EQ(a->Parent(), parent);
    EXPECT_EQ(a->Position(), (engine::Vec3{5, 6, 0}));

    // A name with a "/" is a path of its own and keys by its last two parts.
    engine::Node* hit = scene->CreateObjectOfPool("Effect/Hit 01", nullptr);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->Name(), "Effect_Hit01");
    // A name without a prefab gives null, so callers must check the result.
    EXPECT_EQ(scene->CreateObjectOfPool("Missing", nullptr), nullptr);

    b->Destroy();
    // Lets the destruction take effect before the pool is searched again.
    H().Step();
    scene->CreateObjectOfPool("EffHit", nullptr);
    // The pool held a, b and hit. Since a is shown it cannot be reused, so one entry goes, one
    // comes, and the count stays 3.
    EXPECT_EQ(scene->PooledObjects().size(), 3u);  // b's entry went, a new object came

    // The text need not be a whole key: "Eff" matches both EffHit and Effect_Hit01.
    scene->DisableObjectsOfPool("Eff");
    for (const PooledObject& p : scene->PooledObjects()) EXPECT_FALSE(p.sceneObject.Get()->ActiveSelf());
    // After a second all entries have been idle for longer than the 0.5 seconds allowed below.
    H().StepSeconds(1);
    scene->RemoveObjectOfPool(0.5f);
    EXPECT_TRUE(scene->PooledObjects().empty());
}

TEST_F(ScenePool, KeysComeFromTheLastTwoPartsWithoutBlanks) {
    // Blanks go only from names with a "/", so "Solo name" keeps its own. Parts before the last
    // two are dropped, so paths that differ only there share a key.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"EffHit", "EffHit"},
        {"Effect/Hit 01", "Effect_Hit01"},
        {"Prefabs/Effect/Big Boom", "Effect_BigBoom"},
        {"Solo name", "Solo name"},
    };
    for (const auto& [name, key] : cases) EXPECT_EQ(GameBasic::PoolKey(name), key) << name;
}

TEST_F(ScenePool, DamageNumbersComeFromTheirStylesPoolAtTheGamePosition) {
    GameBasic* scene = Scene();
    // A pool of one style under the front UI root.
    engine::Node* fore = scene->panelFore->GetNode();
    engine::Node* holder = fore->CreateChild("DamagePool");
    engine::Node* templ = holder->CreateChild("Number");
    auto* number = templ->AddComponent<OnceAnimation>();
    // The number stays up for a second, so it is still shown when the test looks for it.
    number->m_lifetime = 1;
    number->m_strUILabel = templ->AddComponent<widgets::Label>();
    auto* pool = holder->AddComponent<OnceAnimMemPool>();
    pool->m_content = number;
    pool->m_reservesize = 2;
    // The place in this array is the style number, so style 0 is the only one here.
    scene->memPoolDamageFont = {pool};
    H().Step();

    scene->CreateDamageFont(1, "12", {1, 2, 0}, 1.5f);  // a style past the array: nothing
    // Power saving suppresses damage numbers. The flag is static and is cleared again for the
    // calls that follow.
    GameDefine::Define::enablePowerSaving = 1;
    scene->CreateDamageFont(0, "12", {1, 2, 0}, 1.5f);
    GameDefine::Define::enablePowerSaving = 0;
    // Neither of the two calls may have shown an entry.
    for (const auto& e : pool->Entries()) EXPECT_FALSE(e.instance.Get()->GetNode()->ActiveSelf());

    scene->CreateDamageFont(0, "12", {1, 2, 0}, 1.5f);
    OnceAnimation* shown = nullptr;
    for (const auto& e : pool->Entries())
        if (e.instance.Get()->GetNode()->ActiveSelf()) shown = e.instance.Get();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->m_strUILabel->Text(), "12");
    // One game unit is 192 pixels (1920 / 2 / 5); the jitter is up to 0.2 and 0.1 units.
    const engine::Vec3 at = shown->GetNode()->LocalPosition();
    // Game x 1 lands near 192 and y 2 near 384. The tolerance is the largest jitter plus a little
    // for rounding.
    EXPECT_NEAR(at.x, 192, 0.2f * 192 + 0.01f);
    EXPECT_NEAR(at.y, 384, 0.1f * 192 + 0.01f);
    EXPECT_EQ(shown->GetNode()->LocalScale(), (engine::Vec3{1.5f, 1.5f, 1}));
}

TEST_F(SceneCamera, TheGameCameraFitsTheScreenShape) {
    struct Case {
        float w, h;
        bool withCamera;
        float halfHeight;
        bool horizontal;
    };
    const std::vector<Case> cases = {
        {1080, 1920, true, 5 * (1920.0f / 1080) / 1.875f, false},
        {1536, 2048, true, 5, true},
        {1080, 1920, false, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
        // Cleared for each case, so a true left by the case before cannot pass for this one's
        // result.
        GameDefine::Define::isHorizontalScreen = false;
        World().SetScreenSize(c.w, c.h);
        GameBasic* scene = Scene();
        const float got = scene->Submit2dCameraRatio(c.withCamera ? scene->m_camera2d : nullptr);
        EXPECT_NEAR(got, c.halfHeight, 1e-4f);
        if (c.withCamera) {
            EXPECT_NEAR(scene->m_camera2d->orthographicSize, c.halfHeight, 1e-4f);
        }
        EXPECT_EQ(GameDefine::Define::isHorizontalScreen, c.horizontal);
        EXPECT_TRUE(GameBasic::screenNeverSleeps);
    }
    // Checks the expected value itself against a plain number, since the table works it out with a
    // formula.
    EXPECT_NEAR(cases[0].halfHeight, 4.741f, 1e-3f);
}

TEST_F(SceneCamera, TouchTestsAndTheShakeTable) {
    GameBasic* scene = Scene();
    // Half-height 5 on a 1920-pixel screen: 192 pixels a unit, the origin in the middle.
    const float onEdge = scene->m_camera2d->ScreenToWorldPoint({540 + 192, 960, 0}).x;
    EXPECT_NEAR(onEdge, 1, 1e-5f);
    // The test is strictly less than: a touch at the radius misses, and one just inside hits.
    EXPECT_FALSE(scene->IntersectCircleTouch({0, 0, 0}, {540 + 192, 960}, onEdge));  // exactly on the radius
    EXPECT_TRUE(scene->IntersectCircleTouch({0, 0, 0}, {540 + 192, 960}, onEdge * 1.001f));
    const engine::Vec3 ui = scene->ConvertGamePositionToUIPosition({1, -1, 0});
    EXPECT_NEAR(ui.x, 192, 1e-3f);
    EXPECT_NEAR(ui.y, -192, 1e-3f);
    // The two conversions undo each other within rounding.
    const engine::Vec3 back = scene->ConvertUIPositionToGamePosition(ui);
    EXPECT_NEAR(back.x, 1, 1e-4f);
    EXPECT_NEAR(back.y, -1, 1e-4f);

    // Records the calls instead of moving anything, and reports shaking once there has been a
    // call.
    struct Shaker : CameraShaker {
        std::vector<std::tuple<float, float, int>> plays;
        void PlayObjectShake(float d, float s, int n) override { plays.emplace_back(d, s, n); }
        bool isShaking() const override { return !plays.empty(); }
    } shaker;
    scene->m_cameraShake = &shaker;
    scene->PlayShakeObject(1);
    scene->PlayShakeObject(2);
    scene->PlayShakeObject(7);
    GameDefine::Define::enablePowerSaving = 1;
    // With power saving on, this shake is dropped, which is why four calls leave three entries.
    scene->PlayShakeObject(1);
    GameDefine::Define::enablePowerSaving = 0;
    using P = std::tuple<float, float, int>;
    EXPECT_EQ(shaker.plays, (std::vector<P>{P{0.2f, 50, 3}, P{0.5f, 50, 5}, P{0.03f, 40, 2}}));
    EXPECT_TRUE(scene->isCameraShaking());
    // The shaker is a local object, so the scene must let go of its pointer before the test
    // returns.
    scene->m_cameraShake = nullptr;
}

}  // namespace
}  // namespace tz::test
