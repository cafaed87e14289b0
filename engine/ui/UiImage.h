// SPDX-License-Identifier: MIT
#pragma once
#include <map>
#include <string>
#include <string_view>

#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiIcons.h"

namespace engine {

// A picture on a canvas, drawn from shapes: a plain or rounded rectangle, a circle or a ring filling the
// rectangle, or one of the game's vector icons; an icon may also sit on top of any of the other shapes.
// Its material gives the shapes an effect driven by named parameters: "Lids" closes the image like a pair of
// eyelids from the top and bottom as "_Multiplier" goes from 0 (open: nothing drawn) to 1 (closed).
class UiImage : public UiGraphic {
public:
    enum class Shape { Rectangle, RoundedRectangle, Circle, Ring, Icon };

    Shape shape = Shape::Rectangle;  // what fills the rectangle
    UiIcon icon = UiIcon::None;      // the icon drawn (alone for shape Icon, on top of the shape otherwise)
    Color iconColor{1.0f};           // the icon's colour when it sits on another shape
    float iconScale = 0.6f;          // the icon's size, of the rectangle's smaller side; shape Icon fills it
    float cornerRadius = 24.0f;      // RoundedRectangle: corner radius, canvas units
    float ringThickness = 10.0f;     // Ring: thickness, canvas units
    Color shadow{0.0f};              // soft drop shadow under the shape; alpha 0 draws none
    std::string material;            // "" (plain) or "Lids"

    static const FieldTable& Fields();

    // Material parameters by name ("_Multiplier"); unknown names read as 0.
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;

    bool IsHitAt(Vec2 screenPoint, const Camera* camera) const override;
    void Build(UiPrimitives& out) const override;

private:
    std::map<std::string, float, std::less<>> _parameters;  // the material's parameters by name
};

}  // namespace engine
