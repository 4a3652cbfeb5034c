#pragma once
// Stand-in pictures for what a player must tell apart. There is no art: one table maps a sprite name's
// family and kind ("Enemy_3012", "Weapon_2310", "1002", "ShotArrow01", ...) to a picture of the colour
// emoji font, and a name outside the table keeps its shape. Each picture is drawn once, at the font's
// own bitmap size, shrunk into a small square texture that is then scaled; a picture turned or mirrored
// is its own texture, made on first use, so a warm frame allocates nothing and turns nothing.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/window/Canvas.h"

namespace window {

struct PictureChoice {
    uint32_t picture = 0;  // a code point of the emoji font; 0: no picture, the name keeps its shape
    uint32_t mark = 0;     // a small second picture in the upper right corner (laser enemies)
    bool light = false;    // an effect or a mark over a cell: drawn translucent, never hiding what it lies on
    bool turns = false;    // turned with its object (shots); others stay upright and only face left or right
};

// The picture of a sprite name.
PictureChoice PictureFor(std::string_view spriteName);
// The picture of a text symbol code's letter ("#a" gold, "#b" gems, "#c" stamina, "#d" stones, "#f"
// essence); 0 when the letter is no symbol.
uint32_t SymbolPicture(char letter);
// The weapon kind (0 dagger ... 10 shuriken) of a weapon id, -1 for an id that is no weapon.
int WeaponKindOf(int id);

class PictureBook {
  public:
    explicit PictureBook(Canvas& canvas);
    ~PictureBook();
    PictureBook(const PictureBook&) = delete;
    PictureBook& operator=(const PictureBook&) = delete;

    // False (and every name keeps its shape) when the font cannot be opened.
    bool OpenFont(const std::string& path);
    // The picture's texture, drawn on first use; null when the font has no such picture. `turn` steps of
    // a sixteenth of a circle clockwise, then mirrored left to right if asked.
    SDL_Texture* Get(uint32_t picture, int turn = 0, bool mirrored = false);

    // Pictures are squares of this many pixels, turned in this many steps.
    static constexpr int kPictureSide = 64;
    static constexpr int kPictureTurns = 16;

  private:
    Canvas& canvas_;
    TTF_Font* font_ = nullptr;
    // The upright picture's pixels (ARGB), or none when the font lacks it.
    const std::vector<Uint32>* Base(uint32_t picture);
    std::vector<std::pair<uint32_t, std::vector<Uint32>>> bases_;  // sorted by code point
    std::vector<std::pair<uint64_t, SDL_Texture*>> textures_;      // sorted by code point, turn and mirror
};

}  // namespace window
