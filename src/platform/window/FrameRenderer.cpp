/*
 * Turns an engine world into one frame on the canvas. The node trees are flattened into items_
 * with their sort keys, then each enabled camera in turn gathers pointers to its share in drawn_,
 * sorts them and draws them, and the immediate GUI commands go on top. Names that the picture book
 * knows become pictures; the rest become shapes coloured from a hash of the name. items_ must not
 * grow once cameras start drawing, as drawn_ points into it. points_ and window_ are scratch
 * space, and clip_ with clipSet_ remembers the canvas's clip. Canvas::Begin has to run before
 * Draw, because all placement uses its letterbox.
 */
#include "platform/window/FrameRenderer.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/engine/Collider.h"
#include "platform/engine/Effects.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/widgets/Gui.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/UiRoot.h"
#include "platform/widgets/Widget.h"
#include "platform/widgets/WorldRenderers.h"

namespace window {

namespace {

// Corners are 15 degrees apart, so the straight edges stray from the true circle by under 1% of
// the radius: about 0.9 pixel for a radius of 100.
constexpr int kCircleSegments = 24;
constexpr float kPi = 3.14159265358979f;

// Alpha is multiplied along with the colours, so a caller that works out its own alpha has to set
// it afterwards, as DrawSprite does.
engine::Color Times(engine::Color a, engine::Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
// Alpha is kept, so an edge fades together with the fill it surrounds.
engine::Color Darker(engine::Color c) {
    return {c.r * 0.55f, c.g * 0.55f, c.b * 0.55f, c.a};
}

// The layer is masked to 0..31 because a shift by 32 or more is undefined; layer 33 would test bit
// 1.
bool Sees(const engine::Camera& camera, int layer) {
    return (camera.cullingMask & (1u << (layer & 31))) != 0;
}

// Where the ray from `origin` along the angle leaves the rectangle.
engine::Vec2 RimPoint(engine::Vec2 origin, float angle, const engine::Rect& r) {
    // The direction has length 1, so t below is a distance. The origin must lie inside the
    // rectangle or on its edge. From the middle of a unit square at angle 0, t becomes 0.5 and the
    // point is the middle of the right side.
    const float dx = std::cos(angle), dy = std::sin(angle);
    // Shrinks to the nearest edge ahead. The 1e-6 tolerance matters when the origin lies on an
    // edge: the cosine of a float quarter turn is a tiny negative number, and without the
    // tolerance the edge through the origin would give t = 0 and collapse the point onto it. Sine
    // and cosine are never both that small, so some edge is always found.
    float t = 1e9f;
    if (dx > 1e-6f) t = std::min(t, (r.x + r.width - origin.x) / dx);
    if (dx < -1e-6f) t = std::min(t, (r.x - origin.x) / dx);
    if (dy > 1e-6f) t = std::min(t, (r.y + r.height - origin.y) / dy);
    if (dy < -1e-6f) t = std::min(t, (r.y - origin.y) / dy);
    return {origin.x + dx * t, origin.y + dy * t};
}

}  // namespace

namespace {
// Only `name` is lowered, so `word` must be given in lower case. The cast to unsigned char is
// needed because tolower is undefined for negative values.
bool NameHas(std::string_view name, std::string_view word) {
    return std::search(name.begin(), name.end(), word.begin(), word.end(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           }) != name.end();
}
// The word may stand anywhere in the name and in any case: "BlackMask" counts as plain.
bool IsPlainPicture(std::string_view name) {
    return NameHas(name, "white") || NameHas(name, "black");
}
// Multiplies the alpha of plain white and black sprites in the world; widgets on a UI camera are
// not thinned by it.
constexpr float kOverlayAlpha = 0.25f;
constexpr float kShadowAlpha = 0.3f;
// For discs drawn where no picture exists. kLightAlpha is for pictures, so the two are never
// applied to the same drawing.
constexpr float kEffectAlpha = 0.35f;
// Compared strictly: a grey tint of exactly 0.75 leaves the colour as it is.
constexpr float kGreyedBelow = 0.75f;
// Effects and marks over a cell let what they lie on show through.
constexpr float kLightAlpha = 0.55f;
// How far above a sprite its object's collider may be (a hero's body lies two below its root).
constexpr int kBodyDepth = 2;
// A block's rank symbol ("Merge_1" ... "Merge_5") shows as that many stars.
constexpr std::string_view kRankFamily = "Merge_";
// Indexed directly by rank, which is why entry 0 is there. A higher rank needs both a new entry
// here and a wider range in RankOf.
constexpr const char* kStars[] = {"",
                                  "\u2605",
                                  "\u2605\u2605",
                                  "\u2605\u2605\u2605",
                                  "\u2605\u2605\u2605\u2605",
                                  "\u2605\u2605\u2605\u2605\u2605"};
// Takes the place of the sorting order, so a rank lies over sprites of its own sorting layer whose
// order is below 1048576. A later sorting layer still covers it.
constexpr int kRankDrawnLast = 1 << 20;
// Gives 1..5, or -1 for any other name. Exactly one character may follow the family's prefix:
// "Merge_3" gives 3, while "Merge_0", "Merge_6" and "Merge_12" give -1.
int RankOf(std::string_view sprite) {
    if (sprite.size() != kRankFamily.size() + 1 || sprite.substr(0, kRankFamily.size()) != kRankFamily)
        return -1;
    // The length check above guarantees a last character. One that is no digit lands outside 1..5
    // and is refused by the range test.
    const int rank = sprite.back() - '0';
    return rank >= 1 && rank <= 5 ? rank : -1;
}
// The upright rectangle of the quad's size around its middle: the software renderer turns or mirrors a
// copy only through a scratch picture made each time.
SDL_FRect Upright(const engine::Vec2 q[4]) {
    // Side lengths are measured, not the bounds: a 10 by 10 quad turned by 45 degrees stays 10 by
    // 10 instead of growing to about 14. The corners must go round in order, with the first edge
    // as the width.
    const float width = (q[1] - q[0]).Length(), height = (q[3] - q[0]).Length();
    const engine::Vec2 mid = (q[0] + q[2]) * 0.5f;
    return {mid.x - width / 2, mid.y - height / 2, width, height};
}
// A point of the quad at (u, v) from its first corner towards the second and the fourth.
engine::Vec2 OnQuad(const engine::Vec2 q[4], float u, float v) {
    // Built from the two edges that meet at the first corner, so the point follows the quad when
    // it is turned or mirrored.
    return q[0] + (q[1] - q[0]) * u + (q[3] - q[0]) * v;
}
}  // namespace

// Depends on nothing but the name, so a thing keeps its colour from frame to frame and run to run.
// Hashed colours are opaque and of middling brightness, which keeps them apart from plain white
// and black.
engine::Color NameColor(std::string_view name) {
    // Plain white and black pictures are there to be tinted (fades, darkening): they keep their colour.
    if (NameHas(name, "white")) return {1, 1, 1, 1};
    // Tested after white, so a name holding both words comes out white.
    if (NameHas(name, "black")) return {0, 0, 0, 1};
    // Unsigned arithmetic wraps on overflow by definition, which the multiplication below relies
    // on.
    uint32_t h = 2166136261u;
    for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    // Hue in sixths of the colour circle, from 0 to just under 6: a remainder of 150 gives 2.5.
    const float hue = static_cast<float>(h % 360) / 60.0f;
    // Saturation runs from 0.45 to 0.69 and brightness from 0.5 to 0.74. They read higher bits of
    // the hash so that names with a similar hue can still differ.
    const float s = 0.45f + static_cast<float>((h >> 9) % 25) / 100.0f;
    const float v = 0.5f + static_cast<float>((h >> 17) % 25) / 100.0f;
    // c is the spread between the strongest and weakest channel, x the middle channel and m the
    // amount added to all three. With hue 2.5, s 0.5 and v 0.6: c = 0.3, x = 0.15, m = 0.3, and
    // the colour is (0.3, 0.6, 0.45).
    const float c = v * s, x = c * (1 - std::fabs(std::fmod(hue, 2.0f) - 1)), m = v - c;
    float r = 0, g = 0, b = 0;
    // The whole part of the hue picks which channel is strongest and which is in the middle; the
    // default branch is sixth number 5.
    switch (static_cast<int>(hue)) {
        case 0:
            r = c, g = x;
            break;
        case 1:
            r = x, g = c;
            break;
        case 2:
            g = c, b = x;
            break;
        case 3:
            g = x, b = c;
            break;
        case 4:
            r = x, b = c;
            break;
        default:
            r = c, b = x;
            break;
    }
    return {r + m, g + m, b + m, 1};
}

// The camera's screen point is in design pixels, which the letterbox then maps to the window.
// Depth is dropped here, since what covers what is settled by the sorts.
engine::Vec2 WindowPoint(const engine::Camera& camera, engine::Vec3 world, const Letterbox& box) {
    return box.ToWindow(camera.WorldToScreenPoint(world).xy());
}

// Yields nothing for a widget without a node or without a UI camera. For a turned widget the
// result is the upright box around its four corners, larger than the widget itself.
std::optional<SDL_FRect> WindowRect(const widgets::Widget& widget, const Letterbox& box) {
    const engine::Node* node = widget.GetNode();
    const engine::Camera* camera = node ? widgets::FindUiCamera(*node) : nullptr;
    if (!camera) return std::nullopt;
    engine::Vec3 corners[4];
    widget.WorldCorners(corners);
    // Starts inside out, so the first corner sets both ends.
    engine::Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (const engine::Vec3& c : corners) {
        const engine::Vec2 p = WindowPoint(*camera, c, box);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return SDL_FRect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

FrameRenderer::FrameRenderer(Canvas& canvas, TextPainter& text, PictureBook& pictures)
    : canvas_(canvas), text_(text), pictures_(pictures) {
    // Clearing a vector keeps its memory, so these sizes and any later growth are paid for once
    // and reused in the following frames.
    items_.reserve(4096);
    drawn_.reserve(4096);
    points_.reserve(256);
    window_.reserve(256);
}

// The position in sortingLayers is the drawing order, first at the back. An unknown name falls in
// with the first layer.
int FrameRenderer::SortingLayerIndex(std::string_view name) const {
    for (size_t i = 0; i < sortingLayers.size(); ++i)
        if (sortingLayers[i] == name) return static_cast<int>(i);
    return 0;
}

// Remembers the answer by exact dynamic type, so the chain of casts runs once per type. A kind may
// therefore depend only on the class of a component, never on its present state.
FrameRenderer::Kind FrameRenderer::KindOf(const engine::Component& component) {
    // A cast down a class tree for each component of each frame costs more than drawing some of them.
    const std::type_info* type = &typeid(component);
    // Addresses are compared rather than types, which is cheap; a second address for one type
    // would merely add another entry with the same answer.
    for (const auto& [known, kind] : kinds_)
        if (known == type) return kind;
    const engine::Component* c = &component;
    Kind kind = Kind::None;
    // Order matters: the three drawable widget classes come before the plain Widget test, which
    // ends the chain for every other widget with None.
    if (dynamic_cast<const widgets::Label*>(c))
        kind = Kind::Label;
    else if (dynamic_cast<const widgets::Sprite*>(c))
        kind = Kind::Sprite;
    else if (dynamic_cast<const widgets::TextureWidget*>(c))
        kind = Kind::Texture;
    else if (dynamic_cast<const widgets::Widget*>(c))
        kind = Kind::None;
    else if (dynamic_cast<const widgets::SpriteRenderer*>(c))
        kind = Kind::SpriteRenderer;
    else if (dynamic_cast<const widgets::LineRenderer*>(c))
        kind = Kind::Line;
    else if (dynamic_cast<const engine::ParticleSystem*>(c))
        kind = Kind::Particles;
    else if (dynamic_cast<const engine::Collider*>(c))
        kind = Kind::ColliderOnly;
    else if (dynamic_cast<const engine::Camera*>(c))
        kind = Kind::Camera;
    else if (dynamic_cast<const widgets::UiRoot*>(c))
        kind = Kind::UiRoot;
    else if (dynamic_cast<const widgets::Panel*>(c))
        kind = Kind::Panel;
    // None is stored as well, so types that draw nothing do not go through the casts again.
    kinds_.emplace_back(type, kind);
    return kind;
}

// Presence is enough here; whether the renderer is enabled is not asked.
bool FrameRenderer::HasRenderer(const engine::Node& node) {
    for (size_t i = 0; i < node.ComponentCount(); ++i)
        if (KindOf(*node.ComponentAt(i)) == Kind::SpriteRenderer) return true;
    return false;
}

float FrameRenderer::FinalAlpha(const Item& item) {
    return static_cast<const widgets::Widget*>(item.component)->color.a * item.panelAlpha;
}

// Walks the tree depth first, a node before its children. The camera, panel and alpha are handed
// down by value, so what a node changes reaches its own subtree and not its siblings.
void FrameRenderer::Collect(engine::Node& node, const engine::Camera* uiCamera, const widgets::Panel* panel,
                            float panelAlpha) {
    // An inactive node cuts off its whole subtree.
    if (!node.ActiveInHierarchy()) return;
    for (size_t i = 0; i < node.ComponentCount(); ++i)
        if (KindOf(*node.ComponentAt(i)) == Kind::Panel) {
            // The nearest panel replaces the one above for sorting, while alpha builds up along
            // the way: 0.5 above and 0.8 here give 0.4. The first panel on a node is the one that
            // counts.
            panel = static_cast<const widgets::Panel*>(node.ComponentAt(i));
            panelAlpha *= panel->alpha;
            break;
        }
    // Widgets beside a UI root's camera rather than under it are still that root's.
    auto uiCameraOf = [&](const engine::Node& n) -> const engine::Camera* {
        // Camera components that are not UI cameras are passed over, so a world camera on the node
        // does not claim its widgets.
        for (size_t i = 0; i < n.ComponentCount(); ++i)
            if (engine::Component* c = n.ComponentAt(i); KindOf(*c) == Kind::Camera)
                if (auto* camera = static_cast<engine::Camera*>(c); camera->isUICamera) return camera;
        return nullptr;
    };
    // Looks at direct children only; when several carry a UI camera the last one stays. A camera
    // on the node itself, checked next, overrides them all.
    for (size_t i = 0; i < node.ComponentCount(); ++i)
        if (KindOf(*node.ComponentAt(i)) == Kind::UiRoot)
            for (size_t k = 0; k < node.ChildCount(); ++k)
                if (const engine::Node* child = node.Child(k))
                    if (const engine::Camera* camera = uiCameraOf(*child)) uiCamera = camera;
    if (const engine::Camera* camera = uiCameraOf(node)) uiCamera = camera;
    // A collider whose object or child shows a picture is covered by it.
    bool hasRenderer = HasRenderer(node);
    // One level down is searched, and inactive children do not count, as their pictures are not
    // drawn.
    for (size_t i = 0; i < node.ChildCount() && !hasRenderer; ++i)
        if (const engine::Node* child = node.Child(i); child && child->ActiveInHierarchy())
            hasRenderer = HasRenderer(*child);
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
        engine::Component* c = node.ComponentAt(i);
        // Skips just this component: its neighbours and the node's children are still collected.
        if (!c->IsActiveAndEnabled()) continue;
        const Kind kind = KindOf(*c);
        // The item's place in the list is its order in the tree. Being unique, it settles ties in
        // both sorts, which matters because std::sort does not keep equal elements in place. The
        // position along the sort axis is filled in later by each world camera.
        Item item{c, uiCamera, static_cast<uint32_t>(items_.size()), node.Layer(), kind, 0, 0, 0, panelAlpha};
        switch (kind) {
            case Kind::Sprite:
            case Kind::Label:
            case Kind::Texture: {
                // Panel depth outweighs widget depth: a widget of depth 0 in a panel of depth 1
                // lies over one of depth 99 in a panel of depth 0.
                item.key1 = panel ? panel->depth : 0;
                item.key2 = static_cast<widgets::Widget*>(c)->depth;
                break;
            }
            case Kind::SpriteRenderer: {
                auto* s = static_cast<widgets::SpriteRenderer*>(c);
                item.key1 = SortingLayerIndex(s->sortingLayer);
                // Tested by rank > 0 because RankOf answers -1 for ordinary sprites.
                item.key2 = RankOf(s->sprite) > 0 ? kRankDrawnLast : s->sortingOrder;
                break;
            }
            case Kind::Line:
                // The first key stays 0, so lines sort among the sprites of the first sorting
                // layer.
                item.key2 = static_cast<widgets::LineRenderer*>(c)->sortingOrder;
                break;
            // Both keys stay 0: particles sit in the first sorting layer at order 0.
            case Kind::Particles:
                break;
            case Kind::ColliderOnly:
                // Bounds and areas without a picture lie under everything else.
                if (hasRenderer) continue;
                // Sorting layer indexes start at 0, so this lies below all of them.
                item.key1 = -1000000;
                break;
            default:
                // Cameras, panels, UI roots and the rest shape how others are drawn but add no
                // item themselves.
                continue;
        }
        items_.push_back(item);
    }
    // Children come after the node's own components, so on equal keys a child is drawn over its
    // parent.
    for (size_t i = 0; i < node.ChildCount(); ++i)
        if (engine::Node* child = node.Child(i); child && !child->IsDestroyed())
            Collect(*child, uiCamera, panel, panelAlpha);
}

// The stages depend on each other: every item must be collected and given its camera before the
// first camera draws.
void FrameRenderer::Draw(engine::World& world) {
    items_.clear();
    // The persistent scene comes first, so on equal keys the active scene lies over it. There may
    // be no active scene.
    for (engine::Scene* scene : {&world.PersistentScene(), world.ActiveScene()}) {
        if (!scene) continue;
        for (size_t i = 0; i < scene->RootCount(); ++i)
            if (engine::Node* root = scene->Root(i); root && !root->IsDestroyed())
                Collect(*root, nullptr, nullptr, 1);
    }
    // A widget with no UI camera above it belongs to the last one that sees its layer, as for its touches.
    const auto& cameras = world.Cameras();
    // Runs after both scenes are collected, filling only the widgets that found no camera in their
    // tree.
    for (Item& item : items_) {
        if (item.uiCamera ||
            (item.kind != Kind::Sprite && item.kind != Kind::Label && item.kind != Kind::Texture))
            continue;
        // Searched from the back, since later cameras draw on top. A widget that no enabled UI
        // camera sees keeps a null camera, and then neither kind of camera pass draws it.
        for (auto it = cameras.rbegin(); it != cameras.rend() && !item.uiCamera; ++it)
            if ((*it)->isUICamera && (*it)->IsActiveAndEnabled() && Sees(**it, item.layer))
                item.uiCamera = *it;
    }
    // Cameras draw in list order, each over the ones before.
    for (const engine::Camera* camera : cameras) {
        if (!camera->IsActiveAndEnabled()) continue;
        if (camera->isUICamera)
            DrawUiCamera(*camera);
        else
            DrawWorldCamera(*camera);
    }
    DrawGui(world);
    canvas_.SetClip(nullptr);
    // Canvas::Begin resets the canvas's clip without telling this class. If the old clip were
    // still remembered, a first clip equal to it next frame would be skipped in ClipFor and
    // drawing would spill over the whole letterbox.
    clipSet_ = false;
    canvas_.Flush();
}

// Narrows drawing to the camera's viewport and, when a node is given, to the clipping panels at
// and above it. World cameras pass null and get the viewport alone.
void FrameRenderer::ClipFor(const engine::Camera& camera, const engine::Node* node) {
    const Letterbox& box = canvas_.Box();
    // The camera's viewport, then every clipping panel above the object.
    engine::Vec2 a =
        box.ToWindow({camera.viewport.x * box.designWidth, camera.viewport.y * box.designHeight});
    // The viewport is in fractions of the design size: x 0.5 and width 0.5 on a 1000 wide design
    // run from 500 to 1000. Minimum and maximum are taken next, so it does not matter which corner
    // lands higher in the window.
    engine::Vec2 b = box.ToWindow({(camera.viewport.x + camera.viewport.width) * box.designWidth,
                                   (camera.viewport.y + camera.viewport.height) * box.designHeight});
    engine::Vec2 lo{std::min(a.x, b.x), std::min(a.y, b.y)}, hi{std::max(a.x, b.x), std::max(a.y, b.y)};
    // Each clipping panel can only shrink the rectangle, so nested panels leave their common part.
    for (const engine::Node* n = node; n; n = n->Parent()) {
        const widgets::Panel* panel = n->GetComponent<widgets::Panel>();
        if (!panel || panel->clipping == widgets::Clipping::None) continue;
        const widgets::ClipRegion region = panel->FinalClipRegion();
        const engine::Vec2 rmin = region.Min(), rmax = region.Max();
        // The region is in the panel's own space. Two opposite corners are enough when the panel's
        // sides run along the window's.
        const engine::Vec2 p0 = WindowPoint(camera, n->TransformPoint({rmin.x, rmin.y, 0}), box);
        const engine::Vec2 p1 = WindowPoint(camera, n->TransformPoint({rmax.x, rmax.y, 0}), box);
        lo = {std::max(lo.x, std::min(p0.x, p1.x)), std::max(lo.y, std::min(p0.y, p1.y))};
        hi = {std::min(hi.x, std::max(p0.x, p1.x)), std::min(hi.y, std::max(p0.y, p1.y))};
    }
    // Regions that do not meet give a negative size, such as 300 to 200; it is held at 0, which
    // the canvas takes as drawing nothing.
    const SDL_FRect rect{lo.x, lo.y, std::max(hi.x - lo.x, 0.0f), std::max(hi.y - lo.y, 0.0f)};
    // Setting a clip sends the gathered batch, so an unchanged one is left alone and neighbouring
    // widgets stay in one batch.
    if (clipSet_ && clip_ && clip_->x == rect.x && clip_->y == rect.y && clip_->w == rect.w &&
        clip_->h == rect.h)
        return;
    clip_ = rect;
    clipSet_ = true;
    canvas_.SetClip(&rect);
}

// `local` must be a shape the canvas can fill as a fan from its first point, in the node's space.
// It must not point into window_, which is overwritten here. A fill with alpha 0 leaves the
// outline alone, and an outline with alpha 0 leaves the fill alone.
void FrameRenderer::Shape(const engine::Camera& camera, const engine::Node& node, const engine::Vec2* local,
                          int count, engine::Color fill, engine::Color outline) {
    window_.clear();
    const engine::Affine& m = node.WorldMatrix();
    for (int i = 0; i < count; ++i)
        window_.push_back(WindowPoint(camera, m.Apply({local[i].x, local[i].y, 0}), canvas_.Box()));
    canvas_.FillConvex(window_.data(), count, ToSdl(fill));
    if (outline.a > 0) canvas_.Outline(window_.data(), count, ToSdl(outline));
}

void FrameRenderer::Corners(const engine::Camera& camera, const engine::Affine& m, const engine::Rect& r,
                            engine::Vec2 out[4]) const {
    // Starts at high y and goes round: from the first corner to the second follows the object's x
    // axis, from the first to the fourth goes against its y axis. DrawPicture, Upright and OnQuad
    // depend on this order.
    const engine::Vec3 local[4] = {
        {r.x, r.y + r.height, 0}, {r.x + r.width, r.y + r.height, 0}, {r.x + r.width, r.y, 0}, {r.x, r.y, 0}};
    for (int i = 0; i < 4; ++i) out[i] = WindowPoint(camera, m.Apply(local[i]), canvas_.Box());
}

void FrameRenderer::DrawPicture(const PictureChoice& choice, const engine::Vec2 quad[4], SDL_Color tint) {
    // The quad's turn and mirror pick a texture made that way; it is copied upright over the quad's size.
    const engine::Vec2 across = quad[1] - quad[0], down = quad[3] - quad[0];
    const float width = across.Length(), height = down.Length();
    // Under half a pixel there is nothing to show, and the direction of so short an edge would
    // mean little.
    if (width < 0.5f || height < 0.5f) return;
    // A character stays upright: its side to side direction only says which way it faces.
    const bool mirrored = choice.turns ? across.x * down.y - across.y * down.x < 0 : across.x < 0;
    const float step = 2 * kPi / PictureBook::kPictureTurns;
    // The angle is rounded to the nearest prepared turn. It can be negative, as atan2 answers from
    // minus to plus half a circle.
    const int turn = choice.turns ? static_cast<int>(std::lround(std::atan2(across.y, across.x) / step)) : 0;
    // The canvas draws nothing for a null texture, so a missing picture needs no test here.
    canvas_.Image(pictures_.Get(choice.picture, turn, mirrored), Upright(quad), tint);
    if (SDL_Texture* mark = pictures_.Get(choice.mark)) {
        // Near the second corner. On a 100 pixel square the mark is 40 wide and centred at (80,
        // 20), so it just reaches both edges.
        const engine::Vec2 corner = OnQuad(quad, 0.8f, 0.2f);
        const float side = std::min(width, height) * 0.4f;
        canvas_.Image(mark, SDL_FRect{corner.x - side / 2, corner.y - side / 2, side, side}, tint);
    }
}

// `rank` must be 1..5, as it indexes kStars. The cell is taken as the unit square around the
// node's origin.
void FrameRenderer::DrawRank(const engine::Camera& camera, const engine::Node& node, int rank) {
    engine::Vec2 quad[4];
    Corners(camera, node.WorldMatrix(), {-0.5f, -0.5f, 1, 1}, quad);
    engine::Vec2 lo = quad[0], hi = quad[0];
    for (const engine::Vec2& p : quad) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // Along the bottom of the cell, over the weapon's picture.
    const float h = hi.y - lo.y;
    // Window y grows downwards, so hi.y is the bottom edge. A cell 50 high gets a band of 17 and
    // text of 15 pixels, which fits inside it; tiny cells stop at 6 pixels.
    const SDL_FRect band{lo.x, hi.y - h * 0.34f, hi.x - lo.x, h * 0.34f};
    TextStyle style;
    style.pixelSize = std::max(6, static_cast<int>(h * 0.3f));
    style.align = {0.5f, 1};
    style.color = {1, 0.85f, 0.1f, 1};
    text_.Draw(canvas_, kStars[rank], band, style);
}

void FrameRenderer::DrawUiCamera(const engine::Camera& camera) {
    drawn_.clear();
    for (const Item& item : items_) {
        if (item.kind != Kind::Sprite && item.kind != Kind::Label && item.kind != Kind::Texture) continue;
        if (item.uiCamera != &camera) continue;
        drawn_.push_back(&item);
    }
    // Panel depth first, then widget depth, then tree order.
    std::sort(drawn_.begin(), drawn_.end(), [](const Item* a, const Item* b) {
        if (a->key1 != b->key1) return a->key1 < b->key1;
        if (a->key2 != b->key2) return a->key2 < b->key2;
        return a->order < b->order;
    });
    for (const Item* item : drawn_) {
        auto* widget = static_cast<widgets::Widget*>(item->component);
        // Dropped before ClipFor, so an invisible widget cannot force a new clip and split the
        // batch.
        if (FinalAlpha(*item) <= 0.001f) continue;
        ClipFor(camera, widget->GetNode());
        if (item->kind == Kind::Label)
            DrawLabel(camera, *item);
        else
            DrawSprite(camera, *item);
    }
}

// A sprite shown whole becomes its picture when there is one. All else is a shape in the name's
// colour, cut to the fill amount, with the outline of the full widget around it.
void FrameRenderer::DrawSprite(const engine::Camera& camera, const Item& item) {
    auto* widget = static_cast<widgets::Widget*>(item.component);
    engine::Color base;
    const widgets::Sprite* sprite =
        item.kind == Kind::Sprite ? static_cast<widgets::Sprite*>(widget) : nullptr;
    if (sprite) {
        if (sprite->spriteName.empty()) return;
        base = NameColor(sprite->spriteName);
    } else {
        auto* texture = static_cast<widgets::TextureWidget*>(widget);
        if (!texture->mainTexture) return;
        base = NameColor(texture->mainTexture->path);
    }
    // A neutral grey tint is how screens mark a control switched off: its stand-in colour is greyed
    // out, so it reads as off and not merely as a darker shade.
    const engine::Color tint = widget->color;
    // All three channels must be exactly equal. The picture branch further down uses the widget's
    // own tint, so this changes only the name's colour.
    if (tint.r == tint.g && tint.g == tint.b && tint.r < kGreyedBelow) {
        // The weights add up to 1, so brightness is kept while hue goes: (0.3, 0.6, 0.45) becomes
        // about 0.49 in each channel.
        const float grey = 0.3f * base.r + 0.59f * base.g + 0.11f * base.b;
        base = {grey, grey, grey, base.a};
    }
    engine::Color color = Times(base, widget->color);
    // Set rather than multiplied: FinalAlpha already holds the widget's own alpha, which Times has
    // put in once.
    color.a = FinalAlpha(item);
    const engine::Rect r = widget->LocalRect();
    // A partly filled sprite needs a cut shape, which a stretched picture cannot give, so it goes
    // the long way round.
    const bool whole_ = !sprite || sprite->type != widgets::SpriteType::Filled || sprite->FillAmount() >= 1;
    if (sprite && whole_) {
        const PictureChoice choice = PictureFor(sprite->spriteName);
        if (pictures_.Get(choice.picture)) {
            // Kept square, centred in the widget.
            const float side = std::min(r.width, r.height);
            // A 100 by 60 widget gets a 60 by 60 picture, moved in by 20 on the left and right.
            const engine::Rect square{r.x + (r.width - side) * 0.5f, r.y + (r.height - side) * 0.5f, side,
                                      side};
            engine::Vec2 quad[4];
            Corners(camera, widget->GetNode()->WorldMatrix(), square, quad);
            engine::Color tint = widget->color;
            tint.a = FinalAlpha(item) * (choice.light ? kLightAlpha : 1.0f);
            DrawPicture(choice, quad, ToSdl(tint));
            return;
        }
    }
    // Goes round from the low corner, unlike the order Corners makes. That suits filling and
    // outlining, but these points must not be handed to DrawPicture.
    const engine::Vec2 whole[4] = {
        {r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    points_.clear();
    const float fill = sprite && sprite->type == widgets::SpriteType::Filled ? sprite->FillAmount() : 1;
    // At a fill of 0 neither branch runs and points_ stays empty, leaving just the outline.
    if (fill >= 1) {
        points_.assign(whole, whole + 4);
    } else if (fill > 0) {
        const bool inv = sprite->invert;
        switch (sprite->fillDirection) {
            case widgets::FillDirection::Horizontal: {
                // Grows from the left, or from the right when inverted: a quarter of a 100 wide
                // bar covers 0 to 25, or 75 to 100.
                const float x0 = inv ? r.x + r.width * (1 - fill) : r.x,
                            x1 = inv ? r.x + r.width : r.x + r.width * fill;
                points_.insert(points_.end(),
                               {{x0, r.y}, {x0, r.y + r.height}, {x1, r.y + r.height}, {x1, r.y}});
                break;
            }
            case widgets::FillDirection::Vertical: {
                // Grows from low y upwards, or from the high side down when inverted.
                const float y0 = inv ? r.y + r.height * (1 - fill) : r.y,
                            y1 = inv ? r.y + r.height : r.y + r.height * fill;
                points_.insert(points_.end(),
                               {{r.x, y0}, {r.x, y1}, {r.x + r.width, y1}, {r.x + r.width, y0}});
                break;
            }
            default: {
                // A sweep around the fill's origin, clockwise unless inverted.
                engine::Vec2 origin{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
                // Angles run counter-clockwise from the x axis, so a quarter of a circle points
                // straight up. This start serves both the full circle and the quarter.
                float start = kPi / 2, sweep = 2 * kPi;
                if (sprite->fillDirection == widgets::FillDirection::Radial180) {
                    // From the middle of the lower side, sweeping from the left over the top to
                    // the right.
                    origin = {r.x + r.width * 0.5f, r.y};
                    start = kPi;
                    sweep = kPi;
                } else if (sprite->fillDirection == widgets::FillDirection::Radial90) {
                    // From the low left corner, sweeping from straight up to the right.
                    origin = {r.x, r.y};
                    sweep = kPi / 2;
                }
                const float dir = inv ? 1.0f : -1.0f;
                // An inverted sweep begins where the plain one would end: the half circle then
                // starts at 0 instead of pi. A full circle ends where it began, so its start is
                // kept.
                if (inv)
                    start =
                        sprite->fillDirection == widgets::FillDirection::Radial360 ? kPi / 2 : start - sweep;
                // The origin must come first: the canvas fans its triangles from the first point,
                // so each one is a slice of the sweep and even a sweep past half a circle fills
                // correctly.
                points_.push_back(origin);
                // Finer for longer sweeps: half a fill takes 20 steps and so 21 points on the rim.
                const int steps = 4 + static_cast<int>(fill * 32);
                for (int i = 0; i <= steps; ++i)
                    points_.push_back(
                        RimPoint(origin, start + dir * sweep * fill * static_cast<float>(i) / steps, r));
                break;
            }
        }
    }
    const engine::Node& node = *widget->GetNode();
    if (!points_.empty())
        Shape(camera, node, points_.data(), static_cast<int>(points_.size()), color, {0, 0, 0, 0});
    // Drawn last, over the fill, and around the full widget, so an empty or half-empty bar still
    // shows its extent.
    Shape(camera, node, whole, 4, {0, 0, 0, 0}, Darker(color));
}

void FrameRenderer::DrawLabel(const engine::Camera& camera, const Item& item) {
    auto* label = static_cast<widgets::Label*>(item.component);
    if (label->Text().empty()) return;
    const std::optional<SDL_FRect> rect = WindowRect(*label, canvas_.Box());
    if (!rect) return;
    TextStyle style;
    // Window pixels per widget unit, so text grows with its widget: a 40 unit high label covering
    // 60 pixels gives 1.5 and turns font size 20 into 30. A label without height falls back on the
    // letterbox's scale, avoiding a division by zero.
    const float scale = label->Height() > 0 ? rect->h / label->Height() : canvas_.Box().ScaleY();
    style.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(label->fontSize) * scale)));
    const engine::Vec2 pivot = widgets::PivotOffset(label->pivot);
    // The vertical share is turned over, because widget y grows upwards and window y downwards.
    style.align = {pivot.x, 1 - pivot.y};
    style.color = label->color;
    style.color.a = FinalAlpha(item);
    style.wrap = true;
    text_.Draw(canvas_, label->Text(), *rect, style);
}

void FrameRenderer::DrawWorldCamera(const engine::Camera& camera) {
    drawn_.clear();
    const engine::Vec3 axis = camera.transparencySortAxis;
    for (Item& item : items_) {
        if (item.kind == Kind::Sprite || item.kind == Kind::Label || item.kind == Kind::Texture) continue;
        // Whatever sits under a UI camera is left out, even when the layer mask would let it in.
        if (item.uiCamera || !Sees(camera, item.layer)) continue;
        const engine::Vec3 p = item.component->GetNode()->Position();
        // Worked out anew for each camera, as each has its own axis, and overwritten by the next
        // one. With the axis (0, 1, 0) an item at y 5 is drawn before one at y 2, so the lower one
        // covers it.
        item.axis = p.x * axis.x + p.y * axis.y + p.z * axis.z;
        drawn_.push_back(&item);
    }
    std::sort(drawn_.begin(), drawn_.end(), [](const Item* a, const Item* b) {
        if (a->key1 != b->key1) return a->key1 < b->key1;
        if (a->key2 != b->key2) return a->key2 < b->key2;
        if (a->axis != b->axis) return a->axis > b->axis;  // farther along the axis is drawn first
        return a->order < b->order;
    });
    for (const Item* item : drawn_) {
        // Only the first call usually changes anything, since the viewport is the same for all
        // items of a camera.
        ClipFor(camera, nullptr);
        DrawWorldItem(camera, *item);
    }
}

// The two helpers below both build their outline in points_, which is why it is emptied first.
void FrameRenderer::DrawWorldItem(const engine::Camera& camera, const Item& item) {
    const engine::Node& node = *item.component->GetNode();
    points_.clear();
    auto circle = [&](engine::Vec2 centre, float radius) {
        for (int i = 0; i < kCircleSegments; ++i) {
            const float a = 2 * kPi * static_cast<float>(i) / kCircleSegments;
            points_.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
        }
    };
    // The outline of a collider, in its object's space; false for an empty shape.
    auto colliderShape = [&](const engine::Collider& collider, engine::Color fill, engine::Color edge) {
        const engine::Vec2 o = collider.Offset();
        switch (collider.GetShape()) {
            case engine::Collider::Shape::Circle:
                circle(o, static_cast<const engine::CircleCollider&>(collider).Radius());
                break;
            case engine::Collider::Shape::Box: {
                const engine::Vec2 h = static_cast<const engine::BoxCollider&>(collider).Size() * 0.5f;
                points_.insert(points_.end(), {{o.x - h.x, o.y - h.y},
                                               {o.x - h.x, o.y + h.y},
                                               {o.x + h.x, o.y + h.y},
                                               {o.x + h.x, o.y - h.y}});
                break;
            }
            case engine::Collider::Shape::Polygon: {
                const auto& poly = static_cast<const engine::PolygonCollider&>(collider);
                size_t at = 0;
                // The pieces' corners lie end to end in one list: sizes 4 and 3 take corners 0..3
                // and 4..6. Each piece is filled on its own, since the canvas fills from one fan
                // per shape.
                for (uint8_t n : poly.PieceSizes()) {
                    points_.clear();
                    for (size_t k = 0; k < n; ++k) points_.push_back(poly.PieceVertices()[at + k] + o);
                    Shape(camera, node, points_.data(), n, fill, edge);
                    at += n;
                }
                points_.clear();
                // The pieces are already drawn, so the common call at the end is skipped.
                return;
            }
        }
        Shape(camera, node, points_.data(), static_cast<int>(points_.size()), fill, edge);
    };
    switch (item.kind) {
        case Kind::SpriteRenderer: {
            auto* sprite = static_cast<widgets::SpriteRenderer*>(item.component);
            if (sprite->sprite.empty()) return;
            // Checked before everything else, so a rank symbol never gets a name colour, a picture
            // or a collider's size.
            if (const int rank = RankOf(sprite->sprite); rank > 0) {
                DrawRank(camera, node, rank);
                return;
            }
            // A plain overlay on a body that shows a picture is that body's hit silhouette: over the
            // picture it would only wash it out.
            if (IsPlainPicture(sprite->sprite) && node.Parent())
                if (const auto* body = node.Parent()->GetComponent<widgets::SpriteRenderer>();
                    body && PictureFor(body->sprite).picture != 0 &&
                    pictures_.Get(PictureFor(body->sprite).picture))
                    return;
            engine::Color color = Times(NameColor(sprite->sprite), sprite->color);
            // In the world plain white and black pictures are overlays (a hit silhouette, the darkness
            // around the hero) whose art is mostly clear: solid they would hide what they lie on.
            if (IsPlainPicture(sprite->sprite)) color.a *= kOverlayAlpha;
            const bool shadow = NameHas(sprite->sprite, "shadow");
            // Replaces the colour altogether, including any overlay alpha; only the sprite's own
            // alpha carries over.
            if (shadow) color = {0, 0, 0, sprite->color.a * kShadowAlpha};
            // The object's size: its collider's, else its nearest ancestor's (a body apart from its root).
            const engine::Collider* collider = nullptr;
            const engine::Node* sized = &node;
            int up = 0;
            // Tries the node, its parent and its grandparent, stopping at the first collider.
            // `sized` follows along because the box below is in the space of the object that owns
            // the collider.
            for (const engine::Node* n = &node; n && !collider && up <= kBodyDepth; n = n->Parent(), ++up) {
                collider = n->GetComponent<engine::Collider>();
                if (collider) sized = n;
            }
            const bool round = collider && collider->GetShape() == engine::Collider::Shape::Circle;
            // The unit square also stands for polygon colliders, whose size is not read here.
            engine::Rect box{-0.5f, -0.5f, 1, 1};
            if (collider && collider->GetShape() != engine::Collider::Shape::Polygon) {
                const engine::Vec2 o = collider->Offset();
                const engine::Vec2 h =
                    round
                        ? engine::Vec2{1, 1} * static_cast<const engine::CircleCollider*>(collider)->Radius()
                        : static_cast<const engine::BoxCollider*>(collider)->Size() * 0.5f;
                // A circle of radius 0.5 at offset (0, 1) gives the box from (-0.5, 0.5) to (0.5,
                // 1.5).
                box = {o.x - h.x, o.y - h.y, 2 * h.x, 2 * h.y};
            }
            const PictureChoice choice = PictureFor(sprite->sprite);
            const bool picture = pictures_.Get(choice.picture) != nullptr;
            // Effects and marks without a picture or a size are light discs over what they mark.
            const bool effect = !picture && !collider && !IsPlainPicture(sprite->sprite);
            if (effect) color.a *= kEffectAlpha;
            // Boxes and polygons without a picture, and plain overlays with no round collider,
            // fall through to the shapes below.
            if (picture || round || shadow || effect) {
                if (shadow) {
                    // Flat, under the object's feet.
                    const float r = box.width * 0.5f;
                    // Centred on the sized object's origin, without the collider's offset: a width
                    // of 1 gives a patch 1 wide and 0.3 high.
                    box = {-r, -r * 0.3f, 2 * r, r * 0.6f};
                } else if (picture) {
                    const float side = std::min(box.width, box.height);
                    box = {box.x + (box.width - side) * 0.5f, box.y + (box.height - side) * 0.5f, side, side};
                }
                engine::Vec2 quad[4];
                Corners(camera, sized->WorldMatrix(), box, quad);
                // Facing: a body mirrored apart from its root turns its picture round.
                if (sized != &node) {
                    const engine::Affine& own = node.WorldMatrix();
                    const engine::Affine& root = sized->WorldMatrix();
                    // The sign of each determinant tells whether that transform mirrors. A
                    // negative product means that exactly one of the two does.
                    if ((own.m[0] * own.m[4] - own.m[1] * own.m[3]) *
                            (root.m[0] * root.m[4] - root.m[1] * root.m[3]) <
                        0) {
                        // Swapping left and right corners turns the across edge round, which
                        // DrawPicture reads as a mirror, while the area covered stays the same.
                        std::swap(quad[0], quad[1]);
                        std::swap(quad[2], quad[3]);
                    }
                }
                if (picture) {
                    // The picture has colours of its own, so it takes the sprite's tint without
                    // the name's colour.
                    engine::Color tint = sprite->color;
                    tint.a *= choice.light ? kLightAlpha : 1.0f;
                    DrawPicture(choice, quad, ToSdl(tint));
                } else {
                    canvas_.Image(canvas_.Disc(), Upright(quad), ToSdl(color));
                }
            } else if (sized == &node && collider) {
                // Only a collider on this very node gives its outline; one found on an ancestor is
                // in another space, so the unit square is used then.
                colliderShape(*collider, color, Darker(color));
            } else {
                const engine::Vec2 square[4] = {{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}};
                Shape(camera, node, square, 4, color, Darker(color));
            }
            break;
        }
        case Kind::ColliderOnly: {
            // Coloured by layer, so all bare colliders of one layer look alike.
            const engine::Color color = NameColor(node.LayerName());
            const auto& collider = *static_cast<engine::Collider*>(item.component);
            if (collider.GetShape() == engine::Collider::Shape::Circle) {
                const float r = static_cast<const engine::CircleCollider&>(collider).Radius();
                const engine::Vec2 o = collider.Offset();
                engine::Vec2 quad[4];
                Corners(camera, node.WorldMatrix(), {o.x - r, o.y - r, 2 * r, 2 * r}, quad);
                // The area picture is 0.2 opaque inside, so an alpha of 0.9 gives 0.18 there and
                // 0.9 on the rim, the same values the other shapes get below.
                canvas_.Image(canvas_.Area(), Upright(quad), ToSdl({color.r, color.g, color.b, 0.9f}));
                break;
            }
            colliderShape(collider, {color.r, color.g, color.b, 0.18f}, {color.r, color.g, color.b, 0.9f});
            break;
        }
        case Kind::Particles: {
            auto* particles = static_cast<engine::ParticleSystem*>(item.component);
            if (!particles->IsPlaying()) return;
            engine::Color color = NameColor(node.Name());
            // A looping or endless system holds 0.7; the others fade out with time: 0.5 into a
            // duration of 2 leaves 0.525. The test for a duration of 0 also keeps the division
            // valid, and the clamp covers a time past the end.
            color.a = particles->loop || particles->duration <= 0
                          ? 0.7f
                          : 0.7f * std::clamp(1 - particles->Time() / particles->duration, 0.0f, 1.0f);
            const float r = 0.3f * particles->startSizeMultiplier;
            engine::Vec2 quad[4];
            Corners(camera, node.WorldMatrix(), {-r, -r, 2 * r, 2 * r}, quad);
            canvas_.Image(canvas_.Disc(), Upright(quad), ToSdl(color));
            break;
        }
        case Kind::Line: {
            auto* line = static_cast<widgets::LineRenderer*>(item.component);
            const int n = line->PositionCount();
            // Fewer than two points make no segment, and n - 1 below would divide by zero.
            if (n < 2) return;
            // World units to window pixels along the camera's height.
            const float perUnit =
                camera.orthographicSize > 0
                    ? camera.PixelHeight() / (2 * camera.orthographicSize) * canvas_.Box().ScaleY()
                    : 1;
            auto at = [&](int i) {
                const engine::Vec3 p = line->GetPosition(i);
                return WindowPoint(camera, line->useWorldSpace ? p : node.TransformPoint(p), canvas_.Box());
            };
            for (int i = 0; i + 1 < n; ++i) {
                // Progress counts points, not length: with 5 points each segment covers a quarter
                // of the change in width and colour. The end of one segment equals the start of
                // the next, so no step shows at the joints.
                const float t0 = static_cast<float>(i) / static_cast<float>(n - 1);
                const float t1 = static_cast<float>(i + 1) / static_cast<float>(n - 1);
                const float w0 = line->startWidth + (line->endWidth - line->startWidth) * t0;
                const float w1 = line->startWidth + (line->endWidth - line->startWidth) * t1;
                canvas_.Line(at(i), at(i + 1), w0 * perUnit, w1 * perUnit,
                             ToSdl(engine::Color::Lerp(line->startColor, line->endColor, t0)),
                             ToSdl(engine::Color::Lerp(line->startColor, line->endColor, t1)));
            }
            break;
        }
        default:
            break;
    }
}

void FrameRenderer::DrawGui(engine::World& world) {
    const auto commands = widgets::Gui::Commands(world);
    if (commands.empty()) return;
    // GUI commands belong to no camera, so they may use the whole letterbox. The clip is set past
    // ClipFor, hence its remembered rectangle is dropped.
    canvas_.SetClip(nullptr);
    clipSet_ = false;
    const Letterbox& box = canvas_.Box();
    for (const widgets::GuiCommand& cmd : commands) {
        // GUI rectangles are in design units from the top left, so they are scaled and shifted
        // without turning y over: x 100 at scale 0.5 in a letterbox starting at 20 lands at 70.
        const SDL_FRect rect{static_cast<float>(box.x) + cmd.rect.x * box.ScaleX(),
                             static_cast<float>(box.y) + cmd.rect.y * box.ScaleY(),
                             cmd.rect.width * box.ScaleX(), cmd.rect.height * box.ScaleY()};
        if (cmd.kind == widgets::GuiCommand::Kind::Texture) {
            if (!cmd.texture) continue;
            const engine::Color c = Times(NameColor(cmd.texture->path), cmd.color);
            const engine::Vec2 quad[4] = {{rect.x, rect.y},
                                          {rect.x + rect.w, rect.y},
                                          {rect.x + rect.w, rect.y + rect.h},
                                          {rect.x, rect.y + rect.h}};
            canvas_.FillConvex(quad, 4, ToSdl(c));
        } else {
            TextStyle style;
            // Rounded to whole pixels and never below 1, however small the window.
            style.pixelSize = std::max(
                1, static_cast<int>(std::lround(static_cast<float>(cmd.style.fontSize) * box.ScaleY())));
            style.align = {0, 0};
            style.color = Times(cmd.style.textColor, cmd.color);
            style.wrap = true;
            text_.Draw(canvas_, cmd.text, rect, style);
        }
    }
}

}  // namespace window
