#pragma once
// A loaded scene: its root objects. The world keeps one active scene and one persistent scene whose
// objects survive scene changes.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Node.h"

namespace engine {

class Scene {
  public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    const std::string& Name() const { return name_; }
    int BuildIndex() const { return buildIndex_; }
    size_t RootCount() const { return roots_.size(); }
    Node* Root(size_t i) const { return i < roots_.size() ? roots_[i].get() : nullptr; }
    // Creates an empty live root object.
    Node* CreateNode(std::string name);
    // Takes a detached subtree as a new root, bringing it to life.
    Node* AddRoot(std::unique_ptr<Node> node);
    Node* FindRoot(std::string_view name) const;

  private:
    friend class World;
    friend class Node;
    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<Node>> roots_;
};

}  // namespace engine
