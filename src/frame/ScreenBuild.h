#pragma once
// Small helpers for screen builders: they add a named child with one widget and put it on its parent's
// layer, so a builder reads as the list of what the screen holds.
#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/engine/Math.h"
#include "platform/engine/Node.h"

class ToggleButton;
namespace widgets {
class Label;
class Sprite;
}  // namespace widgets

// A detached screen root "<name>" on `layer` with a panel of `depth`, hidden until the game shows it.
std::unique_ptr<engine::Node> BuildScreenRoot(std::string name, std::string_view layer, int depth);
// An empty child at `position`.
engine::Node* BuildChild(engine::Node& parent, std::string name, engine::Vec3 position = {});
widgets::Sprite* BuildSprite(engine::Node& parent, std::string name, std::string spriteName,
                             engine::Vec2 size, int depth, engine::Vec3 position = {});
// A label; with a key its text follows the localisation store.
widgets::Label* BuildLabel(engine::Node& parent, std::string name, engine::Vec2 size, int depth,
                           engine::Vec3 position = {}, std::string_view localKey = {});

struct BuiltButton {
    engine::Node* node = nullptr;
    widgets::Label* caption = nullptr;  // the child "Label"; null without a caption
};
// A sprite button with a touch area of its size; `captionKey` adds a caption label (empty key: a caption
// that the screen fills itself, "-": none).
BuiltButton BuildButton(engine::Node& parent, std::string name, std::string spriteName, engine::Vec2 size,
                        int depth, engine::Vec3 position, std::string_view captionKey = "-");

// A button that keeps one look while pressed (tab bars, deck tabs), with a caption as BuildButton's.
ToggleButton* BuildToggle(engine::Node& parent, std::string name, engine::Vec2 size, int depth,
                          engine::Vec3 position, std::string_view captionKey, std::string normal,
                          std::string press);
// Makes every toggle of the array a member of every other's group.
void GroupToggles(std::span<ToggleButton* const> group);
