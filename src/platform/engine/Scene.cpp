/*
 * Adds root objects to a scene, announcing each to the current world, and finds them by name.
 */
#include "platform/engine/Scene.h"

#include "platform/engine/World.h"

namespace engine {

Node* Scene::CreateNode(std::string name) {
    return AddRoot(std::make_unique<Node>(std::move(name)));
}

// Needs a non-null node and a current world.
Node* Scene::AddRoot(std::unique_ptr<Node> node) {
    Node* raw = node.get();
    raw->parent_ = nullptr;
    roots_.push_back(std::move(node));
    World::Current()->OnNodeAttached(raw, this);
    return raw;
}

Node* Scene::FindRoot(std::string_view name) const {
    // Destroyed roots may still be listed; the first live match wins.
    for (auto& r : roots_)
        if (!r->IsDestroyed() && r->Name() == name) return r.get();
    return nullptr;
}

}  // namespace engine
