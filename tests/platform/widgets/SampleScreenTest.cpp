// A screen built by a registered prefab builder, placed under a UI root's camera as the game places its
// screens, and clicked by path through the real input path.
#include "UiFixture.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/LocalText.h"

using namespace uitest;

namespace {

// A tiny screen: a panel with a caption and an OK button whose handler it wires when it is created.
class SampleScreen : public engine::Component {
    TZ_COMPONENT(SampleScreen)
  public:
    engine::Node* okButton = nullptr;  // set by the builder
    int okClicks = 0;

    SampleScreen() = default;
    SampleScreen(const SampleScreen& o) : Component(o), okButton(o.okButton) {}

  protected:
    void OnCreate() override {
        widgets::EventListener::Get(*okButton)->AddClick([this](engine::Node*) { ++okClicks; });
    }
    void OnCloned(const engine::CloneMap& map) override { map.RemapInPlace(okButton); }
};

std::unique_ptr<engine::Node> BuildSample(engine::World&) {
    auto root = std::make_unique<engine::Node>("PanelSample");
    root->AddComponent<widgets::Panel>()->depth = 10;
    engine::Node* caption = root->AddChild(std::make_unique<engine::Node>("Caption"));
    caption->AddComponent<widgets::Label>();
    caption->AddComponent<widgets::LocalizeLabel>()->key = "Ok";
    engine::Node* ok = root->AddChild(std::make_unique<engine::Node>("Ok"));
    ok->SetLocalPosition({0, -300, 0});
    ok->AddComponent<widgets::Sprite>()->SetSize(240, 90);
    widgets::MakeButton(*ok);
    root->AddComponent<SampleScreen>()->okButton = ok;
    return root;
}

using SampleScreenTest = UiFixture;

TEST_F(SampleScreenTest, ARegisteredScreenIsClickedByPath) {
    world.GetResources().RegisterPrefab("Panel/PanelSample", &BuildSample);
    widgets::LocalText::LoadFromText("English", "Ok\tOK\n");
    engine::Node* screen = world.Instantiate("Panel/PanelSample", camera);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->Name(), "PanelSample(Clone)");
    h.Step();
    auto* s = screen->GetComponent<SampleScreen>();
    EXPECT_EQ(screen->Find("Caption")->GetComponent<widgets::Label>()->Text(), "OK");

    ASSERT_TRUE(tz::test::Click(h, "UI Root/Camera/PanelSample(Clone)/Ok"));
    EXPECT_EQ(s->okClicks, 1);

    // A copy of the screen wires its own handler and never runs the original's.
    engine::Node* copy = world.Clone(*screen, camera);
    copy->SetLocalPosition({0, 600, 0});
    h.Step();
    ASSERT_TRUE(tz::test::Click(h, *copy->Find("Ok")));
    EXPECT_EQ(copy->GetComponent<SampleScreen>()->okClicks, 1);
    EXPECT_EQ(s->okClicks, 1);

    screen->SetActive(false);  // a hidden screen takes no touches
    ASSERT_TRUE(tz::test::Click(h, "UI Root/Camera/PanelSample(Clone)/Ok"));
    EXPECT_EQ(s->okClicks, 1);
}

}  // namespace
