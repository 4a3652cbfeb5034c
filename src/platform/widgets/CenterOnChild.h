#pragma once
// Sits on the content under a scroll view and brings the child nearest to the middle of the clip region to
// the middle by springing the view, when it is enabled and whenever a drag of the view ends.
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Node.h"
#include "platform/widgets/Handlers.h"
#include "platform/widgets/Ref.h"

namespace widgets {

class ScrollView;

class CenterOnChild : public engine::Component {
    TZ_COMPONENT(CenterOnChild)
  public:
    float springStrength = 8;
    Callback<void(engine::Node*)> onCenter;

    CenterOnChild() = default;
    CenterOnChild(const CenterOnChild& o) : Component(o), springStrength(o.springStrength) {}

    engine::Node* CenteredObject() const { return centered_.Get(); }
    // Centres the active child nearest to the middle of the view.
    void Recenter();
    // Springs the view so that `child` (a child of this object) ends in the middle.
    void CenterOn(engine::Node& child);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    ScrollView* View() const;
    Ref<engine::Node> centered_;
};

}  // namespace widgets
