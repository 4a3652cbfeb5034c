/*
 * Answers hit tests and depth queries for one touch box, and registers the box with the UI input
 * while the component is enabled. Hits are tested in the object's own space, so the box follows
 * its rotation and scale.
 */
#include "platform/widgets/HitBox.h"

#include <climits>

#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/widgets/UiSystem.h"
#include "platform/widgets/Widget.h"

namespace widgets {

engine::Rect HitBox::LocalBox() const {
    if (fitWidget && GetNode())
        if (const Widget* w = GetNode()->GetComponent<Widget>()) return w->LocalRect();
    // Turns centre and size into a corner rectangle: centre (0, 0) and size 100 by 100 give x -50,
    // y -50.
    return {center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y};
}

bool HitBox::ContainsWorld(engine::Vec3 world) const {
    const engine::Node* n = GetNode();
    if (!n) return false;
    engine::Vec3 s = n->LossyScale();
    // A zero scale can't be inverted, so the point has no local position.
    if (s.x == 0 || s.y == 0) return false;
    return LocalBox().Contains(n->InverseTransformPoint(world).xy());
}

engine::Vec3 HitBox::WorldCenter() const {
    engine::Rect r = LocalBox();
    engine::Vec3 c{r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0};
    return GetNode() ? GetNode()->TransformPoint(c) : c;
}

namespace {
// Searches the whole subtree but skips inactive branches and disabled widgets; INT_MAX means that
// none was found.
int LowestDepth(const engine::Node& n) {
    int best = INT_MAX;
    if (!n.ActiveInHierarchy()) return best;
    for (size_t i = 0; i < n.ComponentCount(); ++i)
        if (auto* w = dynamic_cast<const Widget*>(n.ComponentAt(i)); w && w->Enabled())
            best = std::min(best, w->depth);
    for (size_t i = 0; i < n.ChildCount(); ++i) best = std::min(best, LowestDepth(*n.Child(i)));
    return best;
}
}  // namespace

int HitBox::WidgetDepth() const {
    if (!GetNode()) return 0;
    if (const Widget* w = GetNode()->GetComponent<Widget>()) return w->depth;
    int d = LowestDepth(*GetNode());
    return d == INT_MAX ? 0 : d;
}

void HitBox::OnEnable() {
    UiInput::Of(GetWorld()).Register(this);
}

void HitBox::OnDisable() {
    // Find may give null, and then there is no input to unregister from.
    if (UiSystem* s = UiSystem::Find(GetWorld())) s->input.Unregister(this);
}

}  // namespace widgets
