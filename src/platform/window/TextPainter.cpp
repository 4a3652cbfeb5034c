/*
 * Lays out and draws text in two passes that share one line breaker: Measure walks the lines for
 * the extent, Draw walks them again to place each glyph. Both rely on Find, which renders a glyph
 * in white on first use and keeps it by size and code point, so that colour is applied only when
 * it is drawn. Colour tags take no width and symbol codes take one square of the pixel size;
 * BreakLine and Draw must agree on this, or alignment drifts. The two fonts are resized in place,
 * so their current sizes are tracked and shared by LineHeight and Find.
 */
#include "platform/window/TextPainter.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/widgets/Label.h"

namespace window {

namespace {

// Bounds the cache as a whole: on reaching it, Find drops every glyph and starts again instead of
// evicting single ones.
constexpr size_t kMaxGlyphs = 8192;
constexpr int kMaxPixelSize = 400;

// The code point at text[i] and its length in bytes; a broken sequence reads as one replacement byte.
uint32_t DecodeUtf8(std::string_view text, size_t i, size_t& length) {
    // Goes through uint8_t because char may be signed, and a negative value would break the mask
    // tests below.
    const auto b = [&](size_t k) { return static_cast<uint8_t>(text[i + k]); };
    const uint8_t c = b(0);
    // True when the next n bytes exist and are continuation bytes (10xxxxxx), so a sequence cut
    // off by the end of the text is not read past it.
    auto tail = [&](size_t n) {
        for (size_t k = 1; k <= n; ++k)
            if (i + k >= text.size() || (b(k) & 0xC0) != 0x80) return false;
        return true;
    };
    length = 1;
    if (c < 0x80) return c;
    if ((c & 0xE0) == 0xC0 && tail(1)) {
        length = 2;
        return (uint32_t(c & 0x1F) << 6) | (b(1) & 0x3F);
    }
    if ((c & 0xF0) == 0xE0 && tail(2)) {
        length = 3;
        // For example E2 82 AC gives 2 << 12 | 2 << 6 | 0x2C = 0x20AC, the euro sign.
        return (uint32_t(c & 0x0F) << 12) | (uint32_t(b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    }
    if ((c & 0xF8) == 0xF0 && tail(3)) {
        length = 4;
        return (uint32_t(c & 0x07) << 18) | (uint32_t(b(1) & 0x3F) << 12) | (uint32_t(b(2) & 0x3F) << 6) |
               (b(3) & 0x3F);
    }
    // The length is still 1 here, so the caller steps over one bad byte and decoding resumes at
    // the next.
    return 0xFFFD;
}

// The colour of a symbol code's letter; alpha 0 when the letter is no symbol.
engine::Color SymbolColor(char letter) {
    switch (letter) {
        case 'a':
            return {1.0f, 0.8f, 0.2f, 1};  // gold
        case 'b':
            return {0.35f, 0.8f, 1.0f, 1};  // gems
        case 'c':
            return {0.45f, 1.0f, 0.45f, 1};  // stamina
        case 'd':
            return {0.75f, 0.55f, 1.0f, 1};  // stones
        case 'f':
            return {1.0f, 0.45f, 0.8f, 1};  // essence
        default:
            return {0, 0, 0, 0};
    }
}

// The alpha of 0 from SymbolColor serves as the "no symbol" answer; a '#' at the end of the text
// or before another letter is drawn as an ordinary character.
bool IsSymbol(std::string_view text, size_t i) {
    return text[i] == '#' && i + 1 < text.size() && SymbolColor(text[i + 1]).a > 0;
}

// Two hex digits as a share of 255: "80" gives 128 / 255, about 0.5. The digits are not checked
// here, so `at` must lie within a tag that ColorTagLength has recognised.
float Hex(std::string_view text, size_t at) {
    auto digit = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : (c >= 'a' && c <= 'f' ? c - 'a' + 10 : c - 'A' + 10);
    };
    return static_cast<float>(digit(text[at]) * 16 + digit(text[at + 1])) / 255.0f;
}

}  // namespace

TextPainter::TextPainter(Canvas& canvas) : canvas_(canvas) {
    // Reserving for the full cache up front keeps the map from rehashing as glyphs are added.
    glyphs_.reserve(kMaxGlyphs);
    lineHeights_.reserve(64);
}

// Destroys textures through the canvas and closes fonts, so the painter must go before the canvas
// and before TTF_Quit.
TextPainter::~TextPainter() {
    Clear();
    if (font_) TTF_CloseFont(font_);
    if (fallback_) TTF_CloseFont(fallback_);
}

bool TextPainter::OpenFallbackFont(const std::string& path) {
    if (fallback_) TTF_CloseFont(fallback_);
    // Cached glyphs may come from the previous fallback font, or be the main font's box for a
    // character the new one has. Line heights stay, as they depend on the main font alone.
    Clear();
    fallback_ = TTF_OpenFont(path.c_str(), 12);
    fallbackSize_ = 12;
    if (!fallback_) engine::LogWarning("window: no fallback font at {} ({})", path, TTF_GetError());
    return fallback_ != nullptr;
}

void TextPainter::Clear() {
    for (auto& [key, glyph] : glyphs_) canvas_.DestroyPicture(glyph.texture);
    glyphs_.clear();
}

bool TextPainter::OpenFont(const std::string& path) {
    if (font_) TTF_CloseFont(font_);
    Clear();
    lineHeights_.clear();
    font_ = TTF_OpenFont(path.c_str(), 12);
    fontSize_ = 12;
    if (!font_) engine::LogWarning("window: no font at {} ({}); labels are not drawn", path, TTF_GetError());
    return font_ != nullptr;
}

// Only the main font sets the line height, so lines keep one pitch even where glyphs come from the
// fallback. Without a font the pixel size stands in and is not remembered.
int TextPainter::LineHeight(int size) {
    for (auto& [s, h] : lineHeights_)
        if (s == size) return h;
    if (!font_) return size;
    if (fontSize_ != size) TTF_SetFontSize(font_, size);
    fontSize_ = size;
    const int h = TTF_FontHeight(font_);
    lineHeights_.emplace_back(size, h);
    return h;
}

// Null only without a main font. The pointer stays valid while other glyphs are added, but not
// past a Clear, which a later Find may trigger; use it before asking for the next glyph.
const TextPainter::Glyph* TextPainter::Find(uint32_t codepoint, int size) {
    // Size in the upper 32 bits, code point in the lower, so the same character at two sizes is
    // two entries.
    const uint64_t key = (static_cast<uint64_t>(size) << 32) | codepoint;
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    if (!font_) return nullptr;
    if (glyphs_.size() >= kMaxGlyphs) {
        if (!warnedFull_) engine::LogInfo("window: glyph cache full, starting it again");
        warnedFull_ = true;
        Clear();
    }
    if (fontSize_ != size) TTF_SetFontSize(font_, size);
    fontSize_ = size;
    TTF_Font* font = font_;
    // The fallback is used only when it really has the glyph; otherwise the main font draws its
    // own missing-glyph box.
    if (fallback_ && codepoint > ' ' && !TTF_GlyphIsProvided32(font_, codepoint) &&
        TTF_GlyphIsProvided32(fallback_, codepoint)) {
        font = fallback_;
        if (fallbackSize_ != size) TTF_SetFontSize(fallback_, size);
        fallbackSize_ = size;
    }
    Glyph glyph;
    int minx = 0, maxx = 0, miny = 0, maxy = 0;
    if (TTF_GlyphMetrics32(font, codepoint, &minx, &maxx, &miny, &maxy, &glyph.advance) != 0)
        glyph.advance = 0;
    // Spaces and control characters get an advance but no texture. The entry is stored either way,
    // also when rendering fails, so a failed glyph is not tried again until the cache is cleared.
    if (codepoint > ' ') {
        if (SDL_Surface* s = TTF_RenderGlyph32_Blended(font, codepoint, SDL_Color{255, 255, 255, 255})) {
            if (SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0)) {
                if (SDL_LockSurface(argb) == 0) {
                    // The pitch is in bytes and may exceed the width; divided by 4 it becomes the
                    // row length in ARGB pixels.
                    glyph.texture = canvas_.MakePicture(static_cast<const Uint32*>(argb->pixels), argb->w,
                                                        argb->h, argb->pitch / 4);
                    SDL_UnlockSurface(argb);
                }
                glyph.width = argb->w;
                glyph.height = argb->h;
                SDL_FreeSurface(argb);
            }
            SDL_FreeSurface(s);
        }
    }
    return &glyphs_.emplace(key, glyph).first->second;
}

// Returns the index where the line stops, excluding the newline or space it breaks at. `next` lies
// past that character, so the callers' loops move on. A maxWidth of 0 turns wrapping off.
size_t TextPainter::BreakLine(std::string_view text, size_t start, int size, float maxWidth, float& width,
                              size_t& next) {
    float w = 0, widthAtSpace = 0;
    size_t lastSpace = std::string_view::npos;
    for (size_t i = start; i < text.size();) {
        if (text[i] == '\n') {
            width = w;
            next = i + 1;
            return i;
        }
        if (text[i] == '[')
            if (size_t n = widgets::Label::ColorTagLength(text, i)) {
                i += n;
                continue;
            }
        float advance = 0;
        size_t len = 1;
        if (IsSymbol(text, i)) {
            advance = static_cast<float>(size);
            len = 2;
        } else {
            const uint32_t cp = DecodeUtf8(text, i, len);
            const Glyph* g = Find(cp, size);
            advance = g ? static_cast<float>(g->advance) : 0;
            if (cp == ' ') {
                // Remembers the width before the space, so a line wrapped here is aligned without
                // its trailing space.
                lastSpace = i;
                widthAtSpace = w;
            }
        }
        // With advances of 10 and a maxWidth of 35, "ab cd" overflows at 'c' (30 + 10): the line
        // ends at index 2 with width 20 and the next starts at 3. A word with no space before it
        // on its line is not split and runs past the width.
        if (maxWidth > 0 && w + advance > maxWidth && lastSpace != std::string_view::npos && i > start) {
            width = widthAtSpace;
            next = lastSpace + 1;
            return lastSpace;
        }
        w += advance;
        i += len;
    }
    width = w;
    next = text.size();
    return text.size();
}

engine::Vec2 TextPainter::Measure(std::string_view text, float maxWidth, const TextStyle& style) {
    const int size = std::clamp(style.pixelSize, 1, kMaxPixelSize);
    float widest = 0;
    int lines = 0;
    for (size_t start = 0;;) {
        float w = 0;
        size_t next = 0;
        BreakLine(text, start, size, style.wrap ? maxWidth : 0, w, next);
        widest = std::max(widest, w);
        ++lines;
        // A newline at the very end adds no further line, while empty text still counts as one.
        // Draw stops on the same test, so both see the same number of lines.
        if (next >= text.size()) break;
        start = next;
    }
    return {widest, static_cast<float>(lines * LineHeight(size))};
}

void TextPainter::Draw(Canvas& canvas, std::string_view text, const SDL_FRect& box, const TextStyle& style) {
    if (!font_ || text.empty() || style.color.a <= 0) return;
    const int size = std::clamp(style.pixelSize, 1, kMaxPixelSize);
    const engine::Vec2 extent = Measure(text, box.w, style);
    const float lineHeight = static_cast<float>(LineHeight(size));
    // The free height is shared out by the alignment: a box 40 high with 20 of text at 0.5 starts
    // 10 down. Text taller than the box gives a negative offset and sticks out.
    float y = box.y + (box.h - extent.y) * style.align.y;
    // Tags may span lines: the colour stack lives for the whole text.
    engine::Color stack[8];
    int depth = 0;
    engine::Color color = style.color;
    for (size_t start = 0;;) {
        float w = 0;
        size_t next = 0;
        const size_t end = BreakLine(text, start, size, style.wrap ? box.w : 0, w, next);
        float x = box.x + (box.w - w) * style.align.x;
        for (size_t i = start; i < end;) {
            if (text[i] == '[')
                if (size_t n = widgets::Label::ColorTagLength(text, i)) {
                    // Length 3 is the closing "[-]", which is ignored when nothing is open. Length
                    // 10 carries an alpha pair at i + 7; the shorter form is opaque.
                    if (n == 3) {
                        if (depth > 0) color = stack[--depth];
                    } else {
                        if (depth < 8) stack[depth++] = color;
                        const float a = n == 10 ? Hex(text, i + 7) : 1.0f;
                        // Tag colours are multiplied by the style's colour, so a faded or tinted
                        // label fades and tints its tagged parts too.
                        color = {Hex(text, i + 1) * style.color.r, Hex(text, i + 3) * style.color.g,
                                 Hex(text, i + 5) * style.color.b, a * style.color.a};
                    }
                    i += n;
                    continue;
                }
            if (IsSymbol(text, i)) {
                const engine::Color c = SymbolColor(text[i + 1]);
                SDL_Texture* picture = pictures_ ? pictures_->Get(SymbolPicture(text[i + 1])) : nullptr;
                // Centres the square in a cell one pixel size wide: at size 20 a picture is 18
                // with 1 of padding on each side, a plain square 14 with 3. Only the alpha of the
                // current text colour applies to it.
                const float s = static_cast<float>(size) * (picture ? 0.9f : 0.7f),
                            pad = (static_cast<float>(size) - s) * 0.5f;
                const float top = y + (lineHeight - s) * 0.5f;
                const engine::Vec2 quad[4] = {
                    {x + pad, top}, {x + pad + s, top}, {x + pad + s, top + s}, {x + pad, top + s}};
                if (picture)
                    canvas.Image(picture, SDL_FRect{x + pad, top, s, s}, ToSdl({1, 1, 1, color.a}));
                else
                    canvas.FillConvex(quad, 4, ToSdl({c.r, c.g, c.b, c.a * color.a}));
                x += static_cast<float>(size);
                i += 2;
                continue;
            }
            size_t len = 1;
            const uint32_t cp = DecodeUtf8(text, i, len);
            if (const Glyph* g = Find(cp, size)) {
                if (g->texture) {
                    // Whole pixels: a glyph placed between pixels would be resampled and blur.
                    const SDL_FRect dst{std::round(x), std::round(y), static_cast<float>(g->width),
                                        static_cast<float>(g->height)};
                    canvas.Image(g->texture, dst, ToSdl(color));
                }
                // The pen keeps its fraction and only the drawn position is rounded, so rounding
                // does not add up along the line.
                x += static_cast<float>(g->advance);
            }
            i += len;
        }
        y += lineHeight;
        if (next >= text.size()) break;
        start = next;
    }
}

}  // namespace window
