#pragma once
// Resources by the game's paths ("Panel/...", "Prefabs/00 Gen/...", "Data/...", "Language/...").
// Text assets are files under the resource root; prefabs and screens are builder functions registered
// by path. A missing resource gives null / nullopt and a log line, never a crash.
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

class Node;
class World;

// Builds a detached object tree; the world brings it to life when it is attached.
using PrefabBuilder = std::function<std::unique_ptr<Node>(World&)>;

class Resources {
  public:
    void SetRoot(std::string root) { root_ = std::move(root); }
    const std::string& Root() const { return root_; }

    // A text asset: "<root>/<path>" as it is, else with ".txt", ".json", ".xml", ".csv" or ".bytes".
    // Paths that climb out of the root ("..") or are absolute are refused.
    std::optional<std::string> LoadText(std::string_view path) const;
    bool Exists(std::string_view path) const;
    // The file of a resource path: "<root>/<path>" as it is, else with each extension in turn. Refuses
    // paths that climb out of the root or are absolute.
    std::optional<std::string> FindFile(std::string_view path,
                                        std::initializer_list<const char*> extensions) const;
    // The resource paths ("<folder>/<name>") of the regular files in a folder, sorted; empty when missing.
    std::vector<std::string> ListFolder(std::string_view folder) const;

    void RegisterPrefab(std::string path, PrefabBuilder builder);
    bool HasPrefab(std::string_view path) const;
    // Builds a detached copy of the prefab, its root named after the last part of the path.
    std::unique_ptr<Node> BuildPrefab(std::string_view path, World& world) const;

    // Process-wide registrations made before any world exists (the game registers its screens once).
    static std::map<std::string, PrefabBuilder, std::less<>>& GlobalPrefabs();

  private:
    std::optional<std::string> ResolveFile(std::string_view path) const;
    std::string root_ = ".";
    std::map<std::string, PrefabBuilder, std::less<>> prefabs_;
};

}  // namespace engine
