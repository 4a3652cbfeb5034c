#pragma once
// The UI state of one world: input and hit testing, the running tweens and springs, the immediate draw
// list, the text store and the toggle groups. It is made on first use, adds the world's frame hooks (input
// stage: hit testing; animation stage: motions) and belongs to that world alone: a test's fresh world
// never sees another world's switches or texts. The core has no place for world-scoped state yet, so the
// state of a destroyed world is kept (a few kilobytes, never touched again) until the process ends.
#include <vector>

#include "platform/widgets/Gui.h"
#include "platform/widgets/LocalText.h"
#include "platform/widgets/Motion.h"
#include "platform/widgets/UiInput.h"
#include "platform/engine/World.h"

namespace engine {
class World;
}

namespace widgets {

class Toggle;

class UiSystem : public engine::WorldService {
  public:
    // Made by World::Service with its hooks; use Of().
    explicit UiSystem(engine::World& world);
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // The world's UI state, made (and its hooks added) on first use.
    static UiSystem& Of(engine::World& world);
    // The same without making it: null when the world has none yet.
    static UiSystem* Find(engine::World& world);
    // That of World::Current(), made on first use; null without a world.
    static UiSystem* Current();

    engine::World& World() const { return *world_; }

    UiInput input;
    MotionRunner motions;
    GuiDrawList gui;
    TextStore texts;
    std::vector<Toggle*> toggles;  // enabled toggles, for their groups

  private:
    engine::World* world_;
};

}  // namespace widgets
