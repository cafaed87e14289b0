// SPDX-License-Identifier: MIT
#pragma once
#include "engine/ui/UiGraphic.h"

namespace engine {

// An arrow filling its rectangle's inner circle, pointing `angle` radians clockwise from straight up (the
// direction a caption's sound comes from). Takes no hits by default.
class UiArrow : public UiGraphic {
public:
    UiArrow() { raycastTarget = false; }

    float angle = 0.0f;  // radians clockwise from up

    static const FieldTable& Fields();

    // The way it points on the screen, a unit vector (x right, y up).
    Vec2 Direction() const;

    void Build(UiPrimitives& out) const override;
};

}  // namespace engine
