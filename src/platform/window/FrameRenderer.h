#pragma once
// Draws one frame of a world on a canvas, in the engine's order: cameras by depth; under a UI camera the
// widgets by panel depth, then widget depth, then tree order (the reverse of the UI hit test); under a
// game camera the world objects by sorting layer, sorting order, then farthest first along the camera's
// sort axis, then tree order; last the immediate GUI pass. A widget is drawn once, by the UI camera above
// it or of the UI root above it (else the last UI camera that sees its layer). There is no art: a sprite
// whose name has a picture (Pictures.h) shows it, kept square, over the size of its object's collider (or its
// parent's: a body drawn apart from its root) and turned and mirrored as the object is; any other sprite is a
// filled shape in a colour taken from its name, tinted, faded, filled and clipped like the sprite. A block's
// rank symbol shows as stars over the block. A collider without a picture on it or its children shows its
// outline, a playing particle system a disc, a line renderer its line. Circles are drawn from cached
// disc pictures. Scratch lists are kept between frames.
#include <SDL.h>

#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/window/Canvas.h"
#include "platform/window/Letterbox.h"
#include "platform/window/Pictures.h"
#include "platform/window/TextPainter.h"

namespace engine {
class Node;
class World;
}  // namespace engine
namespace widgets {
class Panel;
class Widget;
}  // namespace widgets

namespace window {

// The stand-in colour of a named picture: the same name always gives the same colour.
engine::Color NameColor(std::string_view name);

// Where a world point shows in the window through `camera`.
engine::Vec2 WindowPoint(const engine::Camera& camera, engine::Vec3 world, const Letterbox& box);
// The window rectangle a widget covers through its UI camera; nullopt without one.
std::optional<SDL_FRect> WindowRect(const widgets::Widget& widget, const Letterbox& box);

class FrameRenderer {
  public:
    FrameRenderer(Canvas& canvas, TextPainter& text, PictureBook& pictures);

    void Draw(engine::World& world);

    // Sorting layers from back to front; an unknown name sorts as the first.
    std::vector<std::string> sortingLayers{"Default"};

  private:
    // What a component is drawn as; the last five are never drawn themselves.
    enum class Kind : uint8_t {
        Sprite,
        Label,
        Texture,
        SpriteRenderer,
        Line,
        Particles,
        ColliderOnly,
        Camera,
        UiRoot,
        Panel,
        None
    };
    struct Item {
        engine::Component* component;
        const engine::Camera* uiCamera;  // the UI camera above it, if any
        uint32_t order;                  // depth-first tree order
        int layer;
        Kind kind;
        int key1, key2;  // panel and widget depth, or sorting layer and order
        float axis;
        float
            panelAlpha;  // the alphas of the panels above it multiplied, as a widget's final alpha takes them
    };
    // The panel is the nearest one above the node, the node's own included.
    void Collect(engine::Node& node, const engine::Camera* uiCamera, const widgets::Panel* panel,
                 float panelAlpha);
    // A widget's final alpha from its item, without walking up the tree again.
    static float FinalAlpha(const Item& item);
    // The kind of a component's class (ColliderOnly for any collider), looked up once per class.
    Kind KindOf(const engine::Component& component);
    bool HasRenderer(const engine::Node& node);
    void DrawUiCamera(const engine::Camera& camera);
    void DrawWorldCamera(const engine::Camera& camera);
    void DrawGui(engine::World& world);
    void DrawSprite(const engine::Camera& camera, const Item& item);
    void DrawLabel(const engine::Camera& camera, const Item& item);
    void DrawWorldItem(const engine::Camera& camera, const Item& item);
    // Clips to the panels above `node` and the camera's viewport.
    void ClipFor(const engine::Camera& camera, const engine::Node* node);
    void Shape(const engine::Camera& camera, const engine::Node& node, const engine::Vec2* local, int count,
               engine::Color fill, engine::Color outline);
    int SortingLayerIndex(std::string_view name) const;
    // The window corners of the local rectangle (x, y, width, height) through `m`, top-left first.
    void Corners(const engine::Camera& camera, const engine::Affine& m, const engine::Rect& r,
                 engine::Vec2 out[4]) const;
    // A picture over the window quad, with its mark in the upper right quarter.
    void DrawPicture(const PictureChoice& choice, const engine::Vec2 quad[4], SDL_Color tint);
    void DrawRank(const engine::Camera& camera, const engine::Node& node, int rank);

    Canvas& canvas_;
    TextPainter& text_;
    PictureBook& pictures_;
    std::vector<std::pair<const std::type_info*, Kind>> kinds_;
    std::vector<Item> items_;
    std::vector<const Item*> drawn_;
    std::vector<engine::Vec2> points_;
    std::vector<engine::Vec2> window_;
    std::optional<SDL_FRect> clip_;
    bool clipSet_ = false;
};

}  // namespace window
