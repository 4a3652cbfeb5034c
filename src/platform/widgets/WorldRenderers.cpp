/*
 * Stores named material colours as a small list searched from the front; overwriting before
 * appending keeps each name unique.
 */
#include "platform/widgets/WorldRenderers.h"

namespace widgets {

void SpriteRenderer::SetMaterialColor(std::string_view property, engine::Color c) {
    for (auto& [name, value] : materialColors_)
        if (name == property) {
            value = c;
            return;
        }
    materialColors_.emplace_back(std::string(property), c);
}

engine::Color SpriteRenderer::GetMaterialColor(std::string_view property) const {
    for (auto& [name, value] : materialColors_)
        if (name == property) return value;
    return {};
}

// Tells an unset property from one set to the default colour, which GetMaterialColor returns
// alike.
bool SpriteRenderer::HasMaterialColor(std::string_view property) const {
    for (auto& [name, value] : materialColors_)
        if (name == property) return true;
    return false;
}

}  // namespace widgets
