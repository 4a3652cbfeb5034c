#pragma once
// A picture by resource path. Headless, a texture is its path and its pixel size (read from the PNG header
// when the file has one); widgets and the immediate drawing hold it shared, so unloading a cache entry
// never leaves a widget pointing at nothing.
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Resources.h"

namespace widgets {

struct Texture {
    std::string path;
    int width = 0;
    int height = 0;
};

// The file "<root>/<path>" as it is, else with ".png", ".jpg" or ".bytes". Null when it is missing or the
// path climbs out of the root.
std::shared_ptr<const Texture> LoadTexture(const engine::Resources& resources, std::string_view path);
// A texture that exists only in memory (tests, generated pictures).
std::shared_ptr<const Texture> MakeTexture(std::string path, int width, int height);

}  // namespace widgets
