// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Scene;

// The state of a running scene folded into numbers, to tell bit for bit whether two runs are the same: every
// node's active flag and local transform, and every component's enabled flag and the fields of its field
// table (configuration and run-time state: rigid bodies' velocities, agents' paths, animators' states and the
// game's own fields), plus the game clock and the random sequence. Floats are hashed by their bits, so a
// change in the last bit shows.
namespace state_hash {

// One hashed piece of the state: a node's transform ("transform") or one field of one of its components
// ("Granny.grannyMood"). `node` is the node's path; a node whose path its elder twin already has gets "#2",
// "#3" after it, and a second component of one type on a node "#2" after the type, so every piece has a name
// of its own.
struct Item {
    std::string node;
    std::string field;
    std::uint64_t hash = 0;
};

// The hash of the whole state now.
std::uint64_t Of(const Scene& scene);
// Every piece with its own hash, in listing order (nodes in creation order, then the clock and the random
// sequence as the node "(engine)").
std::vector<Item> Items(const Scene& scene);
// The text of a hash as the game prints it: 16 hexadecimal digits.
std::string Hex(std::uint64_t hash);

}  // namespace state_hash
}  // namespace engine
