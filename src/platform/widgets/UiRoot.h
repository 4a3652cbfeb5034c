#pragma once
// The top of a UI: a root object holding a UI camera object. The camera is orthographic with half the
// screen height as its size (kept so when the screen size changes), so one unit is one screen pixel and the
// origin is the middle of the screen; screens are placed under the camera object.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Node.h"

namespace widgets {

class UiRoot : public engine::Component {
    TZ_COMPONENT(UiRoot)
  public:
    // The first UI camera below the root.
    engine::Camera* GetCamera() const;

  protected:
    void OnCreate() override { Fit(); }
    void OnLateFrame() override;

  private:
    void Fit();
    float fittedHeight_ = -1;
};

// A detached root named `name` with a child "Camera" (a UI camera of `depth`), both on `layer`.
std::unique_ptr<engine::Node> MakeUiRoot(std::string name, float depth = 0, std::string_view layer = "UI");

}  // namespace widgets
