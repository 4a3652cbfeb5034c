#pragma once
// Label text on the canvas: UTF-8 with colour tags ("[FF0000]" ... "[-]"), line breaks, word wrapping at a
// width, alignment inside a box, and the font's symbol codes ("#a" gold, "#b" gems, "#c" stamina, "#d"
// stones, "#f" essence) as their currency's picture (a small coloured square without the picture font).
// Glyphs are rendered once per pixel size and kept, so drawing known text allocates nothing. A character
// the font lacks (the CJK languages under DejaVu Sans) is taken from the fallback font.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/window/Canvas.h"
#include "platform/window/Pictures.h"

namespace window {

struct TextStyle {
    int pixelSize = 12;
    engine::Vec2 align{0.5f, 0.5f};  // 0: left / top, 1: right / bottom
    engine::Color color;
    bool wrap = false;  // break lines at the box width
};

class TextPainter {
  public:
    explicit TextPainter(Canvas& canvas);
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    // False (and text is not drawn) when the font cannot be opened.
    bool OpenFont(const std::string& path);
    bool HasFont() const { return font_ != nullptr; }
    // False when the fallback font cannot be opened; the main font's missing-glyph box shows instead.
    bool OpenFallbackFont(const std::string& path);
    // Where the symbol codes take their pictures from; null: coloured squares.
    void SetPictures(PictureBook* pictures) { pictures_ = pictures; }

    // Draws `text` inside `box` (window pixels).
    void Draw(Canvas& canvas, std::string_view text, const SDL_FRect& box, const TextStyle& style);
    // The width of the widest line and the height of all lines.
    engine::Vec2 Measure(std::string_view text, float maxWidth, const TextStyle& style);

    size_t CachedGlyphs() const { return glyphs_.size(); }

  private:
    struct Glyph {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0, advance = 0;
    };
    const Glyph* Find(uint32_t codepoint, int size);
    int LineHeight(int size);
    // The end of the line starting at `start` and its width; `next` is where the following line starts.
    size_t BreakLine(std::string_view text, size_t start, int size, float maxWidth, float& width,
                     size_t& next);
    void Clear();

    Canvas& canvas_;
    TTF_Font* font_ = nullptr;
    int fontSize_ = 0;
    TTF_Font* fallback_ = nullptr;
    int fallbackSize_ = 0;
    PictureBook* pictures_ = nullptr;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    std::vector<std::pair<int, int>> lineHeights_;  // (size, height)
    bool warnedFull_ = false;
};

}  // namespace window
