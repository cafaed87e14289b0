// SPDX-License-Identifier: MIT
#include "engine/core/Random.h"

namespace engine {
namespace {
// Expands a 64-bit seed into four 32-bit words of state and draws numbers from them. Seed calls
// SplitMix twice, and each call moves x on, so the two results differ. Value, Range and Index
// shape the 32 bits that one call of Next returns. An empty range or a zero count returns without
// drawing, which leaves the sequence where it was.
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

void Random::Seed(std::uint64_t seed) {
    const std::uint64_t a = SplitMix(seed);
    const std::uint64_t b = SplitMix(seed);
    _state[0] = static_cast<std::uint32_t>(a);
    _state[1] = static_cast<std::uint32_t>(a >> 32);
    _state[2] = static_cast<std::uint32_t>(b);
    _state[3] = static_cast<std::uint32_t>(b >> 32);
    // An all-zero state would stay zero forever under the shifts and xors in Next.
    if ((_state[0] | _state[1] | _state[2] | _state[3]) == 0) _state[0] = 1;
}

std::uint32_t Random::Next() {
    const std::uint32_t result = Rotl(_state[1] * 5, 7) * 9;
    const std::uint32_t t = _state[1] << 9;
    _state[2] ^= _state[0];
    _state[3] ^= _state[1];
    _state[1] ^= _state[2];
    _state[0] ^= _state[3];
    _state[2] ^= t;
    _state[3] = Rotl(_state[3], 11);
    return result;
}

// Keeps the top 24 bits, which a float holds exactly; the largest result is 16777215/16777216,
// still below 1.
float Random::Value() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }

float Random::Range(float min, float max) {
    if (max < min) return min;
    return min + (max - min) * Value();
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Widened first, since the span from a very low min to a high max can overflow an int.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Multiply-shift keeps the pick uniform enough for any game-sized range.
    const std::uint64_t pick = (static_cast<std::uint64_t>(Next()) * span) >> 32;
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(pick));
}

std::optional<std::size_t> Random::Index(std::size_t count) {
    if (count == 0) return std::nullopt;
    // Scales the draw to the count: a draw of 0x80000000 with 10 items gives index 5.
    return static_cast<std::size_t>((static_cast<std::uint64_t>(Next()) * count) >> 32);
}

}  // namespace engine
