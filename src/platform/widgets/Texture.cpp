/*
 * Finds a picture's file and makes a shared record of its path and pixel size, without decoding
 * the pixels. A file that is found but whose size cannot be read still gives a texture, with width
 * and height 0.
 */
#include "platform/widgets/Texture.h"

#include <filesystem>
#include <fstream>

#include "platform/engine/Log.h"

namespace widgets {
namespace fs = std::filesystem;

namespace {

uint32_t BigEndian(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// Width and height from a PNG's IHDR chunk; zeros for anything else.
void ReadPngSize(const fs::path& file, Texture& tex) {
    std::ifstream in(file, std::ios::binary);
    // 8 signature bytes, 4 of chunk length, 4 of chunk type, then the width at 16 and the height
    // at 20. A shorter file leaves the size at 0.
    unsigned char head[24] = {};
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return;
    static const unsigned char kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(std::begin(kSig), std::end(kSig), head) ||
        std::string_view(reinterpret_cast<char*>(head + 12), 4) != "IHDR")
        return;
    uint32_t w = BigEndian(head + 16), h = BigEndian(head + 20);
    // Compared while still unsigned, so the casts below cannot turn negative; 65536 itself passes.
    if (w > 1u << 16 || h > 1u << 16) return;  // not a picture this game would ship
    tex.width = static_cast<int>(w);
    tex.height = static_cast<int>(h);
}

}  // namespace

std::shared_ptr<const Texture> LoadTexture(const engine::Resources& resources, std::string_view path) {
    if (auto file = resources.FindFile(path, {"", ".png", ".jpg", ".bytes"})) {
        auto tex = std::make_shared<Texture>();
        tex->path = std::string(path);
        ReadPngSize(*file, *tex);
        return tex;
    }
    engine::LogDebug("texture not found: {}", path);
    return nullptr;
}

std::shared_ptr<const Texture> MakeTexture(std::string path, int width, int height) {
    return std::make_shared<Texture>(Texture{std::move(path), width, height});
}

}  // namespace widgets
