// SPDX-License-Identifier: MIT
#include "engine/physics/detail/BodyOrder.h"

#include <cstddef>

#include "engine/physics/RigidBody.h"
#include "engine/scene/Node.h"

namespace engine::detail {

namespace {
int Depth(const RigidBody& body) {
    int depth = 0;
    for (const Node* node = body.GetNode().Parent(); node; node = node->Parent()) ++depth;
    return depth;
}
}  // namespace

void SortParentsFirst(std::vector<RigidBody*>& bodies) {
    // An insertion sort: stable, in place, and one pass when nothing moved since the last step.
    for (std::size_t i = 1; i < bodies.size(); ++i) {
        RigidBody* body = bodies[i];
        const int depth = Depth(*body);
        std::size_t j = i;
        while (j > 0 && Depth(*bodies[j - 1]) > depth) {
            bodies[j] = bodies[j - 1];
            --j;
        }
        bodies[j] = body;
    }
}

}  // namespace engine::detail
