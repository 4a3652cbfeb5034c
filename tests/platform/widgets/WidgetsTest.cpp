// Widget geometry and the smaller controls: bounds of subtrees, labels, sprites, sliders, toggles, popup
// lists, anchors, textures, the immediate draw list and the world renderers.
#include <filesystem>
#include <fstream>

#include "UiFixture.h"
#include "platform/widgets/Anchor.h"
#include "platform/widgets/Gui.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/PopupList.h"
#include "platform/widgets/ProgressBar.h"
#include "platform/widgets/Texture.h"
#include "platform/widgets/Toggle.h"
#include "platform/widgets/WorldRenderers.h"

using namespace uitest;
using engine::Vec2;
using engine::Vec3;

namespace {

using WidgetsTest = UiFixture;

// Checks widget geometry and small controls against numbers worked out by hand. Tests of plain
// values build a widget on its own, while those that need input, layout or a GUI step use nodes in
// the fixture's world. Taps go through TapWorld, which converts world points to screen points and
// steps two frames, so handlers have run before the checks. Change handlers write to local lists,
// which lets a test check how often and in what order a control reports. Sizes are centred on the
// node unless a pivot says otherwise, and y points up.
TEST_F(WidgetsTest, SubtreeBoundsWithAndWithoutHiddenWidgets) {
    engine::Node* item = camera->CreateChild("item");
    item->SetLocalPosition({500, 500, 0});  // bounds are relative: the item's own place does not matter
    item->AddComponent<widgets::Sprite>()->SetSize(100, 40);  // centred: -50..50 x -20..20
    engine::Node* child = item->CreateChild("icon");
    child->SetLocalPosition({80, 0, 0});
    child->SetLocalScale({2, 2, 1});
    auto* icon = child->AddComponent<widgets::Sprite>();
    icon->SetSize(20, 20);  // 40 x 40 after scaling, centred at x 80: 60..100
    engine::Node* hidden = item->CreateChild("hidden");
    hidden->AddComponent<widgets::Label>()->SetSize(10, 200);  // -100..100 in y
    hidden->SetActive(false);

    // The box joins x -50..50 with 60..100, and the gap between them counts as covered. The hidden
    // label adds nothing until the third argument is true, when its height widens y to -100..100.
    engine::Bounds b = widgets::RelativeWidgetBounds(*item, *item);
    EXPECT_EQ(b.Min(), (Vec3{-50, -20, 0}));
    EXPECT_EQ(b.Max(), (Vec3{100, 20, 0}));
    b = widgets::RelativeWidgetBounds(*item, *item, true);
    EXPECT_EQ(b.Min(), (Vec3{-50, -100, 0}));
    EXPECT_EQ(b.Max(), (Vec3{100, 100, 0}));
    icon->SetEnabled(false);  // a widget switched off is not drawn and not measured
    b = widgets::RelativeWidgetBounds(*item, *item);
    EXPECT_EQ(b.Max(), (Vec3{50, 20, 0}));
    // Only the item's own sprite is left, so the centre is the item's place. With the icon still
    // measured, x would run to 600 and the centre would lie at 525.
    b = widgets::AbsoluteWidgetBounds(*item);
    EXPECT_EQ(b.center, (Vec3{500, 500, 0}));
    // A subtree without widgets gives a box of zero size.
    EXPECT_EQ(widgets::RelativeWidgetBounds(*camera, *camera->CreateChild("empty")).Size(), (Vec3{}));
}

TEST_F(WidgetsTest, PivotPlacesTheRectangle) {
    struct Case {
        widgets::Pivot pivot;
        engine::Rect rect;
    } cases[] = {{widgets::Pivot::TopLeft, {0, -20, 100, 20}},
                 {widgets::Pivot::Center, {-50, -10, 100, 20}},
                 {widgets::Pivot::BottomRight, {-100, 0, 100, 20}},
                 {widgets::Pivot::Top, {-50, -20, 100, 20}}};
    widgets::Widget w;
    w.SetSize(100, 20);
    for (const auto& c : cases) {
        w.pivot = c.pivot;
        EXPECT_EQ(w.LocalRect(), c.rect) << static_cast<int>(c.pivot);
    }
}

TEST_F(WidgetsTest, LabelsKeepTagsAndSymbolsAndDropColourTagsWhenRead) {
    struct Case {
        const char* text;
        const char* visible;
    } cases[] = {{"[FF0000]150[-] #a", "150 #a"},
                 {"[00ff00cc]ok[-][FFFFFF]!", "ok!"},
                 {"[b]bold[/b] [12345]", "[b]bold[/b] [12345]"},
                 {"#b 20 [FF00", "#b 20 [FF00"}};
    widgets::Label l;
    for (const auto& c : cases) {
        l.SetText(c.text);
        EXPECT_EQ(l.Text(), c.text);
        EXPECT_EQ(l.VisibleText(), c.visible) << c.text;
    }
}

TEST_F(WidgetsTest, SpriteFillIsClampedAndHeightChangesAlone) {
    widgets::Sprite s;
    s.SetSize(300, 50);
    s.SetHeight(120);
    EXPECT_FLOAT_EQ(s.Width(), 300);
    EXPECT_FLOAT_EQ(s.Height(), 120);
    // Values outside 0..1 are pulled to the nearer end: 1.5 becomes 1 and -2 becomes 0.
    s.SetFillAmount(1.5f);
    EXPECT_FLOAT_EQ(s.FillAmount(), 1);
    s.SetFillAmount(-2);
    EXPECT_FLOAT_EQ(s.FillAmount(), 0);
}

TEST_F(WidgetsTest, SliderNotifiesForThePlayerOnly) {
    engine::Node* n = camera->CreateChild("slider");
    n->AddComponent<widgets::Sprite>()->SetSize(200, 20);  // x -100..100
    widgets::MakeButton(*n);
    auto* slider = n->AddComponent<widgets::Slider>();
    engine::Node* fg = n->CreateChild("fg");
    auto* fill = fg->AddComponent<widgets::Sprite>();
    fill->type = widgets::SpriteType::Filled;
    slider->foreground = fill;
    std::vector<float> changes;
    slider->onChange.Add([&](float v) { changes.push_back(v); });

    // SetValue updates the value and the fill but calls no handler, so a screen can show a stored
    // value without setting off its own change code.
    slider->SetValue(0.7f);  // a screen filling itself
    EXPECT_FLOAT_EQ(slider->Value(), 0.7f);
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.7f);
    EXPECT_TRUE(changes.empty());

    // The bar runs from -100 to 100, so x -50 is 50 of 200 units along it, or 0.25.
    TapWorld({-50, 0});  // a quarter along the bar
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_FLOAT_EQ(changes[0], 0.25f);
    tz::test::Drag(h, *n, {500, 0}, 2);  // from the middle to past the end
    EXPECT_FLOAT_EQ(slider->Value(), 1);
    EXPECT_FLOAT_EQ(changes.back(), 1);
    size_t count = changes.size();
    // The value is already 1, so even this call with true must leave the list as it was.
    slider->Set(1, true);
    EXPECT_EQ(changes.size(), count) << "no change, no notification";
}

TEST_F(WidgetsTest, TogglesOfAGroupAreExclusive) {
    std::vector<std::string> log;
    widgets::Toggle* t[3];
    for (int i = 0; i < 3; ++i) {
        engine::Node* n = Button(camera, "t" + std::to_string(i), {i * 200.0f, 0, 0}, 100, 100);
        t[i] = n->AddComponent<widgets::Toggle>();
        t[i]->group = 1;
        engine::Node* check = n->CreateChild("check");
        t[i]->activeSprite = check->AddComponent<widgets::Sprite>();
        // The index is captured by value because the loop variable is gone by the time a handler
        // runs; the log outlives the taps and is captured by reference.
        t[i]->onChange.Add(
            [&log, i](bool v) { log.push_back("t" + std::to_string(i) + (v ? " on" : " off")); });
    }
    // Turns the first toggle on quietly: "t0 on" is missing from the log checked below.
    t[0]->Set(true, false);
    TapWorld({400, 0});
    // The old toggle reports off before the new one reports on.
    EXPECT_EQ(log, (std::vector<std::string>{"t0 off", "t2 on"}));
    EXPECT_EQ(widgets::Toggle::GetActiveToggle(1), t[2]);
    EXPECT_FLOAT_EQ(t[0]->activeSprite->Alpha(), 0);
    EXPECT_FLOAT_EQ(t[2]->activeSprite->Alpha(), 1);
    log.clear();
    TapWorld({400, 0});
    EXPECT_TRUE(log.empty()) << "the one that is on stays on";
    // With this set, a tap on the active toggle turns it off and leaves the group with none on.
    t[2]->optionCanBeNone = true;
    TapWorld({400, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"t2 off"}));
}

TEST_F(WidgetsTest, PopupListOpensOnClickAndSelects) {
    engine::Node* n = Button(camera, "popup", {0, 0, 0}, 100, 40);
    auto* popup = n->AddComponent<widgets::PopupList>();
    popup->items = {"English", "Korean"};
    popup->textLabel = n->CreateChild("label")->AddComponent<widgets::Label>();
    std::vector<std::string> picked;
    popup->onChange.Add([&](const std::string& v) { picked.push_back(v); });
    // Select reports failure through its result, both for a closed list and for an index outside
    // the items.
    EXPECT_FALSE(popup->Select(1)) << "closed";
    TapWorld({0, 0});
    ASSERT_TRUE(popup->IsOpen());
    // There are two items, so 5 is refused. The list stays open after the refusal, otherwise the
    // next Select would fail as well.
    EXPECT_FALSE(popup->Select(5));
    EXPECT_TRUE(popup->Select(1));
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_EQ(popup->Value(), "Korean");
    EXPECT_EQ(popup->textLabel->Text(), "Korean");
    EXPECT_EQ(picked, (std::vector<std::string>{"Korean"}));
}

TEST_F(WidgetsTest, AnchorsFollowTheViewAndTheirContainer) {
    engine::Node* n = camera->CreateChild("corner");
    auto* a = n->AddComponent<widgets::Anchor>();
    a->side = widgets::Anchor::Side::TopRight;
    a->pixelOffset = {-10, -20};
    h.Step();
    // The top right corner of a 1080 x 1920 view centred on the origin is (540, 960), and the
    // offset makes it (530, 940). At 1000 x 1000 the corner is (500, 500), which gives (490, 480).
    EXPECT_EQ(n->Position(), (Vec3{530, 940, 0}));
    world.SetScreenSize(1000, 1000);
    h.Step(2);  // the root refits its camera, then the anchor follows
    EXPECT_EQ(n->Position(), (Vec3{490, 480, 0}));

    engine::Node* box = camera->CreateChild("box");
    box->SetLocalPosition({100, 100, 0});
    auto* w = box->AddComponent<widgets::Sprite>();
    w->SetSize(200, 100);
    // With a container the side is taken from its rectangle and no longer from the view. The box
    // spans x 0..200, so its left edge is 0, and half its width of 200 brings the node to x 100.
    a->container = w;
    a->side = widgets::Anchor::Side::Left;
    a->relativeOffset = {0.5f, 0};
    a->pixelOffset = {};
    // Called directly, so the new settings apply without waiting for a frame.
    a->UpdateAnchor();
    EXPECT_EQ(n->Position(), (Vec3{100, 100, 0}));
}

TEST_F(WidgetsTest, TexturesLoadByPathWithTheirSize) {
    auto dir = std::filesystem::temp_directory_path() / "tz_widgets_tex";
    // create_directories accepts a folder that already exists, and opening the stream for writing
    // replaces an older file.
    std::filesystem::create_directories(dir / "Data");
    const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13,
                                 'I',  'H', 'D', 'R', 0,    0,    2,    0,    0, 0, 1, 0x80};
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the file before LoadTexture reads it.
    std::ofstream(dir / "Data" / "white.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png), sizeof png);
    world.GetResources().SetRoot(dir.string());
    // The name carries no extension, although the file on disk ends in .png, and the texture keeps
    // the path as it was asked for.
    auto tex = widgets::LoadTexture(world.GetResources(), "Data/white");
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->path, "Data/white");
    EXPECT_EQ(tex->width, 512);
    EXPECT_EQ(tex->height, 384);
    EXPECT_FALSE(widgets::LoadTexture(world.GetResources(), "Data/missing"));
    // This path leads back to the very file loaded above, so the refusal comes from leaving the
    // root and not from a missing file.
    EXPECT_FALSE(widgets::LoadTexture(world.GetResources(), "../tz_widgets_tex/Data/white"));
    widgets::TextureWidget tw;
    EXPECT_FALSE(tw.mainTexture) << "a texture widget may show nothing";
    std::filesystem::remove_all(dir);
}

// Draws an overlay in its GUI step, as the fader does.
class Overlay : public engine::Component {
    TZ_COMPONENT(Overlay)
  public:
    bool draw = true;
    std::shared_ptr<const widgets::Texture> tex = widgets::MakeTexture("Data/white", 4, 4);

  protected:
    void OnGui() override {
        if (!draw) return;
        // The draw colour carries over from one Gui call to the next, so it is saved first and put
        // back after the texture. Left at alpha 0.5, it could tint the label that follows.
        engine::Color saved = widgets::Gui::GetColor();
        widgets::Gui::SetColor({0, 0, 0, 0.5f});
        widgets::Gui::DrawTextureRegion({0, 0, 1080, 1920}, tex, {0, 0.5f, 0.5f, 0.5f});
        widgets::Gui::SetColor(saved);
        widgets::Gui::Label({10, 10, 100, 30}, "Loading", {24, true, {1, 1, 1, 1}});
    }
};

TEST_F(WidgetsTest, GuiDrawListHoldsWhatTheLastFrameDrew) {
    auto* o = world.CreateNode("fader")->AddComponent<Overlay>();
    // Three frames of two draws each would pile up to six commands if the list were not emptied.
    h.Step(3);
    auto cmds = widgets::Gui::Commands(world);
    ASSERT_EQ(cmds.size(), 2u) << "cleared at each frame's first call";
    EXPECT_EQ(cmds[0].kind, widgets::GuiCommand::Kind::Texture);
    EXPECT_EQ(cmds[0].texture->path, "Data/white");
    EXPECT_FLOAT_EQ(cmds[0].color.a, 0.5f);
    EXPECT_EQ(cmds[0].texCoords, (engine::Rect{0, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(cmds[1].kind, widgets::GuiCommand::Kind::Label);
    EXPECT_EQ(cmds[1].text, "Loading");
    EXPECT_FLOAT_EQ(cmds[1].color.a, 1) << "the colour was restored";
    EXPECT_EQ(cmds[1].style.fontSize, 24);
    o->draw = false;
    // The overlay now returns before its first Gui call, and the commands of the frame before must
    // still not linger.
    h.Step();
    EXPECT_TRUE(widgets::Gui::Commands(world).empty());
}

TEST_F(WidgetsTest, WorldRenderersHoldWhatTheyDraw) {
    widgets::SpriteRenderer r;
    // A colour that was never set reads as the default one, and setting the same name twice keeps
    // the last value.
    EXPECT_EQ(r.GetMaterialColor("_ColorRGBA_Color_1"), (engine::Color{}));
    r.SetMaterialColor("_ColorRGBA_Color_1", {1, 0, 0, 1});
    r.SetMaterialColor("_ColorRGBA_Color_1", {0, 1, 0, 1});
    EXPECT_EQ(r.GetMaterialColor("_ColorRGBA_Color_1"), (engine::Color{0, 1, 0, 1}));
    EXPECT_TRUE(r.HasMaterialColor("_ColorRGBA_Color_1"));
    widgets::LineRenderer line;
    line.SetPositionCount(3);
    line.SetPosition(2, {1, 2, 3});
    // Three positions allow indices 0 to 2. Writing to 7 is ignored and does not grow the line,
    // and reading it gives a zero vector.
    line.SetPosition(7, {9, 9, 9});
    EXPECT_EQ(line.GetPosition(2), (Vec3{1, 2, 3}));
    EXPECT_EQ(line.GetPosition(7), (Vec3{}));
    line.SetPositionCount(2);
    EXPECT_EQ(line.PositionCount(), 2);
}

}  // namespace
