// SPDX-License-Identifier: MIT
#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"

namespace game {

// Marks a body whose fall is worth recording; it has no fields and no behaviour of its own.
class RecordRigidbodyFall final : public engine::Component {
public:
    static const engine::FieldTable& Fields() {
        static const engine::FieldTable table = engine::FieldTable::Of<RecordRigidbodyFall>().Build();
        return table;
    }
};

}  // namespace game
