#pragma once
// Seedable random numbers with the game's draw rules. Every draw is computed here from the raw
// 64-bit output of xoshiro256** (seeded through splitmix64), never through the standard library's
// distributions, so a seed gives the same sequence on every platform and compiler.
//
// Two process-wide streams keep battles replayable: gameplay draws from Gameplay(); anything that
// only changes how things look (damage-number jitter, lightning, effects in power-saving mode) draws
// from Cosmetic(), so showing more or fewer effects never shifts the gameplay sequence.
// Not thread-safe: draw from the main thread.
#include <array>
#include <cstdint>

#include "platform/engine/Math.h"

namespace engine {

class Random {
  public:
    explicit Random(uint64_t seed = 0) { Seed(seed); }

    void Seed(uint64_t seed);

    // a <= r < b; a when b <= a.
    int Range(int a, int b);
    // Between a and b, both ends included (either order).
    float Range(float a, float b);
    // 0 to 1, both ends included, in steps of 1 / (2^24 - 1).
    float Value();
    // A point uniformly distributed in the disc of radius 1 (edge included).
    Vec2 InsideUnitCircle();

    // The raw generator output.
    uint64_t Next();

    // How Value() maps a raw output to [0, 1]: the top 24 bits over 2^24 - 1.
    static float UnitFromRaw(uint64_t raw);

    static Random& Gameplay();
    static Random& Cosmetic();

  private:
    std::array<uint64_t, 4> state_{};
};

}  // namespace engine
