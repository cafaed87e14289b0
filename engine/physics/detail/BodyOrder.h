// SPDX-License-Identifier: MIT
#pragma once
#include <vector>

namespace engine {
class RigidBody;
}

namespace engine::detail {

// Puts bodies on shallower nodes before bodies on deeper ones, keeping the order of equals. A body written
// back after a step must come after every body above it (a ragdoll's thigh after its hips): the parent's
// write would otherwise carry the child's node away from its body. Nearly free when the list is in order
// already, and it allocates nothing.
void SortParentsFirst(std::vector<RigidBody*>& bodies);

}  // namespace engine::detail
