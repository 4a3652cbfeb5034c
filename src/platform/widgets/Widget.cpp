/*
 * Computes widget geometry and visibility, and finds the panel or camera a widget belongs to.
 * Rectangles start from the pivot, become corners, and pass through the object's world matrix; the
 * bounds functions walk a subtree and merge those corners into one box.
 */
#include "platform/widgets/Widget.h"

#include "platform/engine/World.h"
#include "platform/widgets/Panel.h"

namespace widgets {

// Relies on Pivot listing its values row by row, three to a row, from the top. Right is 5, so
// column 2 and row 1 give (1, 0.5).
engine::Vec2 PivotOffset(Pivot pivot) {
    int i = static_cast<int>(pivot);
    int col = i % 3, row = i / 3;
    return {col * 0.5f, 1.0f - row * 0.5f};
}

float Widget::FinalAlpha() const {
    float a = color.a;
    for (const engine::Node* n = GetNode(); n; n = n->Parent())
        if (const Panel* p = n->GetComponent<Panel>()) a *= p->alpha;
    return a;
}

// The pivot point lies at the object's origin, with y upwards: a 200 by 50 widget with TopLeft
// gets x 0 and y -50.
engine::Rect Widget::LocalRect() const {
    engine::Vec2 po = PivotOffset(pivot);
    return {-po.x * width_, -po.y * height_, width_, height_};
}

void Widget::LocalCorners(engine::Vec3 out[4]) const {
    engine::Rect r = LocalRect();
    out[0] = {r.x, r.y, 0};
    out[1] = {r.x, r.y + r.height, 0};
    out[2] = {r.x + r.width, r.y + r.height, 0};
    out[3] = {r.x + r.width, r.y, 0};
}

// Without an object the corners stay in local space.
void Widget::WorldCorners(engine::Vec3 out[4]) const {
    LocalCorners(out);
    if (!GetNode()) return;
    const engine::Affine& m = GetNode()->WorldMatrix();
    for (int i = 0; i < 4; ++i) out[i] = m.Apply(out[i]);
}

Panel* Widget::GetPanel() const {
    return GetNode() ? GetNode()->GetComponentInParent<Panel>() : nullptr;
}

bool Widget::IsVisible() const {
    return IsActiveAndEnabled() && FinalAlpha() > 0.001f;
}

namespace {

// Collects a growing box over a subtree; `any` tells an empty walk from a box that happens to lie
// at the origin.
struct BoundsWalk {
    const engine::Node* relativeTo;  // null: world space
    bool includeHidden;
    bool any = false;
    engine::Vec3 lo, hi;

    void Add(engine::Vec3 p) {
        if (!any) {
            lo = hi = p;
            any = true;
            return;
        }
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    void Visit(const engine::Node& n) {
        // An inactive object ends the walk for its whole subtree, whereas a switched-off widget
        // below is skipped alone and its children still count. Alpha is not looked at, so
        // transparent widgets are measured.
        if (!includeHidden && !n.ActiveInHierarchy()) return;
        for (size_t i = 0; i < n.ComponentCount(); ++i) {
            auto* w = dynamic_cast<const Widget*>(n.ComponentAt(i));
            if (!w || w->IsDestroyed() || (!includeHidden && !w->Enabled())) continue;
            engine::Vec3 c[4];
            w->WorldCorners(c);
            // Each corner is converted by itself, so a rotated widget is still fully enclosed.
            for (auto& p : c) Add(relativeTo ? relativeTo->InverseTransformPoint(p) : p);
        }
        for (size_t i = 0; i < n.ChildCount(); ++i)
            if (!n.Child(i)->IsDestroyed()) Visit(*n.Child(i));
    }
    engine::Bounds Result() const {
        if (!any) return {};
        // Bounds take a centre and half sizes: x from 0 to 300 becomes centre 150, extent 150.
        return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    }
};

}  // namespace

engine::Bounds RelativeWidgetBounds(const engine::Node& relativeTo, const engine::Node& content,
                                    bool includeHidden) {
    BoundsWalk walk{&relativeTo, includeHidden};
    walk.Visit(content);
    return walk.Result();
}

engine::Bounds AbsoluteWidgetBounds(const engine::Node& content, bool includeHidden) {
    BoundsWalk walk{nullptr, includeHidden};
    walk.Visit(content);
    return walk.Result();
}

engine::Camera* FindUiCamera(const engine::Node& node) {
    for (const engine::Node* n = &node; n; n = n->Parent())
        if (auto* c = n->GetComponent<engine::Camera>(); c && c->isUICamera && c->IsActiveAndEnabled())
            return c;
    engine::World* w = engine::World::Current();
    if (!w) return nullptr;
    const auto& cams = w->Cameras();
    // A layer outside 0 to 31 gives no bit, which avoids an invalid shift and matches no camera.
    uint32_t bit = node.Layer() >= 0 && node.Layer() < 32 ? (1u << node.Layer()) : 0;
    // Walks from the back, so the last matching camera in the world's list wins.
    for (auto it = cams.rbegin(); it != cams.rend(); ++it)
        if ((*it)->isUICamera && ((*it)->cullingMask & bit)) return *it;
    return nullptr;
}

float UnitsPerPixel(const engine::Camera& camera) {
    // The camera's own scale cancels out of its screen-to-world mapping.
    float h = camera.PixelHeight();
    // The view is twice the orthographic size high: size 270 on 1080 pixels gives 0.5. A height of
    // zero falls back to 1 instead of dividing.
    return h > 0 ? 2 * camera.orthographicSize / h : 1;
}

}  // namespace widgets
