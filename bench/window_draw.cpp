// The draw of a battle frame beside its logic frame: 100 enemies and 200 projectiles under the battle's
// camera, a laser line, and the battle screen's gauge and labels, drawn off screen (pictures, glyphs and
// rectangles blended by the canvas itself, the rest by the software renderer). Heap allocations per warm
// frame of the frame thread are counted for both, SDL's own included.
//   BM_BattleLogicFrame / BM_BattleDrawFrame   a hand-built world of plain shapes
//   BM_GamePlayDrawFrame                        the battle scene itself with the same crowd, its screens
//                                               over it
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "AllocationCounter.h"
#include "BattleField.h"
#include "platform/engine/Collider.h"
#include "platform/engine/World.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/UiRoot.h"
#include "platform/widgets/WorldRenderers.h"
#include "platform/window/Window.h"

namespace {
// SDL's own allocations count as the frame's too: SDL takes its allocator before it allocates anything.
void* CountedMalloc(size_t n) {
    ++g_allocs;
    return std::malloc(n);
}
void* CountedCalloc(size_t n, size_t size) {
    ++g_allocs;
    return std::calloc(n, size);
}
void* CountedRealloc(void* p, size_t n) {
    ++g_allocs;
    return std::realloc(p, n);
}
const bool g_sdlCounted =
    SDL_SetMemoryFunctions(CountedMalloc, CountedCalloc, CountedRealloc, std::free) == 0;

// Enemies walk down and wrap around; shots fly up.
class Drift : public engine::Component {
    TZ_COMPONENT(Drift)
  public:
    float speed = 1;

  protected:
    void OnFrame() override {
        engine::Vec3 p = GetNode()->LocalPosition();
        p.y += speed * GetWorld().GetTime().deltaTime;
        if (p.y > 5) p.y -= 10;
        if (p.y < -5) p.y += 10;
        GetNode()->SetLocalPosition(p);
    }
};

struct Battle {
    engine::World world;
    std::unique_ptr<window::Window> view;
    widgets::Label* damage[20] = {};

    Battle() {
        engine::Node* camNode = world.CreateNode("Main Camera");
        auto* camera = camNode->AddComponent<engine::Camera>();
        camera->orthographicSize = 4.741f;
        camera->transparencySortAxis = {0, 1, 0};
        world.CreateNode("Landscape")->AddComponent<engine::BoxCollider>()->SetSize({5, 9});
        auto add = [&](const char* name, const char* sprite, engine::Vec3 at, float radius, float speed) {
            engine::Node* n = world.CreateNode(name);
            n->SetLocalPosition(at);
            n->AddComponent<widgets::SpriteRenderer>()->sprite = sprite;
            n->AddComponent<engine::CircleCollider>()->SetRadius(radius);
            n->AddComponent<Drift>()->speed = speed;
        };
        add("Hero", "Hero", {0, -3, 0}, 0.4f, 0);
        for (int i = 0; i < 100; ++i)
            add("Enemy", i % 2 ? "m01" : "m02", {-2.4f + 0.048f * i, 4.5f - 0.09f * i, 0}, 0.3f, -0.5f);
        for (int i = 0; i < 200; ++i)
            add("Shot", "Bullet", {-2.0f + 0.02f * i, -3.0f + 0.04f * i, 0}, 0.08f, 6);
        auto* laser = world.CreateNode("Laser")->AddComponent<widgets::LineRenderer>();
        laser->SetPositionCount(2);
        laser->SetPosition(0, {0, -3, 0});
        laser->SetPosition(1, {0, 3, 0});

        engine::Node* ui = world.PersistentScene().AddRoot(widgets::MakeUiRoot("UI Root", 1));
        engine::Node* screen = ui->Find("Camera")->CreateChild("PanelGame");
        screen->AddComponent<widgets::Panel>()->depth = 5;
        auto* gauge = screen->CreateChild("ExpGauge")->AddComponent<widgets::Sprite>();
        gauge->spriteName = "Game_ExpGauge";
        gauge->type = widgets::SpriteType::Filled;
        gauge->SetFillAmount(0.4f);
        gauge->SetSize(800, 40);
        gauge->GetNode()->SetLocalPosition({0, 800, 0});
        auto* wave = screen->CreateChild("Wave")->AddComponent<widgets::Label>();
        wave->SetText("WAVE [FFD000]3[-] / 10");
        wave->GetNode()->SetLocalPosition({0, 700, 0});
        for (int i = 0; i < 20; ++i) {
            damage[i] = screen->CreateChild("Damage")->AddComponent<widgets::Label>();
            damage[i]->SetText(std::to_string(100 + i * 37));
            damage[i]->GetNode()->SetLocalPosition({-400.0f + 40.0f * i, 200.0f - 15.0f * i, 0});
        }
        window::WindowOptions options;
        options.offscreen = true;
        std::string error;
        view = window::Window::Open(world, options, error);
        world.StepFrames(3, 1.0f / 60);
        view->Draw();
    }
};

template <class F>
void CountFrames(benchmark::State& state, F&& frame) {
    frame();
    const long before = g_allocs;
    long frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(g_allocs - before) / static_cast<double>(frames);
}

void BM_BattleLogicFrame(benchmark::State& state) {
    Battle b;
    CountFrames(state, [&] { b.world.Step(1.0f / 60); });
}
BENCHMARK(BM_BattleLogicFrame);

void BM_BattleDrawFrame(benchmark::State& state) {
    Battle b;
    if (!g_sdlCounted || !b.view) {
        state.SkipWithError("no off-screen window");
        return;
    }
    CountFrames(state, [&] { b.view->Draw(); });
}
BENCHMARK(BM_BattleDrawFrame);

void BM_GamePlayDrawFrame(benchmark::State& state) {
    BattleField field;
    if (!field.Set()) {
        state.SkipWithError("the battle scene did not come up (build tz_resources)");
        return;
    }
    window::WindowOptions options;
    options.offscreen = true;
    std::string error;
    auto view = window::Window::Open(field.world, options, error);
    if (!g_sdlCounted || !view) {
        state.SkipWithError("no off-screen window");
        return;
    }
    for (int i = 0; i < 120; ++i) field.Frame();
    view->Draw();  // text and scratch lists at working size
    CountFrames(state, [&] { view->Draw(); });
}
BENCHMARK(BM_GamePlayDrawFrame);

}  // namespace
