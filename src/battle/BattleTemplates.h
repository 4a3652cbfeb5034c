#pragma once
// Parts the battle's template builders share (the scene's and the hero's).
#include <memory>
#include <string>

namespace engine {
class Node;
}
namespace widgets {
class SpriteRenderer;
}

// A sprite renderer of `sprite` on the node, drawn at `order`.
widgets::SpriteRenderer* AddWorldSprite(engine::Node& node, std::string sprite, int order = 0);
// A one-shot effect on the effect layer: its sprite is its name; lifetime 0 stays until hidden.
std::unique_ptr<engine::Node> BuildWorldEffect(const std::string& name, float lifetime);
