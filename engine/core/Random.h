// SPDX-License-Identifier: MIT
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace engine {

// The game's uniform random source: one sequence for the whole game, seeded at start (--seed), so that a run
// with the same seed and the same input makes the same choices. The generator is our own (xoshiro128**),
// so the sequence is the same on every platform and standard library.
class Random {
public:
    static void Seed(std::uint64_t seed);
    // Where the sequence stands, for the state hash that compares runs.
    static std::array<std::uint32_t, 4> State() { return {_state[0], _state[1], _state[2], _state[3]}; }
    // A float in [0, 1).
    static float Value();
    // A float in [min, max]; min when max < min.
    static float Range(float min, float max);
    // An integer in [min, maxExclusive); min when the range is empty.
    static int Range(int min, int maxExclusive);
    // A uniform index into a list of `count` items; empty when there are none.
    static std::optional<std::size_t> Index(std::size_t count);
    template <class T>
    static T* Pick(std::span<T> items) {
        const auto index = Index(items.size());
        return index ? &items[*index] : nullptr;
    }

private:
    static std::uint32_t Next();
    static inline std::uint32_t _state[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x13198A2Eu};
};

}  // namespace engine
