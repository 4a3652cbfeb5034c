/*
 * Drives a world without a display: the constructor points its resources at the test folder, input
 * is queued on the world, and stepping lets the world act on it.
 */
#include "support/Harness.h"

namespace tz::test {

Harness::Harness() {
    world_.GetResources().SetRoot(TZ_TEST_RESOURCE_ROOT_DEFAULT);
}

void Harness::StepSeconds(float seconds, float dt) {
    // Rounds to the nearest frame, so a quotient of 59.99 still gives 60 steps.
    int frames = static_cast<int>(seconds / dt + 0.5f);
    for (int i = 0; i < frames; ++i) world_.Step(dt);
}

engine::Node* Harness::Find(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (engine::Scene* s : {&const_cast<engine::World&>(world_).PersistentScene(), world_.ActiveScene()}) {
        if (!s) continue;
        if (engine::Node* r = s->FindRoot(rootName)) {
            // "Root/a/b" looks for "a/b" under "Root"; a root lacking it does not end the search,
            // as the next scene may have it.
            engine::Node* n = rest.empty() ? r : r->Find(rest);
            if (n) return n;
        }
    }
    return nullptr;
}

void Harness::Tap(engine::Vec2 screen) {
    world_.GetInput().QueueTouch(0, screen, engine::TouchPhase::Began);
    world_.GetInput().QueueMouse(screen, true);
    world_.GetInput().QueueTouch(0, screen, engine::TouchPhase::Ended);
    world_.GetInput().QueueMouse(screen, false);
}

}  // namespace tz::test
