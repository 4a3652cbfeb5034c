#pragma once
// Immediate drawing for overlays (fades, spinners, the loading picture): calls made in a component's GUI
// step draw over everything in that frame. Headless, each call is recorded in the world's draw list; the
// first call of a frame clears it, and the list reads empty in a frame that drew nothing, so a test sees
// exactly what the last GUI pass drew. GUI coordinates are pixels from the top-left corner, y downwards.
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/widgets/Texture.h"

namespace engine {
class World;
}

namespace widgets {

struct GuiStyle {
    int fontSize = 12;
    bool bold = false;
    engine::Color textColor{0, 0, 0, 1};
};

struct GuiCommand {
    enum class Kind { Texture, Label };
    Kind kind = Kind::Texture;
    engine::Rect rect;
    engine::Color color;  // the GUI colour when the call was made
    std::shared_ptr<const Texture> texture;
    engine::Rect texCoords{0, 0, 1, 1};  // normalised, origin at the bottom-left of the texture
    bool alphaBlend = true;
    std::string text;
    GuiStyle style;
};

// The world's draw list (one per world, in its UI state).
class GuiDrawList {
  public:
    GuiDrawList() { commands_.reserve(16); }
    GuiCommand& Next(uint64_t frame);
    std::span<const GuiCommand> Commands(uint64_t frame) const;
    engine::Color color;

  private:
    std::vector<GuiCommand> commands_;  // slots reused frame after frame
    size_t count_ = 0;
    uint64_t frame_ = 0;
};

// The drawing calls, on the current world.
class Gui {
  public:
    static engine::Color GetColor();
    static void SetColor(engine::Color c);
    static void DrawTexture(engine::Rect position, std::shared_ptr<const Texture> texture,
                            bool alphaBlend = true);
    // Draws the part `texCoords` (normalised, origin bottom-left) of the texture into `position`.
    static void DrawTextureRegion(engine::Rect position, std::shared_ptr<const Texture> texture,
                                  engine::Rect texCoords, bool alphaBlend = true);
    static void Label(engine::Rect position, std::string_view text, const GuiStyle& style);
    // What the current frame drew so far (after a step: what the last frame drew).
    static std::span<const GuiCommand> Commands(engine::World& world);
};

}  // namespace widgets
