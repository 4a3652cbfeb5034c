/*
 * Gives the template builders a shared way to put a sprite on a node and to build a timed effect,
 * whose sprite goes through the same helper at order 40, above lower orders.
 */
#include "battle/BattleTemplates.h"

#include "platform/engine/Node.h"
#include "platform/widgets/WorldRenderers.h"
#include "frame/OnceAnimation.h"

widgets::SpriteRenderer* AddWorldSprite(engine::Node& node, std::string sprite, int order) {
    auto* r = node.AddComponent<widgets::SpriteRenderer>();
    r->sprite = std::move(sprite);
    r->sortingOrder = order;
    return r;
}

std::unique_ptr<engine::Node> BuildWorldEffect(const std::string& name, float lifetime) {
    auto root = std::make_unique<engine::Node>(name);
    root->SetLayerByName("Effect");
    auto* once = root->AddComponent<OnceAnimation>();
    once->m_lifetime = lifetime;
    AddWorldSprite(*root, name, 40);
    return root;
}
