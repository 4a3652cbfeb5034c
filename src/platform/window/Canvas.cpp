#include "platform/window/Canvas.h"

#include <algorithm>
#include <cmath>

namespace window {

SDL_Color ToSdl(engine::Color c) {
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

namespace {

// The pixels of a white disc whose rim is `rimShade` as bright and whose inside is `insideAlpha` opaque,
// with smooth edges.
std::vector<Uint32> DiscPixels(int size, float rimShade, float insideAlpha) {
    constexpr float kRim = 3;
    std::vector<Uint32> pixels(static_cast<size_t>(size * size));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - static_cast<float>(size) / 2.0f,
                        dy = static_cast<float>(y) + 0.5f - static_cast<float>(size) / 2.0f;
            const float d = std::sqrt(dx * dx + dy * dy), r = static_cast<float>(size) / 2.0f;
            const float cover = std::clamp(r - d, 0.0f, 1.0f);
            const bool rim = d > r - kRim;
            const float shade = rim ? rimShade : 1.0f, alpha = cover * (rim ? 1.0f : insideAlpha);
            const auto byte = [](float v) { return static_cast<Uint32>(std::lround(v * 255)); };
            pixels[static_cast<size_t>(y * size + x)] =
                byte(alpha) << 24 | byte(shade) << 16 | byte(shade) << 8 | byte(shade);
        }
    return pixels;
}

// 0xAARRGGBB as four 16-bit lanes, 0x00AA00RR00GG00BB, so one multiply scales every channel.
uint64_t Spread(Uint32 p) {
    uint64_t v = p;
    v = (v | v << 16) & 0x0000FFFF0000FFFFull;
    return (v | v << 8) & 0x00FF00FF00FF00FFull;
}
Uint32 Pack(uint64_t v) {
    v = (v | v >> 8) & 0x0000FFFF0000FFFFull;
    return static_cast<Uint32>(v | v >> 16);
}
// Each lane (at most 255 * 255) divided by 255, rounded down.
uint64_t Div255(uint64_t v) {
    v += 0x0001000100010001ull;
    return ((v + ((v >> 8) & 0x00FF00FF00FF00FFull)) >> 8) & 0x00FF00FF00FF00FFull;
}

}  // namespace

Canvas::Canvas(SDL_Renderer* renderer, SDL_Surface* target)
    : renderer_(renderer),
      target_(target && target->format->format == SDL_PIXELFORMAT_ARGB8888 && !SDL_MUSTLOCK(target)
                  ? target
                  : nullptr) {
    if (target_) pixels_.reserve(16384);
    vertices_.reserve(16384);
    indices_.reserve(49152);
    // Translucent shapes are drawn as this white pixel stretched and tinted: the software renderer
    // blends a plain triangle through a scratch picture made and freed each time, a textured one in place.
    white_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (white_) {
        const Uint32 pixel = 0xFFFFFFFF;
        SDL_UpdateTexture(white_, nullptr, &pixel, 4);
        SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
    }
    constexpr int kDisc = 64;
    disc_ = MakePicture(DiscPixels(kDisc, 0.55f, 1.0f).data(), kDisc, kDisc, kDisc);
    area_ = MakePicture(DiscPixels(kDisc, 1.0f, 0.2f).data(), kDisc, kDisc, kDisc);
}

Canvas::~Canvas() {
    DestroyPicture(disc_);
    DestroyPicture(area_);
    if (white_) SDL_DestroyTexture(white_);
}

SDL_Texture* Canvas::MakePicture(const Uint32* argb, int width, int height, int pitch) {
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, argb, pitch * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    if (target_) {
        Pixels& p = pixels_[t];
        p.width = width;
        p.height = height;
        p.argb.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
        for (int y = 0; y < height; ++y)
            std::copy_n(argb + static_cast<ptrdiff_t>(y) * pitch, width,
                        p.argb.begin() + static_cast<ptrdiff_t>(y) * width);
    }
    return t;
}

void Canvas::DestroyPicture(SDL_Texture* texture) {
    if (!texture) return;
    pixels_.erase(texture);
    SDL_DestroyTexture(texture);
}

void Canvas::Begin(const Letterbox& box) {
    box_ = box;
    vertices_.clear();
    indices_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    // The bars are cleared black; with no bars the background's fill covers everything.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (box.x > 0 || box.y > 0 || box.width < w || box.height < h) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    const SDL_Rect inside{box.x, box.y, box.width, box.height};
    SDL_SetRenderDrawColor(renderer_, kBackground.r, kBackground.g, kBackground.b, 255);
    SDL_RenderFillRect(renderer_, &inside);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    blending_ = true;
    SDL_RenderSetClipRect(renderer_, &inside);
    clipEmpty_ = false;
    clip_ = inside;
}

void Canvas::Flush() {
    if (indices_.empty()) return;
    SDL_RenderGeometry(renderer_, blending_ ? white_ : nullptr, vertices_.data(),
                       static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
    vertices_.clear();
    indices_.clear();
}

void Canvas::SetClip(const SDL_FRect* rect) {
    Flush();
    SDL_Rect r{box_.x, box_.y, box_.width, box_.height};
    if (rect) {
        const int x0 = std::max(r.x, static_cast<int>(std::floor(rect->x)));
        const int y0 = std::max(r.y, static_cast<int>(std::floor(rect->y)));
        const int x1 = std::min(r.x + r.w, static_cast<int>(std::ceil(rect->x + rect->w)));
        const int y1 = std::min(r.y + r.h, static_cast<int>(std::ceil(rect->y + rect->h)));
        r = {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
    }
    // SDL reads an empty clip as none at all: nothing may be drawn instead.
    clipEmpty_ = r.w == 0 || r.h == 0;
    clip_ = r;
    if (!clipEmpty_) SDL_RenderSetClipRect(renderer_, &r);
}

void Canvas::Vertex(engine::Vec2 p, SDL_Color c) {
    vertices_.push_back({{p.x, p.y}, c, {0.5f, 0.5f}});
}

void Canvas::Use(SDL_Color a, SDL_Color b) {
    // Opaque shapes are drawn plain, without blending.
    const bool blend = a.a < 255 || b.a < 255;
    if (blend == blending_) return;
    Flush();
    blending_ = blend;
    SDL_SetRenderDrawBlendMode(renderer_, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
}

bool Canvas::FillIfRect(const engine::Vec2* p, SDL_Color color) {
    // Corners in either winding, edges along the axes.
    const bool alongX = p[0].y == p[1].y && p[2].y == p[3].y && p[1].x == p[2].x && p[3].x == p[0].x;
    const bool alongY = p[0].x == p[1].x && p[2].x == p[3].x && p[1].y == p[2].y && p[3].y == p[0].y;
    if (!alongX && !alongY) return false;
    // The software renderer draws a rectangle found inside a batch by itself and then takes every later
    // triangle of that batch one at a time, allocating for each: rectangles are drawn apart.
    Flush();
    const float x0 = std::min({p[0].x, p[1].x, p[2].x}), x1 = std::max({p[0].x, p[1].x, p[2].x});
    const float y0 = std::min({p[0].y, p[1].y, p[2].y}), y1 = std::max({p[0].y, p[1].y, p[2].y});
    const SDL_FRect r{x0, y0, x1 - x0, y1 - y0};
    if (target_) {
        Fill(r, color);
        return true;
    }
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderFillRectF(renderer_, &r);
    return true;
}

void Canvas::FillConvex(const engine::Vec2* points, int count, SDL_Color color) {
    if (count < 3 || color.a == 0 || clipEmpty_) return;
    Use(color, color);
    if (count == 4 && FillIfRect(points, color)) return;
    const int base = static_cast<int>(vertices_.size());
    for (int i = 0; i < count; ++i) Vertex(points[i], color);
    for (int i = 1; i + 1 < count; ++i) {
        indices_.push_back(base);
        indices_.push_back(base + i);
        indices_.push_back(base + i + 1);
    }
}

void Canvas::Line(engine::Vec2 a, engine::Vec2 b, float widthA, float widthB, SDL_Color colorA,
                  SDL_Color colorB) {
    if ((colorA.a == 0 && colorB.a == 0) || clipEmpty_) return;
    const engine::Vec2 d = (b - a).Normalized();
    if (d.SqrLength() == 0) return;
    const engine::Vec2 n{-d.y, d.x};
    // Thinner than a pixel still shows as one.
    const float ha = std::max(widthA, 1.0f) * 0.5f, hb = std::max(widthB, 1.0f) * 0.5f;
    Use(colorA, colorB);
    const engine::Vec2 quad[4] = {a + n * ha, b + n * hb, b - n * hb, a - n * ha};
    const bool sameColor =
        colorA.r == colorB.r && colorA.g == colorB.g && colorA.b == colorB.b && colorA.a == colorB.a;
    if (sameColor && FillIfRect(quad, colorA)) return;
    const int base = static_cast<int>(vertices_.size());
    Vertex(quad[0], colorA);
    Vertex(quad[1], colorB);
    Vertex(quad[2], colorB);
    Vertex(quad[3], colorA);
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
}

void Canvas::Outline(const engine::Vec2* points, int count, SDL_Color color) {
    for (int i = 0; i < count; ++i) Line(points[i], points[(i + 1) % count], 1, 1, color, color);
}

void Canvas::Image(SDL_Texture* texture, const SDL_FRect& dst, SDL_Color tint) {
    if (!texture || tint.a == 0 || clipEmpty_) return;
    Flush();
    if (target_)
        if (auto it = pixels_.find(texture); it != pixels_.end()) {
            Blend(it->second, dst, tint);
            return;
        }
    // A picture tinted white now and yellow next makes the software renderer rebuild (and allocate) its
    // copy routine each time the tint switches between none and some: the tint is always some.
    auto some = [](Uint8 v) { return static_cast<Uint8>(v < 254 ? v : 254); };
    SDL_SetTextureColorMod(texture, some(tint.r), some(tint.g), some(tint.b));
    SDL_SetTextureAlphaMod(texture, some(tint.a));
    // A scaled copy that crosses the output's edge goes through a scratch picture made each time: the
    // part inside the clip is copied from the matching part of the picture instead.
    const float x0 = std::max(dst.x, static_cast<float>(clip_.x)),
                y0 = std::max(dst.y, static_cast<float>(clip_.y));
    const float x1 = std::min(dst.x + dst.w, static_cast<float>(clip_.x + clip_.w)),
                y1 = std::min(dst.y + dst.h, static_cast<float>(clip_.y + clip_.h));
    if (x1 <= x0 || y1 <= y0 || dst.w <= 0 || dst.h <= 0) return;
    if (x0 == dst.x && y0 == dst.y && x1 == dst.x + dst.w && y1 == dst.y + dst.h) {
        SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
        return;
    }
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    const float sx = static_cast<float>(tw) / dst.w, sy = static_cast<float>(th) / dst.h;
    const int u0 = static_cast<int>((x0 - dst.x) * sx), v0 = static_cast<int>((y0 - dst.y) * sy);
    const int u1 = std::min(tw, static_cast<int>(std::ceil((x1 - dst.x) * sx))),
              v1 = std::min(th, static_cast<int>(std::ceil((y1 - dst.y) * sy)));
    if (u1 <= u0 || v1 <= v0) return;
    // The whole source pixels taken, placed where they fall.
    const SDL_Rect src{u0, v0, u1 - u0, v1 - v0};
    const SDL_FRect part{dst.x + static_cast<float>(u0) / sx, dst.y + static_cast<float>(v0) / sy,
                         static_cast<float>(u1 - u0) / sx, static_cast<float>(v1 - v0) / sy};
    SDL_RenderCopyF(renderer_, texture, &src, &part);
}

void Canvas::Blend(const Pixels& picture, const SDL_FRect& dst, SDL_Color tint) {
    // Placed and sized in whole pixels as the software renderer places a copy.
    const int dx = static_cast<int>(dst.x), dy = static_cast<int>(dst.y);
    const int dw = static_cast<int>(dst.w), dh = static_cast<int>(dst.h);
    if (dw <= 0 || dh <= 0 || picture.width <= 0 || picture.height <= 0) return;
    const int x0 = std::max({dx, clip_.x, 0}), y0 = std::max({dy, clip_.y, 0});
    const int x1 = std::min({dx + dw, clip_.x + clip_.w, target_->w}),
              y1 = std::min({dy + dh, clip_.y + clip_.h, target_->h});
    if (x1 <= x0 || y1 <= y0) return;
    SDL_RenderFlush(renderer_);
    // Each window pixel takes the picture's pixel under its middle.
    const int64_t stepX = (static_cast<int64_t>(picture.width) << 16) / dw,
                  stepY = (static_cast<int64_t>(picture.height) << 16) / dh;
    const uint32_t mr = tint.r, mg = tint.g, mb = tint.b, ma = tint.a;
    const bool plain = mr == 255 && mg == 255 && mb == 255;
    for (int y = y0; y < y1; ++y) {
        const int sy = static_cast<int>((stepY / 2 + (y - dy) * stepY) >> 16);
        const Uint32* src =
            picture.argb.data() + static_cast<ptrdiff_t>(std::min(sy, picture.height - 1)) * picture.width;
        auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target_->pixels) +
                                              static_cast<ptrdiff_t>(y) * target_->pitch);
        int64_t sx = stepX / 2 + (x0 - dx) * stepX;
        for (int x = x0; x < x1; ++x, sx += stepX) {
            const Uint32 s = src[std::min(static_cast<int>(sx >> 16), picture.width - 1)];
            if (s < 0x01000000u) continue;  // clear
            const uint32_t a = (s >> 24) * ma / 255;
            if (a == 0) continue;
            uint32_t r = (s >> 16) & 0xFF, g = (s >> 8) & 0xFF, b = s & 0xFF;
            if (!plain) {
                r = r * mr / 255;
                g = g * mg / 255;
                b = b * mb / 255;
            }
            if (a == 255) {
                out[x] = 0xFF000000u | r << 16 | g << 8 | b;
                continue;
            }
            // Blended as the renderer blends: colour over what is there, alpha added to it.
            const uint64_t keep = 255 - a;
            out[x] =
                Pack(Div255(Spread(0xFF000000u | r << 16 | g << 8 | b) * a) + Div255(Spread(out[x]) * keep));
        }
    }
}

void Canvas::Fill(const SDL_FRect& rect, SDL_Color color) {
    // Placed in whole pixels, at least one wide, as the software renderer places a rectangle.
    const int rx = static_cast<int>(rect.x), ry = static_cast<int>(rect.y);
    const int x0 = std::max({rx, clip_.x, 0}), y0 = std::max({ry, clip_.y, 0});
    const int x1 = std::min({rx + std::max(static_cast<int>(rect.w), 1), clip_.x + clip_.w, target_->w}),
              y1 = std::min({ry + std::max(static_cast<int>(rect.h), 1), clip_.y + clip_.h, target_->h});
    if (x1 <= x0 || y1 <= y0) return;
    SDL_RenderFlush(renderer_);
    const Uint32 solid = 0xFF000000u | Uint32{color.r} << 16 | Uint32{color.g} << 8 | color.b;
    const uint64_t a = color.a, keep = 255 - a;
    const uint64_t over = Div255(Spread(solid) * a);
    for (int y = y0; y < y1; ++y) {
        auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target_->pixels) +
                                              static_cast<ptrdiff_t>(y) * target_->pitch);
        if (!blending_) {
            std::fill(out + x0, out + x1, solid);
            continue;
        }
        for (int x = x0; x < x1; ++x) out[x] = Pack(over + Div255(Spread(out[x]) * keep));
    }
}

}  // namespace window
