// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>

namespace scenarios {

// The 31-bit linear congruential generator the fixed levels are laid out with:
// state = (1103515245 * state + 12345) mod 2^31, each draw is state / 2^31 in [0, 1). The same seed gives the
// same boxes in any engine that follows the level's written draw order.
class Lcg {
public:
    explicit Lcg(std::uint32_t seed) : _state(seed) {}

    // The next value in [0, 1).
    double Next() {
        _state = (1103515245ull * _state + 12345ull) & kModulusMask;
        return static_cast<double>(_state) / static_cast<double>(kModulusMask + 1ull);
    }
    // lo + (hi - lo) * Next().
    float Range(double lo, double hi) { return static_cast<float>(lo + (hi - lo) * Next()); }

private:
    static constexpr std::uint64_t kModulusMask = (1ull << 31) - 1ull;
    std::uint64_t _state;  // the last state drawn
};

}  // namespace scenarios
