#include "platform/engine/Random.h"

#include <algorithm>
#include <bit>

namespace engine {

void Random::Seed(uint64_t seed) {
    // splitmix64 spreads any seed (0 included) over the whole state, which must not be all zero.
    for (uint64_t& word : state_) {
        seed += 0x9E3779B97F4A7C15ull;
        uint64_t z = seed;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        word = z ^ (z >> 31);
    }
}

uint64_t Random::Next() {
    uint64_t* s = state_.data();
    const uint64_t result = std::rotl(s[1] * 5, 7) * 9;
    const uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = std::rotl(s[3], 45);
    return result;
}

int Random::Range(int a, int b) {
    if (b <= a) return a;
    // Lemire's multiply-and-reject on 32 bits: unbiased, and the same draws everywhere.
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(b) - a);
    uint64_t product = (Next() >> 32) * span;
    auto low = static_cast<uint32_t>(product);
    if (low < span) {
        const uint32_t threshold = static_cast<uint32_t>(-span) % span;
        while (low < threshold) {
            product = (Next() >> 32) * span;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<int>(a + static_cast<int64_t>(product >> 32));
}

float Random::UnitFromRaw(uint64_t raw) {
    return static_cast<float>(raw >> 40) / 16777215.0f;  // both exact in float; one rounding
}

float Random::Value() {
    return UnitFromRaw(Next());
}

float Random::Range(float a, float b) {
    // Separate statements so no compiler fuses the multiply and add (a fused result differs in the
    // last bit); the clamp keeps the final rounding to float inside the ends.
    const double span = static_cast<double>(b) - a;
    const double offset = span * Value();
    const auto r = static_cast<float>(a + offset);
    return std::clamp(r, std::min(a, b), std::max(a, b));
}

Vec2 Random::InsideUnitCircle() {
    // Rejection from the square needs no sin / cos / sqrt, whose last bits differ between C
    // libraries. Products of floats are exact in double, so fusing cannot change the test either.
    for (;;) {
        const float x = Value() * 2.0f - 1.0f;
        const float y = Value() * 2.0f - 1.0f;
        if (static_cast<double>(x) * x + static_cast<double>(y) * y <= 1.0) return {x, y};
    }
}

Random& Random::Gameplay() {
    static Random stream(0x67616D65706C6179ull);
    return stream;
}

Random& Random::Cosmetic() {
    static Random stream(0x636F736D65746963ull);
    return stream;
}

}  // namespace engine
