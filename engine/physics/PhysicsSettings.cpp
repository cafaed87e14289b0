// SPDX-License-Identifier: MIT
#include "engine/physics/PhysicsSettings.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Scene.h"

namespace engine {

// Exposes the kill floor as a scene field and passes it to the physics world. Reading the field
// asks the world for the height in force; writing sets the component's own member, which OnCreate
// hands over if present.
const FieldTable& PhysicsSettings::Fields() {
    static const FieldTable table =
        FieldTable::Of<PhysicsSettings>()
            .Property<float>(
                "killFloor",
                [](const PhysicsSettings& s) { return Physics::World(s.GetScene()).KillFloor(); },
                [](PhysicsSettings& s, const float& height) { s.killFloor = height; })
            .Unit("units")
            .Build();
    return table;
}

void PhysicsSettings::OnCreate() {
    if (killFloor) Physics::World(GetScene()).SetKillFloor(*killFloor);
}

}  // namespace engine
