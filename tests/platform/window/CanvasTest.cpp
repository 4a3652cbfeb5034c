// The canvas's own blending of pictures and rectangles into an off-screen surface against the software
// renderer's: the same picture, placed, scaled, tinted and clipped alike, gives the same pixels either way.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>

#include "platform/window/Canvas.h"

namespace {

constexpr int kSide = 16;

struct Target {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    ~Target() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    uint32_t At(int x, int y) const {
        return static_cast<const uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x];
    }
};

struct Case {
    const char* what;
    SDL_FRect dst;
    SDL_Color tint;
    std::optional<SDL_FRect> clip;
};

// Draws a 4x2 picture (opaque red, half-clear green, clear, opaque blue over a row of greys) through a
// canvas on `target`; `own`: the canvas blends it itself; `rects`: a translucent rectangle at fractional
// corners and a plain one under it.
void DrawCase(Target& target, const Case& c, bool own, bool rects = false) {
    window::Canvas canvas(target.renderer, own ? target.surface : nullptr);
    canvas.Begin({0, 0, kSide, kSide, kSide, kSide});
    const Uint32 picture[8] = {0xFFFF0000, 0x8000FF00, 0x00FFFFFF, 0xFF0000FF,
                               0xFF404040, 0xC0808080, 0x40C0C0C0, 0xFFFFFFFF};
    SDL_Texture* texture = canvas.MakePicture(picture, 4, 2, 4);
    ASSERT_NE(texture, nullptr);
    if (c.clip) canvas.SetClip(&*c.clip);
    if (rects) {
        const engine::Vec2 light[4] = {{1.5f, 0.5f}, {1.5f, 9.7f}, {11.2f, 9.7f}, {11.2f, 0.5f}};
        const engine::Vec2 plain[4] = {{6, 11}, {6, 14}, {9.5f, 14}, {9.5f, 11}};
        canvas.FillConvex(light, 4, {90, 200, 30, 100});
        canvas.FillConvex(plain, 4, {10, 20, 250, 255});
    }
    canvas.Image(texture, c.dst, c.tint);
    canvas.Flush();
    canvas.DestroyPicture(texture);
}

TEST(CanvasTest, OwnBlendMatchesTheRenderersCopy) {
    const Case cases[] = {
        {"as large as it is", {3, 5, 4, 2}, {255, 255, 255, 255}, std::nullopt},
        {"scaled up three times", {1, 2, 12, 6}, {255, 255, 255, 255}, std::nullopt},
        {"tinted and faded", {2, 2, 8, 4}, {200, 100, 50, 128}, std::nullopt},
        {"clipped on two sides", {0, 0, 12, 6}, {255, 255, 255, 255}, SDL_FRect{3, 3, 6, 2}},
        {"half off the left edge", {-4, 8, 8, 4}, {255, 255, 255, 255}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Target own, sdl;
        ASSERT_NE(own.renderer, nullptr) << SDL_GetError();
        ASSERT_NE(sdl.renderer, nullptr) << SDL_GetError();
        DrawCase(own, c, true, true);
        DrawCase(sdl, c, false, true);
        int differing = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const uint32_t a = own.At(x, y), b = sdl.At(x, y);
                for (int shift : {0, 8, 16})
                    if (std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                 static_cast<int>((b >> shift) & 0xFF)) > 2) {
                        ++differing;
                        break;
                    }
            }
        EXPECT_EQ(differing, 0);
    }
}

TEST(CanvasTest, OwnBlendPutsEachPixelWhereItBelongs) {
    // Worked by hand over the background (24, 26, 34): red opaque, green half over it, the clear pixel
    // leaves it, blue opaque; each picture pixel covers 2x2 window pixels from (2, 2). Clipped to x 3..6,
    // a picture pixel cut in two keeps its own colour on the side inside.
    constexpr uint32_t kRed = 0xFF0000, kGreenOver = 0x0B8C10, kBack = 0x181A22, kBlue = 0x0000FF,
                       kGrey = 0x404040;
    const struct {
        std::optional<SDL_FRect> clip;
        int x, y;
        uint32_t rgb;
    } expected[] = {
        {std::nullopt, 2, 2, kRed},
        {std::nullopt, 3, 3, kRed},
        {std::nullopt, 4, 2, kGreenOver},
        {std::nullopt, 6, 3, kBack},
        {std::nullopt, 8, 2, kBlue},
        {std::nullopt, 9, 3, kBlue},
        {std::nullopt, 1, 2, kBack},
        {std::nullopt, 2, 4, kGrey},
        {SDL_FRect{3, 0, 4, 16}, 2, 2, kBack},
        {SDL_FRect{3, 0, 4, 16}, 3, 2, kRed},
        {SDL_FRect{3, 0, 4, 16}, 4, 3, kGreenOver},
        {SDL_FRect{3, 0, 4, 16}, 7, 2, kBack},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(testing::Message() << "at " << e.x << "," << e.y << (e.clip ? " clipped" : ""));
        Target t;
        ASSERT_NE(t.renderer, nullptr) << SDL_GetError();
        DrawCase(t, {"doubled", {2, 2, 8, 4}, {255, 255, 255, 255}, e.clip}, true);
        EXPECT_EQ(t.At(e.x, e.y) & 0xFFFFFF, e.rgb);
    }
}

}  // namespace
