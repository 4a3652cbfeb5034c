/*
 * Finds text files under the resource root and builds object trees from registered builder
 * functions, both addressed by path. File lookups pass a path check before touching the disk, and
 * loading adds the reading on top. Prefab lookups try this object's own registrations before the
 * process-wide ones.
 */
#include "platform/engine/Resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/engine/Log.h"
#include "platform/engine/Node.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
// Tests the path's text only, without touching the disk. ".." is compared with whole components,
// so "a..b" passes while "a/../b" is refused even though it would stay inside.
bool SafeRelative(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.front() == '\\' ||
        path.find(':') != std::string_view::npos)
        return false;
    fs::path p{std::string(path)};
    for (auto& part : p)
        if (part == "..") return false;
    return true;
}
}  // namespace

// The empty extension comes first, so an exact file name wins over the same name with ".txt"
// added.
std::optional<std::string> Resources::ResolveFile(std::string_view path) const {
    return FindFile(path, {"", ".txt", ".json", ".xml", ".csv", ".bytes"});
}

std::vector<std::string> Resources::ListFolder(std::string_view folder) const {
    std::vector<std::string> out;
    if (!SafeRelative(folder)) return out;
    std::error_code ec;
    // With the error code a missing folder gives an empty range instead of an exception.
    // Subfolders are not entered.
    for (const auto& e : fs::directory_iterator(fs::path(root_) / std::string(folder), ec))
        if (e.is_regular_file(ec)) out.push_back(std::string(folder) + "/" + e.path().filename().string());
    // Directory order is unspecified, so sorting is what makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

std::optional<std::string> Resources::FindFile(std::string_view path,
                                               std::initializer_list<const char*> extensions) const {
    if (!SafeRelative(path)) {
        LogWarning("resource path refused: {}", path);
        return std::nullopt;
    }
    for (const char* ext : extensions) {
        // The extension is appended, never swapped: "a.b" is tried as "a.b.txt".
        fs::path f = fs::path(root_) / (std::string(path) + ext);
        std::error_code ec;
        if (fs::is_regular_file(f, ec)) return f.string();
    }
    return std::nullopt;
}

bool Resources::Exists(std::string_view path) const {
    return HasPrefab(path) || ResolveFile(path).has_value();
}

std::optional<std::string> Resources::LoadText(std::string_view path) const {
    auto file = ResolveFile(path);
    if (!file) {
        LogDebug("resource not found: {}", path);
        return std::nullopt;
    }
    // Binary mode keeps the bytes as stored, with no newline translation.
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        LogWarning("resource unreadable: {}", path);
        return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::map<std::string, PrefabBuilder, std::less<>>& Resources::GlobalPrefabs() {
    // Built on first call, so static initialisers elsewhere can register whatever order they run
    // in.
    static std::map<std::string, PrefabBuilder, std::less<>> prefabs;
    return prefabs;
}

void Resources::RegisterPrefab(std::string path, PrefabBuilder builder) {
    // Registering a path again replaces its builder.
    prefabs_[std::move(path)] = std::move(builder);
}

bool Resources::HasPrefab(std::string_view path) const {
    return prefabs_.count(path) || GlobalPrefabs().count(path);
}

std::unique_ptr<Node> Resources::BuildPrefab(std::string_view path, World& world) const {
    const PrefabBuilder* b = nullptr;
    if (auto it = prefabs_.find(path); it != prefabs_.end())
        b = &it->second;
    else if (auto g = GlobalPrefabs().find(path); g != GlobalPrefabs().end())
        b = &g->second;
    if (!b) {
        LogWarning("prefab not found: {}", path);
        return nullptr;
    }
    auto node = (*b)(world);
    // A builder may return null, which goes back to the caller. Otherwise its chosen name is
    // overwritten: "Panel/Shop" becomes "Shop", and a path without a slash is used whole.
    if (node) {
        auto slash = path.rfind('/');
        node->SetName(std::string(slash == std::string_view::npos ? path : path.substr(slash + 1)));
    }
    return node;
}

}  // namespace engine
