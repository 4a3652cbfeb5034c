// A battle-like frame drawn off screen, set up by hand: a landscape with its bounds, the hero, enemies,
// projectiles and a laser line under a game camera that sorts along y, and a UI with a gauge and labels
// over it. Shapes must stand where the cameras project their objects, in the engine's order; the mouse
// must reach the UI as a touch, and nothing must be touched through the letterbox bars.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Collider.h"
#include "platform/engine/World.h"
#include "platform/widgets/EventListener.h"
#include "platform/widgets/Gui.h"
#include "platform/widgets/HitBox.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/UiRoot.h"
#include "platform/widgets/WorldRenderers.h"
#include "platform/window/FrameRenderer.h"
#include "platform/window/Pictures.h"
#include "platform/window/WindowFixture.h"

namespace tz::test {
namespace {

// A fade as the scene changes draw it: a tinted white picture over the whole screen, and a caption.
class Overlay : public engine::Component {
    TZ_COMPONENT(Overlay)
  public:
    // The component shares ownership of the texture, so it stays alive for as long as the node
    // that draws it.
    std::shared_ptr<const widgets::Texture> texture = widgets::MakeTexture("Texture/WhiteTex", 128, 128);

  protected:
    void OnGui() override {
        widgets::Gui::SetColor({0, 0, 0, 0.5f});
        widgets::Gui::DrawTexture({0, 0, GetWorld().ScreenWidth(), GetWorld().ScreenHeight()}, texture);
        // SetColor is static and holds no widget, so the tint goes back to white here. Otherwise
        // the half-transparent black of the fade would still be set when the caption is drawn.
        widgets::Gui::SetColor({1, 1, 1, 1});
        widgets::GuiStyle style;
        style.fontSize = 40;
        style.textColor = {1, 1, 1, 1};
        widgets::Gui::Label({20, 20, 400, 60}, "Loading", style);
    }
};

class WindowWorld : public ::testing::Test {
  protected:
    // Builds the same scene before each test, in fixed places, so that a test can work out which
    // pixel belongs to which object. Tests that need other conditions move, hide or add objects
    // afterwards.
    void SetUp() override {
        // The battle's camera: the design screen's height in 9.48 units, nearer objects lower down.
        engine::Node* camNode = world_.CreateNode("Main Camera");
        camera_ = camNode->AddComponent<engine::Camera>();
        // This is half the visible height. In a picture 960 pixels high one unit is 960 / 9.482,
        // about 101 pixels, which is where the pixel offsets in the tests come from.
        camera_->orthographicSize = 4.741f;
        // Sorting along y makes the object with the smaller y the nearer one, so it is drawn later
        // and covers those above it.
        camera_->transparencySortAxis = {0, 1, 0};
        // The objects lie at z = 0, so the camera has to stand back from that plane to have them
        // in front of it.
        camNode->SetLocalPosition({0, 0, -10});

        engine::Node* landscape = world_.CreateNode("Landscape");
        landscape->AddComponent<engine::BoxCollider>()->SetSize({5, 8});

        hero_ = Sprite("Hero", "Hero", {0, -2.5f, 0}, 0.4f);
        // The enemies stand at x = -2 to 2, one unit apart with a radius of 0.3, so they don't
        // overlap until a test moves one. Enemy 2 stands at (0, 2.6), above the laser's end at y =
        // 1.5.
        for (int i = 0; i < 5; ++i)
            enemies_[i] = Sprite("Enemy", "m01", {-2.0f + i, 2.0f + 0.3f * static_cast<float>(i), 0}, 0.3f);
        // The shots run from x = -1.4 to 1.4 in steps of 0.4. The two nearest the middle are at
        // -0.2 and 0.2, so the narrow laser at x = 0 passes between them.
        for (int i = 0; i < 8; ++i) {
            engine::Node* shot = Sprite("Shot", "Bullet", {-1.4f + 0.4f * i, -1.0f, 0}, 0);
            // The shots were made with radius 0 and so have no collider; their size comes from the
            // scale instead.
            shot->SetLocalScale({0.15f, 0.3f, 1});
        }
        laser_ = world_.CreateNode("Laser")->AddComponent<widgets::LineRenderer>();
        // The count comes first because the two calls below set points 0 and 1 by index.
        laser_->SetPositionCount(2);
        laser_->SetPosition(0, {0, -2.5f, 0});
        laser_->SetPosition(1, {0, 1.5f, 0});
        laser_->startWidth = laser_->endWidth = 0.1f;
        laser_->startColor = laser_->endColor = {1, 0.2f, 0.2f, 1};
        // The sprites keep their default order, so the laser is drawn over them whatever its y.
        // The hero test relies on this where the laser starts at the hero's middle.
        laser_->sortingOrder = 1;

        // The battle screen's UI above it.
        engine::Node* ui = world_.PersistentScene().AddRoot(widgets::MakeUiRoot("UI Root", 1));
        // The screen hangs under the UI camera's node. Other tests hang their widgets on screen_,
        // so these share its panel and its place in the drawing order.
        screen_ = ui->Find("Camera")->CreateChild("PanelGame");
        screen_->AddComponent<widgets::Panel>()->depth = 5;
        gauge_ = screen_->CreateChild("ExpGauge")->AddComponent<widgets::Sprite>();
        gauge_->spriteName = "Game_ExpGauge";
        gauge_->type = widgets::SpriteType::Filled;
        // Half full puts the edge of the fill in the middle of the gauge. Tests sample well to
        // either side of it.
        gauge_->SetFillAmount(0.5f);
        gauge_->SetSize(800, 40);
        gauge_->GetNode()->SetLocalPosition({0, 800, 0});
        wave_ = screen_->CreateChild("Wave")->AddComponent<widgets::Label>();
        wave_->SetText("WAVE [FFD000]1[-] / 3");
        wave_->fontSize = 48;
        wave_->SetSize(600, 80);
        wave_->GetNode()->SetLocalPosition({0, 700, 0});
        pause_ = screen_->CreateChild("BtnPause")->AddComponent<widgets::Sprite>();
        pause_->spriteName = "Game_Pause";
        pause_->SetSize(120, 120);
        pause_->GetNode()->SetLocalPosition({440, 820, 0});
        // This has to come before the listener is fetched: the result of GetComponent is used
        // unchecked on the next line, and nothing else here adds a listener.
        widgets::MakeButton(*pause_->GetNode());
        pause_->GetNode()->GetComponent<widgets::EventListener>()->AddClick(
            [this](engine::Node*) { ++pauses_; });
        // Runs one frame so that the scene has been updated once before a test opens a window on
        // it.
        world_.Step(1.0f / 60);
    }

    // Makes a root node with a sprite renderer. Inside the fixture this name hides the widget
    // class, which is why that one is written widgets::Sprite throughout.
    engine::Node* Sprite(const char* name, const char* sprite, engine::Vec3 at, float radius) {
        engine::Node* n = world_.CreateNode(name);
        n->SetLocalPosition(at);
        n->AddComponent<widgets::SpriteRenderer>()->sprite = sprite;
        // A radius of 0 means no collider. Callers then give the object its size by a scale or by
        // a collider of another shape.
        if (radius > 0) n->AddComponent<engine::CircleCollider>()->SetRadius(radius);
        return n;
    }

    // The window draws world_ as it stands at each capture. The result can be null when opening
    // fails, so tests assert on it before they use it.
    std::unique_ptr<window::Window> Open(int width, int height) {
        return OpenOffscreen(world_, width, height);
    }
    // The window pixel of a node's position through the game camera. It needs the window's box
    // because the same object falls on other pixels when the window has bars.
    engine::Vec2 At(const engine::Node* n, const window::Window& w) const {
        return window::WindowPoint(*camera_, n->Position(), w.Box());
    }

    // Owns the nodes and components that the raw pointers below refer to. Windows opened on it are
    // locals of the tests, so they are gone before it is destroyed.
    engine::World world_;
    engine::Camera* camera_ = nullptr;
    engine::Node* hero_ = nullptr;
    engine::Node* enemies_[5] = {};
    widgets::LineRenderer* laser_ = nullptr;
    engine::Node* screen_ = nullptr;
    widgets::Sprite* gauge_ = nullptr;
    widgets::Label* wave_ = nullptr;
    widgets::Sprite* pause_ = nullptr;
    // Counts the clicks that reach the pause button; the listener set up above raises it.
    int pauses_ = 0;
};

TEST_F(WindowWorld, ObjectsStandWhereTheCameraProjectsThemInTheEnginesOrder) {
    // Enemy 0 moves onto enemy 1, a little below it: along the y axis it is nearer, so it is drawn over.
    enemies_[0]->SetLocalPosition(enemies_[1]->LocalPosition() - engine::Vec3{0.1f, 0.1f, 0});
    // Another name gives another colour, so the pixel in the overlap tells which of the two
    // enemies was drawn last.
    enemies_[0]->GetComponent<widgets::SpriteRenderer>()->sprite = "m02";
    auto view = Open(540, 960);
    ASSERT_NE(view, nullptr);
    window::Image image;
    ASSERT_TRUE(view->Capture(image));
    EXPECT_TRUE(view->SavePng(ScreenshotPath("battle-frame.png").string()));

    const Rgb enemy = RgbOf(window::NameColor("m01"));
    // Enemies 0 and 1 now overlap, so the plain check of the middle starts with enemy 2.
    for (int i = 2; i < 5; ++i) EXPECT_TRUE(Near(RgbAt(image, At(enemies_[i], *view)), enemy)) << i;
    // 15 pixels to the side is clear of the laser, which is about 10 pixels wide here, yet well
    // inside the hero's radius of about 40.
    EXPECT_TRUE(Near(RgbAt(image, At(hero_, *view) + engine::Vec2{15, 0}), RgbOf(window::NameColor("Hero"))));
    // The laser runs over the hero's middle, the overlap of the two enemies shows the nearer one.
    EXPECT_TRUE(Near(RgbAt(image, At(hero_, *view) - engine::Vec2{0, 10}), {255, 51, 51}));
    // Enemy 1 stands at (-1, 2.3) and enemy 0 at (-1.1, 2.2). The point halfway, (-1.05, 2.25), is
    // about 0.07 units from both middles and so inside both circles of 0.3.
    const engine::Vec2 overlap = (At(enemies_[0], *view) + At(enemies_[1], *view)) * 0.5f;
    EXPECT_TRUE(Near(RgbAt(image, overlap), RgbOf(window::NameColor("m02")))) << RgbAt(image, overlap);

    // A higher sorting order wins over the axis.
    enemies_[1]->GetComponent<widgets::SpriteRenderer>()->sortingOrder = 1;
    // No step is needed before this capture: the drawing order is taken from the renderers as they
    // stand when the picture is made.
    ASSERT_TRUE(view->Capture(image));
    EXPECT_TRUE(Near(RgbAt(image, overlap), enemy)) << RgbAt(image, overlap);

    // The gauge is filled from the left to its amount; the label's text lies inside its rectangle.
    const SDL_FRect g = *window::WindowRect(*gauge_, view->Box());
    const Rgb gauge = RgbOf(window::NameColor("Game_ExpGauge"));
    // With the fill ending at half the width, one quarter and three quarters lie far from the
    // edge, so smoothing there can't tip the result.
    EXPECT_TRUE(Near(RgbAt(image, {g.x + g.w * 0.25f, g.y + g.h / 2}), gauge));
    EXPECT_FALSE(Near(RgbAt(image, {g.x + g.w * 0.75f, g.y + g.h / 2}), gauge));
    EXPECT_GT(TextPixels(image, *window::WindowRect(*wave_, view->Box())), 20);
}

TEST_F(WindowWorld, TheImmediateGuiDrawsOverEverythingFromTheTopLeft) {
    auto view = Open(540, 960);
    ASSERT_NE(view, nullptr);
    const engine::Vec2 enemy = At(enemies_[2], *view);
    window::Image before, after;
    ASSERT_TRUE(view->Capture(before));
    // The overlay is added after the first capture, so the two pictures differ by the fade and its
    // caption.
    world_.CreateNode("Fader")->AddComponent<Overlay>();
    world_.Step(1.0f / 60);
    ASSERT_TRUE(view->Capture(after));
    // Half black over the enemy halves its colour; the caption lies in the top-left corner (design
    // pixels 20..420 x 20..80 are 10..210 x 10..40 in this window).
    const Rgb was = RgbAt(before, enemy), now = RgbAt(after, enemy);
    // The division rounds down, for instance 151 / 2 = 75, while blending may round another way.
    // The tolerance of 3 takes up that difference.
    EXPECT_TRUE(Near(now, {was.r / 2, was.g / 2, was.b / 2}, 3)) << was << " " << now;
    EXPECT_GT(TextPixels(after, {10, 10, 200, 30}), 20);
    // A strip of the same size starting 20 pixels below the caption's end holds no text, so the
    // caption is where it should be and not spread down the screen.
    EXPECT_EQ(TextPixels(after, {10, 60, 200, 30}), 0);
}

TEST_F(WindowWorld, FilledSpritesShowTheirShareFromTheFillsOrigin) {
    auto view = Open(540, 960);
    ASSERT_NE(view, nullptr);
    // A square in the middle makes the quarters alike for the radial fills. At half scale it is
    // 200 pixels wide, so one quarter of its size is 50 pixels.
    gauge_->SetSize(400, 400);
    gauge_->GetNode()->SetLocalPosition({0, 0, 0});
    const Rgb gauge = RgbOf(window::NameColor("Game_ExpGauge"));
    using D = widgets::FillDirection;
    struct Case {
        D direction;
        bool invert;
        float fill;
        engine::Vec2 shown, hidden;  // in quarters of the size from the middle, y up
    };
    // Each case names one point inside the filled share and one outside. For Radial90, seen from
    // the bottom left corner, the shown point is at (1, 3.5), 16 degrees off the vertical, and the
    // hidden one at (3.5, 1), 74 degrees off it; a half fill ends between them at 45.
    const Case cases[] = {
        {D::Horizontal, false, 0.5f, {-1, 0}, {1, 0}},      {D::Horizontal, true, 0.5f, {1, 0}, {-1, 0}},
        {D::Vertical, false, 0.5f, {0, -1}, {0, 1}},        {D::Vertical, true, 0.5f, {0, 1}, {0, -1}},
        {D::Radial360, false, 0.25f, {1, 1}, {-1, 1}},      {D::Radial360, true, 0.25f, {-1, 1}, {1, 1}},
        {D::Radial360, false, 0.75f, {-1, -1}, {-1, 1}},    {D::Radial180, false, 0.5f, {-1, 0}, {1, 0}},
        {D::Radial90, false, 0.5f, {-1, 1.5f}, {1.5f, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.direction)) + (c.invert ? " inverted " : " ") +
                     std::to_string(c.fill));
        gauge_->fillDirection = c.direction;
        gauge_->invert = c.invert;
        gauge_->SetFillAmount(c.fill);
        window::Image image;
        ASSERT_TRUE(view->Capture(image));
        const SDL_FRect g = *window::WindowRect(*gauge_, view->Box());
        auto at = [&](engine::Vec2 q) {
            // The y part is subtracted because the cases count y upwards while window pixels count
            // it downwards.
            return engine::Vec2{g.x + g.w / 2 + q.x * g.w / 4, g.y + g.h / 2 - q.y * g.h / 4};
        };
        EXPECT_TRUE(Near(RgbAt(image, at(c.shown)), gauge)) << RgbAt(image, at(c.shown));
        EXPECT_FALSE(Near(RgbAt(image, at(c.hidden)), gauge)) << RgbAt(image, at(c.hidden));
    }
}

TEST_F(WindowWorld, FadedHiddenAndClippedWidgetsAreNotDrawn) {
    auto view = Open(540, 960);
    ASSERT_NE(view, nullptr);
    const Rgb gauge = RgbOf(window::NameColor("Game_ExpGauge"));
    // Taken before any case runs, while the gauge is shown, since the same point is sampled in
    // cases where the gauge is hidden.
    const SDL_FRect g = *window::WindowRect(*gauge_, view->Box());
    // Ten pixels in from the left edge lies within the half that is filled, so the gauge's colour
    // is expected there in the case that changes nothing.
    const engine::Vec2 left{g.x + 10, g.y + g.h / 2};
    struct Case {
        const char* name;
        std::function<void()> change;
        bool drawn;
    };
    auto* panel = screen_->GetComponent<widgets::Panel>();
    // The first case is the control: it shows that the sampled point has the gauge's colour at
    // all, without which the later cases would pass for nothing.
    const Case cases[] = {
        {"as set up", [] {}, true},
        {"panel faded out", [&] { panel->alpha = 0; }, false},
        {"widget switched off", [&] { gauge_->SetEnabled(false); }, false},
        {"object hidden", [&] { gauge_->GetNode()->SetActive(false); }, false},
        {"empty fill", [&] { gauge_->SetFillAmount(0); }, false},
        {"clipped away by its panel",
         [&] {
             panel->clipping = widgets::Clipping::Clip;
             // The gauge lies at y = 800, far beyond a region of 400 units at the panel's origin,
             // so nothing of it remains.
             panel->baseClipRegion = {{0, 0}, {400, 400}};
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every change a case can make is undone first, so that cases don't depend on each other.
        // The clip region itself may stay, since it has no effect while clipping is None.
        panel->alpha = 1;
        panel->clipping = widgets::Clipping::None;
        gauge_->SetEnabled(true);
        gauge_->GetNode()->SetActive(true);
        gauge_->SetFillAmount(0.5f);
        c.change();
        world_.Step(1.0f / 60);
        window::Image image;
        ASSERT_TRUE(view->Capture(image));
        EXPECT_EQ(Near(RgbAt(image, left), gauge), c.drawn) << RgbAt(image, left);
    }
}

TEST_F(WindowWorld, TheMouseTouchesThroughTheLetterboxButNotOnItsBars) {
    // Wider than the design's shape: the picture is 540 pixels wide and leaves a bar of 130 on
    // each side.
    auto view = Open(800, 960);
    ASSERT_NE(view, nullptr);
    const window::Letterbox& box = view->Box();
    ASSERT_GT(box.x, 0);
    const SDL_FRect p = *window::WindowRect(*pause_, box);
    const engine::Vec2 button{p.x + p.w / 2, p.y + p.h / 2};
    // Plays a whole click. Polling turns the queued mouse events into input and the step lets the
    // UI act on it. Press and release go into separate steps so that the UI sees both.
    auto click = [&](engine::Vec2 at) {
        PushMouse(SDL_MOUSEBUTTONDOWN, at);
        view->PollEvents();
        world_.Step(1.0f / 60);
        PushMouse(SDL_MOUSEBUTTONUP, at);
        view->PollEvents();
        world_.Step(1.0f / 60);
        // One more step lets the ended touch leave the input, so the next click starts with no
        // touches.
        world_.Step(1.0f / 60);
    };
    click(button);
    EXPECT_EQ(pauses_, 1);
    // The same height in the right-hand bar.
    click({static_cast<float>(box.x + box.width + 20), button.y});
    // That press was at x = 130 + 540 + 20 = 690, inside the 800 pixel window but beside the
    // picture, so the count from the first click must not move.
    EXPECT_EQ(pauses_, 1);
    EXPECT_EQ(world_.GetInput().TouchCount(), 0);

    // A drag is a moved touch at the design point under the mouse.
    PushMouse(SDL_MOUSEBUTTONDOWN, button);
    view->PollEvents();
    world_.Step(1.0f / 60);
    // Rounded down because SDL reports the mouse in whole pixels; a fraction would be lost on the
    // way and the 0.01 tolerance below would fail. The target is 100 pixels to the left, beyond
    // the button's half width of 30.
    const engine::Vec2 to{std::floor(button.x) - 100, std::floor(button.y) + 50};
    // Two motions arrive in one poll. They must end up as one moved touch at the last position,
    // not at the first or as two touches.
    PushMouse(SDL_MOUSEMOTION, {to.x - 50, to.y});
    PushMouse(SDL_MOUSEMOTION, to);
    view->PollEvents();
    world_.Step(1.0f / 60);
    // An assertion, because the next line reads touch 0.
    ASSERT_EQ(world_.GetInput().TouchCount(), 1);
    const engine::Touch& t = world_.GetInput().GetTouch(0);
    EXPECT_EQ(t.phase, engine::TouchPhase::Moved);
    // The conversion gives no value on the bars; the target lies within the picture, so it can be
    // read directly.
    const engine::Vec2 expected = *box.ToScreen(to);
    EXPECT_NEAR(t.position.x, expected.x, 0.01f);
    EXPECT_NEAR(t.position.y, expected.y, 0.01f);
    PushMouse(SDL_MOUSEBUTTONUP, to);
    view->PollEvents();
    world_.Step(1.0f / 60);
    world_.Step(1.0f / 60);
    EXPECT_EQ(world_.GetInput().TouchCount(), 0);
    EXPECT_EQ(pauses_, 1);  // dragged off before the release
}

// Where the pixels a predicate picks lie inside a rectangle; an empty box when there are none.
template <class P>
SDL_Rect PixelBounds(const window::Image& image, const SDL_FRect& r, P&& pick) {
    // The minimum starts far beyond the images used here and the maximum below zero, so the first
    // hit sets all four, and x1 still at -1 means that there was none.
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
    // The range is cut to the image, so a rectangle that hangs over its edge doesn't lead to reads
    // outside it.
    for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(image.height, static_cast<int>(r.y + r.h));
         ++y)
        for (int x = std::max(0, static_cast<int>(r.x));
             x < std::min(image.width, static_cast<int>(r.x + r.w)); ++x)
            if (pick(RgbAt(image, x, y))) {
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    // Both ends are hits themselves, hence the + 1: hits from x = 10 to 12 give a width of 3.
    return x1 < 0 ? SDL_Rect{0, 0, 0, 0} : SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

TEST_F(WindowWorld, LabelsAlignByTheirPivotBreakLinesAndFollowTheirColourTags) {
    // All three channels have to be high, so the glyphs of the red tag are not counted as white.
    auto white = [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; };
    auto red = [](Rgb c) { return c.r > 200 && c.g < 90 && c.b < 90; };
    auto view = Open(540, 960);
    ASSERT_NE(view, nullptr);
    wave_->GetNode()->SetActive(false);
    laser_->SetEnabled(false);  // red like the tagged text
    widgets::Label* label = screen_->CreateChild("Probe")->AddComponent<widgets::Label>();
    label->SetSize(800, 300);
    label->fontSize = 40;
    label->GetNode()->SetLocalPosition({0, 300, 0});
    // Sets the probe's text and pivot, runs a frame, captures it and returns the label's window
    // rectangle. It uses EXPECT because the ASSERT macros can't be used in a function that returns
    // a value.
    auto shoot = [&](const std::string& text, widgets::Pivot pivot, window::Image& image) {
        label->SetText(text);
        label->pivot = pivot;
        world_.Step(1.0f / 60);
        EXPECT_TRUE(view->Capture(image));
        return *window::WindowRect(*label, view->Box());
    };
    window::Image image;
    const SDL_FRect rect = shoot("Wave", widgets::Pivot::Center, image);
    // The bounds of a single line. Its height is also the measure for the two-line checks further
    // down.
    const SDL_Rect one = PixelBounds(image, rect, white);
    ASSERT_GT(one.w, 0);
    EXPECT_NEAR(one.x + one.w / 2.0, rect.x + rect.w / 2, 3);
    EXPECT_NEAR(one.y + one.h / 2.0, rect.y + rect.h / 2, 4);

    struct Case {
        const char* name;
        widgets::Pivot pivot;
        std::function<void(const SDL_FRect&, const SDL_Rect&)> check;
    };
    const Case cases[] = {
        {"left pivot: left and top", widgets::Pivot::TopLeft,
         [](const SDL_FRect& r, const SDL_Rect& b) {
             EXPECT_NEAR(b.x, r.x, 4);
             // Looser than the horizontal limit, since a line of text has some room above and
             // below its letters.
             EXPECT_NEAR(b.y, r.y, 8);
         }},
        {"right pivot: right and bottom", widgets::Pivot::BottomRight,
         [](const SDL_FRect& r, const SDL_Rect& b) {
             EXPECT_NEAR(b.x + b.w, r.x + r.w, 4);
             EXPECT_NEAR(b.y + b.h, r.y + r.h, 8);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SDL_FRect r = shoot("Wave", c.pivot, image);
        c.check(r, PixelBounds(image, r, white));
    }

    // A line break and a wrap at the width each make a second line.
    for (const char* text : {"Wave\nWave", "Wave Wave Wave Wave Wave Wave Wave Wave Wave Wave"}) {
        SCOPED_TRACE(text);
        const SDL_FRect r = shoot(text, widgets::Pivot::Center, image);
        // The bounds run from the top of the first line to the bottom of the last and so include
        // the gap between them, which makes two lines more than twice as high as one.
        EXPECT_GT(PixelBounds(image, r, white).h, one.h * 2);
    }
    // The tagged word is red, the rest keeps the label's colour, and "[-]" ends the tag.
    const SDL_FRect r = shoot("[FF0000]Red[-] White", widgets::Pivot::Center, image);
    EXPECT_TRUE(view->SavePng(ScreenshotPath("label-colour-tags.png").string()));
    const SDL_Rect redPart = PixelBounds(image, r, red), whitePart = PixelBounds(image, r, white);
    // Needed before the comparison below: without red pixels the box is all zeros and would count
    // as lying left of the white text.
    ASSERT_GT(redPart.w, 0);
    ASSERT_GT(whitePart.w, 0);
    EXPECT_LT(redPart.x + redPart.w, whitePart.x);
}

// A square with the given point in its middle and sides of twice the half size.
SDL_FRect Around(engine::Vec2 centre, float half) {
    return {centre.x - half, centre.y - half, 2 * half, 2 * half};
}

TEST_F(WindowWorld, KindsShowTheirPicturesAtTheirObjectsSizeAndRewardsBesideTheirAmount) {
    // Compares channels with each other instead of with fixed levels, so light and dark shades of
    // green both count.
    auto green = [](Rgb c) { return c.g > c.r + 40 && c.g > c.b + 40; };
    auto red = [](Rgb c) { return c.r > 150 && c.g < 90 && c.b < 90; };
    auto blue = [](Rgb c) { return c.b > 150 && c.b > c.r + 40; };
    auto yellow = [](Rgb c) { return c.r > 200 && c.g > 170 && c.b < 90; };
    // The laser crosses the hero, and its colour (255, 51, 51) would be counted as part of the red
    // cape.
    laser_->SetEnabled(false);
    // The hero's body lies below its root, which carries the size; the slime enemy (a green microbe)
    // and its body the same way, 0.3 units round.
    hero_->GetComponent<widgets::SpriteRenderer>()->SetEnabled(false);
    // The root's own renderer is switched off, so what is seen of the hero is drawn by this child,
    // which has no collider of its own.
    hero_->CreateChild("Body")->AddComponent<widgets::SpriteRenderer>()->sprite = "Hero_Body";
    engine::Node* slime = enemies_[2];
    slime->GetComponent<widgets::SpriteRenderer>()->sprite = "Enemy_3000";
    // A block of rank 2 shows two stars over its weapon.
    engine::Node* block = Sprite("Block", "Weapon_2100", {1.5f, -2.5f, 0}, 0);
    // The block was made with radius 0, so this box of one unit is the collider it gets.
    block->AddComponent<engine::BoxCollider>()->SetSize({1, 1});
    block->CreateChild("MaxLvSymbol")->AddComponent<widgets::SpriteRenderer>()->sprite = "Merge_2";
    // A reward cell: the gems' picture beside its amount.
    auto* gem = screen_->CreateChild("Reward")->AddComponent<widgets::Sprite>();
    gem->spriteName = "1002";
    gem->SetSize(120, 120);
    gem->GetNode()->SetLocalPosition({-300, -500, 0});
    auto* amount = screen_->CreateChild("Amount")->AddComponent<widgets::Label>();
    amount->SetText("x25");
    amount->fontSize = 48;
    amount->SetSize(160, 80);
    amount->GetNode()->SetLocalPosition({-160, -500, 0});
    world_.Step(1.0f / 60);
    auto view = Open(540, 960);
    ASSERT_NE(view, nullptr);
    window::Image image;
    ASSERT_TRUE(view->Capture(image));
    EXPECT_TRUE(view->SavePng(ScreenshotPath("pictures.png").string()));

    // 100 window pixels to the unit here: the hero is 80 px across, the slime 60.
    const engine::Vec2 hero = At(hero_, *view), enemy = At(slime, *view);
    EXPECT_GT(CountPixels(image, Around(hero, 40), red), 60) << "the hero's cape";
    EXPECT_GT(CountPixels(image, Around(enemy, 30), green), 200);
    // The square covers 40 to 80 pixels below the enemy's middle, while the body ends at 30.
    EXPECT_EQ(CountPixels(image, Around(enemy + engine::Vec2{0, 60}, 20), green), 0)
        << "no larger than its body";
    EXPECT_LT(CountPixels(image, Around(hero, 40),
                          [&](Rgb c) { return Near(c, RgbOf(window::NameColor("Hero"))); }),
              20)
        << "no square stands in any more";
    const engine::Vec2 cell = At(block, *view);
    // From 16 to 50 pixels below the middle: the lowest third of a cell that is about 100 pixels
    // high.
    const SDL_FRect band{cell.x - 50, cell.y + 16, 100, 34};
    // Counted with the stars shown and again with them hidden, so that yellow belonging to the
    // weapon's own picture cancels out in the difference.
    const int stars = CountPixels(image, band, yellow);
    block->Find("MaxLvSymbol")->SetActive(false);
    window::Image plain;
    ASSERT_TRUE(view->Capture(plain));
    EXPECT_GT(stars - CountPixels(plain, band, yellow), 30) << "the rank's stars along the cell's bottom";
    const SDL_FRect g = *window::WindowRect(*gem, view->Box());
    EXPECT_GT(CountPixels(image, g, blue), 300) << "the gem";

    // Facing: mirrored, the slime shows its picture mirrored; turned half round it stays upright and only
    // faces the other way.
    const engine::Vec2 middle = enemy;
    // Compares the first picture with the mirror image of another on a grid of 11 x 11 points, 5
    // pixels apart: the point at dx in one against -dx in the other. It returns how many agree on
    // being green or not.
    auto mirroredOf = [&](const window::Image& other) {
        int same = 0, lit = 0;
        for (int dy = -25; dy <= 25; dy += 5)
            for (int dx = -25; dx <= 25; dx += 5) {
                const Rgb a =
                    RgbAt(image, middle + engine::Vec2{static_cast<float>(dx), static_cast<float>(dy)});
                const Rgb b =
                    RgbAt(other, middle + engine::Vec2{static_cast<float>(-dx), static_cast<float>(dy)});
                lit += green(a);
                same += green(a) == green(b);
            }
        // Two empty areas would agree at all 121 points, so a picture with hardly any green scores
        // 0 instead.
        return lit > 10 ? same : 0;  // of 121
    };
    window::Image facing;
    slime->SetLocalScale({-1, 1, 1});
    ASSERT_TRUE(view->Capture(facing));
    // The first picture against its own mirror image. This is the score to beat, and it shows how
    // far the picture is symmetrical by itself.
    const int unmirrored = mirroredOf(image);
    EXPECT_GT(mirroredOf(facing), unmirrored + 10) << unmirrored << ": the picture is not its own mirror";
    // The scale goes back to normal before the turn, so that the next capture shows the turn's
    // effect alone.
    slime->SetLocalScale({1, 1, 1});
    slime->SetLocalEuler({0, 0, 180});
    ASSERT_TRUE(view->Capture(facing));
    // A plain turn by 180 degrees would put the picture upside down. Matching the left-right
    // mirror shows that it was kept upright.
    EXPECT_GT(mirroredOf(facing), unmirrored + 10) << "upright, facing the other way";
    slime->SetLocalEuler({0, 0, 0});
    EXPECT_GT(TextPixels(image, *window::WindowRect(*amount, view->Box())), 20);
}

TEST_F(WindowWorld, WorldLabelsLieUnderTheScreensAndEachWidgetIsDrawnOnce) {
    // As the game sets them up: a back UI root with the world's labels, its widgets not under its camera,
    // the screens' root over it and a front one over both, every UI camera seeing every layer.
    engine::Node* back = world_.PersistentScene().AddRoot(widgets::MakeUiRoot("UIBack", 0));
    // With three UI cameras that each see every layer, a widget would be drawn three times if
    // every camera drew all it sees.
    world_.PersistentScene().AddRoot(widgets::MakeUiRoot("UIFore", 2));
    auto* damage = back->CreateChild("Damage")->AddComponent<widgets::Label>();
    damage->SetText("12345");
    damage->fontSize = 60;
    damage->SetSize(400, 100);
    auto* mark = back->CreateChild("Mark")->AddComponent<widgets::Sprite>();
    mark->spriteName = "Game_Mark";
    mark->color = {1, 1, 1, 0.5f};
    mark->SetSize(100, 100);
    // At x = 250 to 350 and y = -350 to -250 the mark is clear of the panel, which reaches 300
    // sideways and 150 down.
    mark->GetNode()->SetLocalPosition({300, -300, 0});
    // A panel of the screen above covers the label.
    auto* panel = screen_->CreateChild("PanelPause")->AddComponent<widgets::Sprite>();
    panel->spriteName = "Game_PausePanel";
    panel->SetSize(600, 300);
    world_.Step(1.0f / 60);
    auto view = Open(540, 960);
    ASSERT_NE(view, nullptr);
    window::Image image;
    ASSERT_TRUE(view->Capture(image));
    const SDL_FRect r = *window::WindowRect(*panel, view->Box());
    // Four pixels are left off on each side, so the check looks at the panel's inside and not at
    // its edges.
    EXPECT_EQ(TextPixels(image, {r.x + 4, r.y + 4, r.w - 8, r.h - 8}), 0) << "a world label over a panel";
    // Half a mark over what lies under it, blended once.
    const SDL_FRect m = *window::WindowRect(*mark, view->Box());
    const engine::Vec2 middle{m.x + m.w / 2, m.y + m.h / 2};
    // Drawn once at half alpha, 200 over 0 gives 100; drawn twice it would give 150. So the
    // blended value shows how often the mark was drawn.
    const Rgb c = RgbOf(window::NameColor("Game_Mark")), once = RgbAt(image, middle);
    mark->GetNode()->SetActive(false);
    window::Image under;
    ASSERT_TRUE(view->Capture(under));
    mark->GetNode()->SetActive(true);
    const Rgb bg = RgbAt(under, middle);
    EXPECT_TRUE(Near(once, {(c.r + bg.r) / 2, (c.g + bg.g) / 2, (c.b + bg.b) / 2}, 4))
        << once << " over " << bg;
    // With the panel gone the same rectangle must show the text. This proves that the label was
    // there and covered, not missing.
    panel->GetNode()->SetActive(false);
    world_.Step(1.0f / 60);
    ASSERT_TRUE(view->Capture(image));
    EXPECT_GT(TextPixels(image, r), 50) << "the label itself";
}

TEST_F(WindowWorld, AControlTintedGreyIsGreyedOutAndAnyOtherTintKeepsItsHue) {
    auto view = Open(540, 960);
    ASSERT_NE(view, nullptr);
    const SDL_FRect p = *window::WindowRect(*pause_, view->Box());
    const engine::Vec2 middle{p.x + p.w / 2, p.y + p.h / 2};
    const engine::Color own = window::NameColor("Game_Pause");
    struct Case {
        engine::Color tint;
        Rgb expect;
    };
    // The weights add up to 1, so white would stay at full brightness. For example (0.6, 0.4, 0.2)
    // gives 0.18 + 0.236 + 0.022 = 0.438, and half of that is 0.219.
    const float grey = 0.3f * own.r + 0.59f * own.g + 0.11f * own.b;
    // White has equal channels as well but must leave the colour alone. The last tint has unequal
    // channels, so it multiplies each one separately.
    const Case cases[] = {
        {{1, 1, 1, 1}, RgbOf(own)},
        // The screens' disabled tint: grey at half the stand-in's brightness.
        {{0.5f, 0.5f, 0.5f, 1}, RgbOf({grey * 0.5f, grey * 0.5f, grey * 0.5f, 1})},
        {{1, 0.5f, 0.5f, 1}, RgbOf({own.r, own.g * 0.5f, own.b * 0.5f, 1})},
    };
    for (const Case& c : cases) {
        pause_->color = c.tint;
        window::Image image;
        ASSERT_TRUE(view->Capture(image));
        EXPECT_TRUE(Near(RgbAt(image, middle), c.expect)) << RgbAt(image, middle) << " for " << c.expect;
    }
}

TEST_F(WindowWorld, TextTheMainFontLacksIsDrawnWithTheFallbacksGlyphs) {
    wave_->SetText("\uD55C\uAD6D\uC5B4 \u65E5\u672C\u8A9E");  // Korean and Japanese
    world_.Step(1.0f / 60);
    // Only the rectangle is kept. The window opened to measure it is closed when the lambda
    // returns, before the two pictures below are made.
    const SDL_FRect rect = [&] {
        auto view = Open(540, 960);
        return *window::WindowRect(*wave_, view->Box());
    }();
    // Opens the window through its options, since the fallback font is chosen there. A new window
    // is made for each font file.
    auto shoot = [&](const std::string& fallback) {
        window::WindowOptions options;
        options.offscreen = true;
        options.width = 540;
        options.height = 960;
        options.fallbackFontFile = fallback;
        std::string error;
        auto view = window::Window::Open(world_, options, error);
        window::Image image;
        // The window is tested before it is captured, so a failed opening is reported with its
        // error text and an empty image is returned.
        EXPECT_TRUE(view && view->Capture(image)) << error;
        return image;
    };
    // The second path names no font. The window must still open, and the text is then drawn with
    // boxes for the missing glyphs.
    const window::Image real = shoot(window::kDefaultFallbackFontFile), boxes = shoot("/nonexistent.ttf");
    // The loop below reads both images at the same coordinates, so they must have the same size.
    ASSERT_EQ(real.pixels.size(), boxes.pixels.size());
    // The missing-glyph boxes are hollow frames; real glyphs differ from them in many pixels.
    int differ = 0;
    for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.y + rect.h); ++y)
        for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.w); ++x)
            differ += real.At(x, y) != boxes.At(x, y);
    EXPECT_GT(differ, 200);
    EXPECT_GT(TextPixels(real, rect), 100);
}

TEST(PictureFor, FamiliesAndKindsChooseTheirPictures) {
    struct Case {
        const char* name;
        // Unicode code points; 0 means that there is none.
        uint32_t picture, mark;
    };
    // By the rule noted below, 2330 is 2100 + 200 x 1 + 10 x 3, and 2400 is 2100 + 200 x 1 + 10 x
    // 10, so its kind is 10. Names such as "1002x" and "Enemy_White" make sure that a known
    // beginning is not enough to get a picture.
    const Case cases[] = {
        {"Hero_Body", 0x1F9B8, 0},
        {"Enemy_3000", 0x1F9A0, 0},
        {"Enemy_3012", 0x1F441, 0x1F526},
        {"Enemy_3503", 0x1F47E, 0x1F526},
        {"Enemy_9999", 0x1F47F, 0},
        {"Enemy_White", 0, 0},
        // Weapon 2100 + 200 x grade + 10 x kind: 2330 is a grade 1 great sword, 2400 a shuriken.
        {"Weapon_2330", 0x2694, 0},
        {"Weapon_2400", 0x2734, 0},
        {"2110", 0x1FA84, 0},
        {"ShotGSword01", 0x2694, 0},
        {"ShotArrow01", 0x1F3F9, 0},
        {"ShotEnemy02", 0x1F534, 0},
        {"1001", 0x1FA99, 0},
        {"1002", 0x1F48E, 0},
        {"1003", 0x1FAA8, 0},
        {"1000", 0x26A1, 0},
        {"Item_1006", 0x1F52E, 0},
        {"Game_Pause", 0, 0},
        {"Landscape_1", 0, 0},
        {"1002x", 0, 0},
        {"Checker", 0, 0},
    };
    for (const Case& c : cases) {
        const window::PictureChoice got = window::PictureFor(c.name);
        EXPECT_EQ(got.picture, c.picture) << c.name;
        EXPECT_EQ(got.mark, c.mark) << c.name;
        EXPECT_FALSE(got.light) << c.name;
        // Names that start with "Shot" must turn and the others must not. For names shorter than
        // four characters substr simply returns what there is.
        EXPECT_EQ(got.turns, std::string_view(c.name).substr(0, 4) == "Shot") << c.name;
    }
    // Effects and marks over cells are light, so what they lie on shows through.
    for (const char* name : {"UIEffUpgrade", "Eff_TakeGold", "Option_Check", "Mission_Checked",
                             "Rollbook_Check", "Common_Lock", "Ability_301"}) {
        const window::PictureChoice got = window::PictureFor(name);
        EXPECT_NE(got.picture, 0u) << name;
        EXPECT_TRUE(got.light) << name;
    }
}

TEST(NameColor, ANameAlwaysGivesItsColourAndPlainPicturesKeepTheirs) {
    EXPECT_EQ(window::NameColor("m01"), window::NameColor("m01"));
    EXPECT_NE(window::NameColor("m01"), window::NameColor("m02"));
    // A name may carry a folder path and still be known as a plain picture.
    EXPECT_EQ(window::NameColor("Texture/Common/WhiteTex"), (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(window::NameColor("Game_ScreenBlack"), (engine::Color{0, 0, 0, 1}));
    // Stand-in colours stay below the brightness of text, so a label reads on any of them.
    for (const char* name : {"Lobby_Counter", "Hero", "m01", "Bullet", "Game_ExpGauge"}) {
        const engine::Color c = window::NameColor(name);
        // 0.78 of 255 is just under 199, while the label test counts a pixel as white text when
        // all its channels are above 200.
        EXPECT_LT(std::max({c.r, c.g, c.b}), 0.78f) << name;
    }
}

TEST(Letterbox, TheDesignScreenFitsCentredAndPointsMapBothWays) {
    struct Case {
        int w, h;
        window::Letterbox expect;
    };
    // The smaller of the two scales decides. For 800 x 960 that is min(0.74, 0.5) = 0.5, so the
    // picture is 540 x 960 and the rest, 800 - 540 = 260, is split into bars of 130. For 540 x
    // 1300 the bars are (1300 - 960) / 2 = 170.
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},
        {800, 960, {130, 0, 540, 960}},
        {540, 1300, {0, 170, 540, 960}},
        {1080, 1920, {0, 0, 1080, 1920}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const window::Letterbox b = window::Letterbox::Fit(c.w, c.h, 1080, 1920);
        EXPECT_EQ(b.x, c.expect.x);
        EXPECT_EQ(b.y, c.expect.y);
        EXPECT_EQ(b.width, c.expect.width);
        EXPECT_EQ(b.height, c.expect.height);
        // The design screen's corners and middle come back where they went in.
        for (engine::Vec2 s : {engine::Vec2{0, 1}, engine::Vec2{540, 960}, engine::Vec2{1079, 1919}}) {
            const auto back = b.ToScreen(b.ToWindow(s));
            // ToScreen gives no value for a point outside the picture, and the lines below read
            // it.
            ASSERT_TRUE(back.has_value());
            EXPECT_NEAR(back->x, s.x, 0.01f);
            EXPECT_NEAR(back->y, s.y, 0.01f);
        }
        if (b.x > 0) {
            // The last column of the left bar, 129 in the 800 pixel window, is already outside.
            EXPECT_FALSE(b.ToScreen({static_cast<float>(b.x - 1), 10}).has_value());
        }
        if (b.y > 0) {
            // The box ends before y + height: with bars of 170 that is row 1130, the first one of
            // the lower bar.
            EXPECT_FALSE(b.ToScreen({10, static_cast<float>(b.y + b.height)}).has_value());
        }
    }
}

}  // namespace
}  // namespace tz::test
