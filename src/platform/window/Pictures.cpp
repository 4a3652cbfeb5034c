/*
 * Turns sprite names into picture code points, and code points into square textures for the
 * canvas. PictureFor picks the code point from a name's prefix, suffix or number, and
 * PictureBook::Get makes the texture for it at a given turn and mirroring. Base renders and
 * shrinks the upright glyph once, and Get derives the turned copies from those pixels. Both caches
 * are kept sorted by key and also remember failures, so a missing glyph is not rendered again.
 * OpenFont must have succeeded before Get can return a texture.
 */
#include "platform/window/Pictures.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/engine/Log.h"

namespace window {

namespace {

// The colour emoji font has one bitmap size; asked for another it scales its bitmaps itself.
constexpr int kPictureFontSize = 109;

// By weapon kind: dagger, staff, bow, great sword, axe, spear, scythe, boomerang, whip, sword, shuriken.
constexpr uint32_t kWeaponPictures[] = {0x1F5E1, 0x1FA84, 0x1F3F9, 0x2694,  0x1FA93, 0x1F531,
                                        0x1F319, 0x1FA83, 0x27B0,  0x1F52A, 0x2734};
// Runs parallel to kWeaponPictures: the index of the matching word picks the picture, so the order
// and length of both lists must change together.
constexpr std::string_view kShotWeapons[] = {"Dagger", "Staff",     "Arrow", "GSword", "Axe",     "Spear",
                                             "Scythe", "Boomerang", "Whip",  "Sword",  "Shuriken"};

struct KindPicture {
    int kind;
    uint32_t picture;
    bool laser;
};
// Enemies by kind; bosses (3500 and up) are drawn larger because their bodies are.
constexpr KindPicture kEnemyPictures[] = {
    {3000, 0x1F9A0, false},  // slime
    {3001, 0x1F987, false},  // bat
    {3002, 0x1F47A, false},  // shooter
    {3003, 0x1F479, false},  // orc
    {3010, 0x1F43A, false},  // wolf
    {3011, 0x1F9D9, false},  // mage
    {3012, 0x1F441, true},   // laser
    {3020, 0x1F480, false},  // skeleton knight
    {3021, 0x1F47B, false},  // ghost
    {3040, 0x1F916, true},   // heavy laser
    {3050, 0x1F982, false},  // heavy shooter
    {3060, 0x1F608, false},  // demon
    {3500, 0x1F98D, false},  // brute
    {3501, 0x1F9DB, false},  // caster
    {3502, 0x1F996, false},  // heavy brute
    {3503, 0x1F47E, true},   // laser boss
    {3504, 0x1F409, false},  // heavy caster
    {3505, 0x1F432, false},  // the last boss
};
// Shown for an enemy number that has no row in the table above.
constexpr uint32_t kUnknownEnemy = 0x1F47F;
constexpr uint32_t kLaserMark = 0x1F526;

// Items, currencies and rewards by id.
constexpr std::pair<int, uint32_t> kItemPictures[] = {
    {1000, 0x26A1},   // stamina
    {1001, 0x1FA99},  // gold
    {1002, 0x1F48E},  // gems
    {1003, 0x1FAA8},  // stones
    {1004, 0x2B50},   // skill points
    {1006, 0x1F52E},  // souls
    {1007, 0x1F9E9},  // artifact pieces
    {1008, 0x1F9EA},  // essence
    {1091, 0x1F3FA},  // artifacts
    {1092, 0x1F4FF}, {1093, 0x1F451},
};

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && s.substr(0, prefix.size()) == prefix;
}

// The number at the start of `s`; -1 without one.
int NumberAt(std::string_view s) {
    // Text after the digits is ignored, so "3012_x" gives 3012. A number too large for an int
    // gives -1, just like no number.
    int n = -1;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), n);
    return error == std::errc() ? n : -1;
}

uint32_t ItemPicture(int id) {
    for (const auto& [item, picture] : kItemPictures)
        if (item == id) return picture;
    // The table's ids all lie below 2100, where weapon ids start, so the two lookups cannot
    // compete. A result of 0 means no picture.
    if (const int kind = WeaponKindOf(id); kind >= 0) return kWeaponPictures[kind];
    return 0;
}

}  // namespace

int WeaponKindOf(int id) {
    // Weapon ids are 2100 + 200 x grade + 10 x kind.
    if (id < 2100 || id >= 4000 || id % 10 != 0) return -1;
    // Taking the remainder by 200 drops the grade: 2340 gives 240 % 200 / 10 = 4, the axe. 2210
    // gives 11, past the end of the table, and so -1.
    const int kind = (id - 2100) % 200 / 10;
    return kind < static_cast<int>(std::size(kWeaponPictures)) ? kind : -1;
}

// Goes through the item ids, so a symbol and the item it stands for keep the same picture.
uint32_t SymbolPicture(char letter) {
    switch (letter) {
        case 'a':
            return ItemPicture(1001);
        case 'b':
            return ItemPicture(1002);
        case 'c':
            return ItemPicture(1000);
        case 'd':
            return ItemPicture(1003);
        case 'f':
            return ItemPicture(1008);
        default:
            return 0;
    }
}

// The first matching rule wins, so the order matters: "ShotEnemy" has to be tested before the
// shorter "Shot", and the prefix rules above the suffix rules take precedence over them.
PictureChoice PictureFor(std::string_view name) {
    if (name == "Hero_Body") return {0x1F9B8};
    if (StartsWith(name, "Enemy_")) {
        const int kind = NumberAt(name.substr(6));
        if (kind < 0) return {};  // the hit silhouette keeps its shape
        for (const KindPicture& e : kEnemyPictures)
            if (e.kind == kind) return {e.picture, e.laser ? kLaserMark : 0};
        return {kUnknownEnemy};
    }
    if (StartsWith(name, "ShotEnemy")) return {0x1F534, 0, false, true};
    if (StartsWith(name, "Shot")) {
        // Both the weapon word and a number after it are needed: "ShotAxe12" takes the axe
        // picture, while "ShotAxe" alone falls through to the general shot picture.
        for (size_t i = 0; i < std::size(kShotWeapons); ++i)
            if (StartsWith(name.substr(4), kShotWeapons[i]) &&
                NumberAt(name.substr(4 + kShotWeapons[i].size())) >= 0)
                return {kWeaponPictures[i], 0, false, true};
        return {0x2728, 0, false, true};
    }
    if (StartsWith(name, "Ability_")) return {0x1F4A5, 0, true};  // damage areas
    // Effects over screens and check marks over cells and labels.
    if (StartsWith(name, "UIEff") || StartsWith(name, "Eff_")) return {0x2728, 0, true};
    // The size tests come first because size() - 5 is unsigned and would wrap on a shorter name,
    // making substr throw.
    if (name.size() >= 5 && (name.substr(name.size() - 5) == "Check" ||
                             (name.size() >= 7 && name.substr(name.size() - 7) == "Checked")))
        return {0x2705, 0, true};
    if (name.size() >= 5 && name.substr(name.size() - 5) == "_Lock") return {0x1F512, 0, true};
    if (StartsWith(name, "SummonBox_") || StartsWith(name, "Shop_Box")) return {0x1F381};
    for (std::string_view family : {"Weapon_", "Block_", "Item_"})
        if (StartsWith(name, family)) {
            // "Item_1001" gives id 1001 and its table picture. An id that is missing or unknown
            // gives picture 0, for which Get returns null.
            const int id = NumberAt(name.substr(family.size()));
            return {id >= 0 ? ItemPicture(id) : 0};
        }
    // Screens name a reward or a weapon cell's picture by the item's id alone.
    if (!name.empty() && name.front() >= '1' && name.front() <= '9') {
        int id = -1;
        const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), id);
        // The whole name must be the number: "1001" is an item, "1001_x" is not. The
        // first-character test has already ruled out signs and leading zeros.
        if (error == std::errc() && end == name.data() + name.size()) return {ItemPicture(id)};
    }
    return {};
}

PictureBook::PictureBook(Canvas& canvas) : canvas_(canvas) {
    textures_.reserve(128);
}

// The textures go back through canvas_, so the canvas must outlive the book, and the font must be
// closed before SDL_ttf is shut down.
PictureBook::~PictureBook() {
    for (auto& [picture, texture] : textures_) canvas_.DestroyPicture(texture);
    if (font_) TTF_CloseFont(font_);
}

// Replaces any font opened earlier. After a failure font_ is null, and Get then returns null for
// every picture.
bool PictureBook::OpenFont(const std::string& path) {
    if (font_) TTF_CloseFont(font_);
    font_ = TTF_OpenFont(path.c_str(), kPictureFontSize);
    if (!font_)
        engine::LogWarning("window: no picture font at {} ({}); shapes stand in", path, TTF_GetError());
    return font_ != nullptr;
}

// Returns the upright pixels, or null when the font has no usable glyph. The pointer leads into
// bases_, so use it before the next call, whose insert may move the entries.
const std::vector<Uint32>* PictureBook::Base(uint32_t picture) {
    auto at = std::lower_bound(bases_.begin(), bases_.end(), picture,
                               [](const auto& entry, uint32_t p) { return entry.first < p; });
    if (at != bases_.end() && at->first == picture) return at->second.empty() ? nullptr : &at->second;
    std::vector<Uint32> pixels;
    SDL_Surface* glyph = TTF_GlyphIsProvided32(font_, picture)
                             ? TTF_RenderGlyph32_Blended(font_, picture, SDL_Color{255, 255, 255, 255})
                             : nullptr;
    // One fixed 32-bit layout lets the shifts below read alpha, red, green and blue whatever
    // format the glyph came in.
    SDL_Surface* argb = glyph ? SDL_ConvertSurfaceFormat(glyph, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (argb && argb->w > 0 && argb->h > 0 && SDL_LockSurface(argb) == 0) {
        // Fitted into the square, kept in proportion; each pixel the average of the glyph's under it.
        pixels.assign(kPictureSide * kPictureSide, 0);
        // Glyph pixels per picture pixel along the longer side; ox and oy centre the shorter one.
        // If the side were 64, a 128 x 64 glyph would give scale 2, ox 0 and oy (64 - 32) / 2 =
        // 16.
        const float scale = static_cast<float>(std::max(argb->w, argb->h)) / kPictureSide;
        const float ox = (kPictureSide - static_cast<float>(argb->w) / scale) * 0.5f;
        const float oy = (kPictureSide - static_cast<float>(argb->h) / scale) * 0.5f;
        for (int y = 0; y < kPictureSide; ++y)
            for (int x = 0; x < kPictureSide; ++x) {
                const int sx0 = static_cast<int>((static_cast<float>(x) - ox) * scale),
                          sy0 = static_cast<int>((static_cast<float>(y) - oy) * scale);
                const int sx1 = static_cast<int>((static_cast<float>(x + 1) - ox) * scale),
                          sy1 = static_cast<int>((static_cast<float>(y + 1) - oy) * scale);
                float sum[4] = {0, 0, 0, 0};
                int n = 0;
                // At least one glyph pixel is read even when the glyph is smaller than the square
                // and both ends of the range round to the same number.
                for (int sy = std::max(sy0, 0); sy < std::min(std::max(sy1, sy0 + 1), argb->h); ++sy)
                    for (int sx = std::max(sx0, 0); sx < std::min(std::max(sx1, sx0 + 1), argb->w); ++sx) {
                        // The pitch counts bytes and may include padding, hence the division by 4
                        // rather than the use of the width.
                        const Uint32 p = static_cast<const Uint32*>(argb->pixels)[sy * argb->pitch / 4 + sx];
                        const float a = static_cast<float>(p >> 24);
                        // Weighted by coverage, so clear pixels add no colour of their own.
                        sum[0] += a;
                        sum[1] += static_cast<float>((p >> 16) & 0xFF) * a;
                        sum[2] += static_cast<float>((p >> 8) & 0xFF) * a;
                        sum[3] += static_cast<float>(p & 0xFF) * a;
                        ++n;
                    }
                // Leaves the pixel clear as assigned, and keeps the divisions by sum[0] below from
                // dividing by zero.
                if (n == 0 || sum[0] <= 0) continue;
                const auto byte = [](float v) { return static_cast<Uint32>(std::clamp(v, 0.0f, 255.0f)); };
                // Alpha is averaged over all n pixels, colour over their alpha: one opaque pixel
                // with red 255 beside a clear one gives alpha 127 and still red 255.
                pixels[static_cast<size_t>(y * kPictureSide + x)] =
                    byte(sum[0] / static_cast<float>(n)) << 24 | byte(sum[1] / sum[0]) << 16 |
                    byte(sum[2] / sum[0]) << 8 | byte(sum[3] / sum[0]);
            }
        SDL_UnlockSurface(argb);
    }
    if (argb) SDL_FreeSurface(argb);
    if (glyph) SDL_FreeSurface(glyph);
    // Nothing has touched bases_ since the search, so `at` is still the sorted place. A failed
    // glyph is stored as an empty list.
    at = bases_.insert(at, {picture, std::move(pixels)});
    return at->second.empty() ? nullptr : &at->second;
}

SDL_Texture* PictureBook::Get(uint32_t picture, int turn, bool mirrored) {
    if (!font_ || picture == 0) return nullptr;
    // The % operator keeps the sign, so the second step brings negative turns into range: with 16
    // turns, -1 becomes 15.
    turn = ((turn % kPictureTurns) + kPictureTurns) % kPictureTurns;
    // Bit 0 holds the mirroring, bits 1 to 7 the turn, and the picture starts at bit 8. Turn 3
    // mirrored gives a low byte of 7; more than 128 turns would run into the picture's bits.
    const uint64_t key =
        static_cast<uint64_t>(picture) << 8 | static_cast<uint64_t>(turn) << 1 | (mirrored ? 1 : 0);
    auto at = std::lower_bound(textures_.begin(), textures_.end(), key,
                               [](const auto& entry, uint64_t k) { return entry.first < k; });
    if (at != textures_.end() && at->first == key) return at->second;
    SDL_Texture* texture = nullptr;
    if (const std::vector<Uint32>* base = Base(picture)) {
        // Turned clockwise on the window by `turn` steps, then mirrored: each pixel taken from the upright
        // picture where it came from. Done once, so a warm frame copies without turning anything.
        std::vector<Uint32> pixels(base->size(), 0);
        const float angle = 2 * 3.14159265f * static_cast<float>(turn) / kPictureTurns;
        const float c = std::cos(angle), sn = std::sin(angle), mid = kPictureSide / 2.0f;
        for (int y = 0; y < kPictureSide; ++y)
            for (int x = 0; x < kPictureSide; ++x) {
                // Measured from pixel centres, so that turn 0 maps each pixel onto itself instead
                // of landing on the border between two.
                const float dx = static_cast<float>(x) + 0.5f - mid, dy = static_cast<float>(y) + 0.5f - mid;
                // This is the reverse turn, from target to source. At a quarter turn c is 0 and sn
                // is 1, so the target right of the centre (1, 0) reads from (0, -1), the top of
                // the upright picture.
                float sx = c * dx + sn * dy, sy = -sn * dx + c * dy;
                // Flipping the source x mirrors the upright picture about its own vertical axis,
                // before the turn: at a quarter turn its top still lands on the right.
                if (mirrored) sx = -sx;
                const int ix = static_cast<int>(std::floor(sx + mid)),
                          iy = static_cast<int>(std::floor(sy + mid));
                // Targets whose source lies outside the square, such as the corners at a slanted
                // turn, stay clear.
                if (ix >= 0 && iy >= 0 && ix < kPictureSide && iy < kPictureSide)
                    pixels[static_cast<size_t>(y * kPictureSide + x)] =
                        (*base)[static_cast<size_t>(iy * kPictureSide + ix)];
            }
        texture = canvas_.MakePicture(pixels.data(), kPictureSide, kPictureSide, kPictureSide);
    }
    // Base changes only bases_, so `at` is still valid here. A null texture is stored too and ends
    // later lookups early.
    textures_.insert(at, {key, texture});
    return texture;
}

}  // namespace window
