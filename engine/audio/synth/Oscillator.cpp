// SPDX-License-Identifier: MIT
#include "engine/audio/synth/Oscillator.h"

#include <array>
#include <cmath>

namespace engine::synth {
namespace {
// Looks up sines in a one-cycle table, built on first use, with straight lines between entries:
// phase 1.25 wraps to 0.25, entry 1024, the peak. The extra last entry keeps i + 1 in range.
constexpr int kTableSize = 4096;

const std::array<float, kTableSize + 1>& SineTable() {
    static const auto table = [] {
        std::array<float, kTableSize + 1> t{};
        for (int i = 0; i <= kTableSize; ++i) {
            t[i] = static_cast<float>(std::sin(2.0 * 3.14159265358979323846 * i / kTableSize));
        }
        return t;
    }();
    return table;
}
}  // namespace

float SineCycles(float phase) {
    static const auto& table = SineTable();
    phase -= std::floor(phase);
    const float x = phase * static_cast<float>(kTableSize);
    int i = static_cast<int>(x);
    // A tiny negative phase can round to exactly 1 when wrapped.
    if (i >= kTableSize) i = kTableSize - 1;
    const float f = x - static_cast<float>(i);
    return table[i] + (table[i + 1] - table[i]) * f;
}

}  // namespace engine::synth
