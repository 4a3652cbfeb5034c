// The screen base: leaving a screen, the opening animation, the selection highlight and the list-item pool.
#include <gtest/gtest.h>

#include <memory>

#include "core/define/AudioManager.h"
#include "platform/engine/Animator.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Panel.h"
#include "frame/FrameFixture.h"

namespace tz::test {
namespace {

using ScreenBase = FrameFixture;

// Adds up the log entries for `clip` over the effect sources; without an AudioManager the answer
// is 0. The log keeps growing through a test, so a caller compares two readings instead of
// expecting an absolute number.
int PlaysOf(const std::string& clip) {
    int n = 0;
    if (AudioManager* audio = AudioManager::get())
        for (auto* source : audio->EffectSources())
            for (auto& record : source->PlayLog()) n += record.clip == clip;
    return n;
}

TEST_F(ScreenBase, ExitHidesThroughTheCloseButtonOrEndsAScreenWithoutOne) {
    struct Case {
        std::string name;
        bool exitButton, background;
        // True when Exit(true) takes the screen out of the scene, so that FindPanel gives null.
        // The same flag decides the sound: a screen with either close control is only hidden and
        // plays its click once.
        bool removedOnExitTrue;
    };
    const std::vector<Case> cases = {
        {"PanelPlain", false, false, true},
        {"PanelWithClose", true, false, false},
        {"PanelWithBackground", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The factory captures the case by value, so it holds its own name and flags for as long
        // as it stays registered.
        World().GetResources().RegisterPrefab("Panel/" + c.name, [c](engine::World&) {
            auto root = BuildScreenRoot(c.name, "UI", 10);
            auto* screen = root->AddComponent<UIPanelBasic>();
            if (c.exitButton)
                screen->m_btnExit = BuildButton(*root, "BtnExit", "Close", {80, 80}, 2, {300, 300}).node;
            if (c.background)
                screen->m_btnExitBackground = BuildButton(*root, "Back", "Dim", {2000, 2000}, 0, {}).node;
            return root;
        });
        GameBasic* scene = Scene();
        UIPanelBasic* screen = scene->GetPanel(c.name);
        ASSERT_NE(screen, nullptr);
        H().StepSeconds(0.2f);  // past the sound guard of the previous case
        // Read right before Exit, so the sounds of earlier cases drop out of the difference: 0 for
        // PanelPlain, 1 for the other two.
        const int sounds = PlaysOf("Button00");
        screen->Exit(true);
        H().Step();
        EXPECT_FALSE(scene->isPanelEnable(c.name));
        EXPECT_EQ(scene->FindPanel(c.name) == nullptr, c.removedOnExitTrue);
        EXPECT_EQ(PlaysOf("Button00") - sounds, c.removedOnExitTrue ? 0 : 1);
        // Only a screen that was kept can be used again here: `screen` still points to it and
        // GetPanel brings it back for the click. For PanelPlain the pointer is not touched after
        // its removal.
        if (!c.removedOnExitTrue) {
            // The close control itself leaves the screen the same way.
            scene->GetPanel(c.name);
            ASSERT_TRUE(Click(c.exitButton ? screen->m_btnExit : screen->m_btnExitBackground));
            EXPECT_FALSE(scene->isPanelEnable(c.name));
        }
    }
}

// Two states with a clip each. Open is the default, so an animator given this controller starts in
// it, and its 0.5 s clip is what the 0.55 s step in the test outlasts.
std::shared_ptr<const engine::AnimatorController> OpeningController() {
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->clips = {{"Open", 0.5f, false, {}}, {"Idle", 1, true, {}}};
    controller->states = {{"Open", "Open", 1}, {"Idle", "Idle", 1}};
    controller->defaultState = "Open";
    return controller;
}

TEST_F(ScreenBase, TheOpeningAnimationKeepsAScreenFromBeingTheFrontOne) {
    RegisterScreen("PanelLow", 10, false);
    World().GetResources().RegisterPrefab("Panel/PanelHigh", [](engine::World&) {
        auto root = BuildScreenRoot("PanelHigh", "UI", 20);
        auto* screen = root->AddComponent<UIPanelBasic>();
        // Only the animator is handed over; m_openAnimationName is not set here, so the screen has
        // to arrive at "Open" by itself.
        screen->m_animator = root->AddComponent<engine::Animator>();
        screen->m_animator->SetController(OpeningController());
        return root;
    });
    GameBasic* scene = Scene();
    UIPanelBasic* low = scene->GetPanel("PanelLow");
    UIPanelBasic* high = scene->GetPanel("PanelHigh");
    EXPECT_FALSE(low->isPlayingAnimation());  // no animator: never animating
    EXPECT_EQ(high->m_openAnimationName, "Open");
    EXPECT_TRUE(high->isPlayingAnimation());
    // PanelHigh has order 20 against 10, yet the front screen is PanelLow while the other still
    // opens. The count takes in both, so being enabled and being in front are separate questions.
    EXPECT_EQ(scene->GetEnableFrontPanelName(), "PanelLow");
    EXPECT_EQ(scene->GetEnablePanelCount(), 2);

    H().StepSeconds(0.55f);
    EXPECT_FALSE(high->isPlayingAnimation());
    EXPECT_EQ(scene->GetEnableFrontPanelName(), "PanelHigh");
    high->m_animator->Play("Idle");  // any other state counts as animating
    EXPECT_TRUE(high->isPlayingAnimation());

    // The node stays active; its position alone takes the screen out of the count, from 2 down to
    // 1.
    high->GetNode()->SetLocalPosition({0, 1000, 0});  // parked out of sight
    EXPECT_EQ(scene->GetEnablePanelCount(), 1);
}

TEST_F(ScreenBase, ListItemsComeFromThePoolTemplateFirst) {
    RegisterScreen("PanelList", 10, false);
    UIPanelBasic* screen = Scene()->GetPanel("PanelList");
    engine::Node* table = BuildChild(*screen->GetNode(), "Table");
    widgets::Label* templ = BuildLabel(*table, "Item", {100, 40}, 1, {0, -50, 0});
    // `pool` keeps the items made so far and `used` those handed out. Both belong to the caller
    // and go into each call, so one screen can run several lists.
    std::vector<widgets::Label*> pool, used;

    auto take = [&] {
        widgets::Label* item = screen->GetObjectOfMemPool(pool, used, templ);
        // Recorded as soon as it is handed out, because the next request gets `used` to work from.
        used.push_back(item);
        return item;
    };
    widgets::Label* first = take();
    EXPECT_EQ(first, templ);
    EXPECT_EQ(first->GetNode()->Name(), "00");
    // The template was built at (0, -50, 0); being handed out moves it to its parent's origin,
    // besides renaming it to its two-digit place in the pool.
    EXPECT_EQ(first->GetNode()->LocalPosition(), (engine::Vec3{0, 0, 0}));
    widgets::Label* second = take();  // the template is in use: a copy under the same parent
    EXPECT_NE(second, templ);
    EXPECT_EQ(second->GetNode()->Parent(), table);
    EXPECT_EQ(second->GetNode()->Name(), "01");

    // Resetting empties `used` and deactivates the items but leaves them in `pool`. The next two
    // requests therefore give the same two objects in the same order, active again, and after four
    // requests the pool still holds 2.
    screen->ResetMemPoolsOfScrollIItem(pool, used);
    EXPECT_TRUE(used.empty());
    EXPECT_FALSE(first->GetNode()->ActiveSelf());
    EXPECT_EQ(take(), first);
    EXPECT_EQ(take(), second);
    EXPECT_EQ(pool.size(), 2u);
    EXPECT_TRUE(second->GetNode()->ActiveSelf());
}

TEST_F(ScreenBase, TheSelectionHighlightMovesAndShowsAMomentLater) {
    RegisterScreen("PanelSelect", 10, false);
    UIPanelBasic* screen = Scene()->GetPanel("PanelSelect");
    engine::Node* slot = BuildChild(*screen->GetNode(), "Slot");
    engine::Node* focus = BuildChild(*screen->GetNode(), "Focus");
    // Parent and offset (12, 34) are set within the call, while the highlight is switched off and
    // comes on only after a short delay.
    screen->SelectionFocus(focus, slot, true, 12, 34);
    EXPECT_FALSE(focus->ActiveSelf());
    EXPECT_EQ(focus->Parent(), slot);
    EXPECT_EQ(focus->LocalPosition(), (engine::Vec3{12, 34, 0}));
    // Two frames are still within the delay; the further 0.05 s carry it past the end.
    H().Step(2);
    EXPECT_FALSE(focus->ActiveSelf());
    H().StepSeconds(0.05f);
    EXPECT_TRUE(focus->ActiveSelf());
    screen->SelectionFocus(focus, slot, false, 0, 0);
    // Well beyond the delay that showed the highlight before, so staying hidden here means that no
    // showing is pending.
    H().StepSeconds(0.2f);
    EXPECT_FALSE(focus->ActiveSelf());
}

}  // namespace
}  // namespace tz::test
