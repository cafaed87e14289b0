// SPDX-License-Identifier: MIT
#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Camera;
class FieldTable;
class UiPrimitives;
class UiRect;

// Base of everything drawn on a canvas: a colour, whether it takes hits, and its shapes. It needs a UiRect
// on its node (without one it is neither drawn nor hit). Enabled (and on an active node) means drawn and
// hit-testable; raycastTarget off keeps it drawn but lets hits through to what lies under it.
class UiGraphic : public Component {
public:
    Color color{1.0f};          // the graphic's colour, multiplied into its shapes
    bool raycastTarget = true;  // takes part in the graphic ray cast

    Color tint{1.0f};         // run-time: a control's pressed look multiplies this in (white: none)
    float pressScale = 1.0f;  // run-time: a control's pressed look shrinks the graphic about its centre

    static const FieldTable& Fields();

    UiRect* GetRect() const;
    // Drawn now: live and on a rectangle.
    bool IsDrawn() const;
    // Takes hits now: drawn and a raycast target.
    bool IsHitTestable() const { return raycastTarget && IsDrawn(); }
    // Whether a screen point is on this graphic (its rectangle; round shapes test their circle).
    virtual bool IsHitAt(Vec2 screenPoint, const Camera* camera) const;
    // Appends this graphic's shapes in screen pixels.
    virtual void Build(UiPrimitives& out) const = 0;

protected:
    Color DrawColor() const { return color * tint; }
};

}  // namespace engine
