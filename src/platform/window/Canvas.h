#pragma once
// Shapes on an SDL renderer in window pixels: filled convex outlines, lines with a width, outlines and
// pictures, inside a clip rectangle that never leaves the letterbox. Shapes are gathered into one vertex
// batch and sent when the clip changes, a picture is drawn or the frame ends, so the order of the calls is
// the order on screen. The buffers are kept from frame to frame: a warm frame allocates nothing.
// Drawing off screen, pictures are blended into the target surface by the canvas itself: the software
// renderer's copy with a tint costs several times more per pixel, and more again when scaled.
#include <SDL.h>

#include <unordered_map>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/window/Letterbox.h"

namespace window {

// A colour in 0..1 to 8-bit, with alpha.
SDL_Color ToSdl(engine::Color c);

class Canvas {
  public:
    // `target`: the surface `renderer` draws on when it is the software renderer, else null.
    explicit Canvas(SDL_Renderer* renderer, SDL_Surface* target = nullptr);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Clears the window black, fills the letterbox with the background and clips to it.
    void Begin(const Letterbox& box);
    // Sends what is gathered.
    void Flush();
    const Letterbox& Box() const { return box_; }

    // Clips to `rect` (window pixels) inside the letterbox; null: the whole letterbox.
    void SetClip(const SDL_FRect* rect);

    // A convex outline, filled (a fan from the first point).
    void FillConvex(const engine::Vec2* points, int count, SDL_Color color);
    // The closed outline of `points`, one pixel wide.
    void Outline(const engine::Vec2* points, int count, SDL_Color color);
    // A segment `a`-`b` whose width and colour go from the first values to the second.
    void Line(engine::Vec2 a, engine::Vec2 b, float widthA, float widthB, SDL_Color colorA, SDL_Color colorB);
    // A blended picture of ARGB pixels (`pitch` pixels a row); destroy it with DestroyPicture.
    SDL_Texture* MakePicture(const Uint32* argb, int width, int height, int pitch);
    void DestroyPicture(SDL_Texture* texture);
    // A picture stretched over `dst`, tinted by `tint`.
    void Image(SDL_Texture* texture, const SDL_FRect& dst, SDL_Color tint);
    // Cached shapes to draw as pictures: a disc with a darker rim, and an area (a faint disc, a solid
    // rim). Circles drawn as triangles cost the software renderer several times more.
    SDL_Texture* Disc() const { return disc_; }
    SDL_Texture* Area() const { return area_; }

    static constexpr SDL_Color kBackground{24, 26, 34, 255};

  private:
    void Vertex(engine::Vec2 p, SDL_Color c);
    // Switches the batch to blending when either colour is translucent, and back.
    void Use(SDL_Color a, SDL_Color b);
    // Draws an axis-aligned quad as a rectangle; false for any other quad.
    bool FillIfRect(const engine::Vec2* corners, SDL_Color color);
    struct Pixels {
        int width = 0, height = 0;
        std::vector<Uint32> argb;
    };
    // Blends the picture into the target over `dst` (nearest pixel), inside the clip.
    void Blend(const Pixels& picture, const SDL_FRect& dst, SDL_Color tint);
    // Fills the rectangle on the target, blended unless the batch is plain.
    void Fill(const SDL_FRect& rect, SDL_Color color);
    SDL_Renderer* renderer_;
    SDL_Surface* target_;
    std::unordered_map<const SDL_Texture*, Pixels> pixels_;  // only when drawing on `target_`
    SDL_Texture* white_ = nullptr;
    SDL_Texture* disc_ = nullptr;
    SDL_Texture* area_ = nullptr;
    Letterbox box_;
    bool clipEmpty_ = false;
    SDL_Rect clip_{};
    bool blending_ = true;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace window
