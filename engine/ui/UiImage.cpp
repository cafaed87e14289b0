// SPDX-License-Identifier: MIT
#include "engine/ui/UiImage.h"

#include <algorithm>

#include "engine/scene/FieldTable.h"
#include "engine/ui/UiPrimitives.h"
#include "engine/ui/UiRect.h"

namespace engine {

// Describes an image's fields to the scene system, keeps its material parameters, tests hits and
// turns its state into primitives. Build works in screen pixels: it converts the local rectangle
// through the screen space, then appends shadow, shape and icon in that order, back to front.
// IsHitAt works the other way, bringing the screen point into local units. Both need a rectangle
// and otherwise report no hit or draw nothing. The parameters written by SetFloat reach the
// drawing through GetFloat.
const FieldTable& UiImage::Fields() {
    static const FieldTable table =
        FieldTable::Of<UiImage>()
            .Inherit(UiGraphic::Fields())
            .Enum("shape", &UiImage::shape, {"Rectangle", "RoundedRectangle", "Circle", "Ring", "Icon"})
            .Enum("icon", &UiImage::icon, UiIconNames())
            .Config("iconColor", &UiImage::iconColor)
            .Config("iconScale", &UiImage::iconScale)
            .Unit("of the smaller side")
            .AtLeast(0.0)
            .Config("cornerRadius", &UiImage::cornerRadius)
            .Unit("canvas units")
            .AtLeast(0.0)
            .Config("ringThickness", &UiImage::ringThickness)
            .Unit("canvas units")
            .AtLeast(0.0)
            .Config("shadow", &UiImage::shadow)
            .Config("material", &UiImage::material)
            .Build();
    return table;
}

void UiImage::SetFloat(std::string_view name, float value) {
    // The map's std::less<> lets it search by string_view, so a std::string is made only when a
    // new name is inserted.
    const auto it = _parameters.find(name);
    if (it != _parameters.end()) {
        it->second = value;
    } else {
        _parameters.emplace(std::string(name), value);
    }
}

float UiImage::GetFloat(std::string_view name) const {
    // Uses find because operator[] would insert the missing name and cannot be called on a const
    // map.
    const auto it = _parameters.find(name);
    return it == _parameters.end() ? 0.0f : it->second;
}

bool UiImage::IsHitAt(Vec2 screenPoint, const Camera* camera) const {
    const UiRect* rect = GetRect();
    if (!rect) return false;
    Vec2 local{0.0f};
    if (!rect->ScreenPointToLocalPoint(screenPoint, camera, local)) return false;
    const Rect box = rect->LocalRect();
    if (shape == Shape::Rectangle || shape == Shape::RoundedRectangle) return box.Contains(local);
    // Round shapes take hits inside their ellipse (an icon inside its circle).
    Vec2 half = box.size * 0.5f;
    if (shape == Shape::Icon) half = Vec2{std::min(half.x, half.y)};
    // An empty rectangle takes no hits, and this also keeps the division below from dividing by
    // zero.
    if (half.x <= 0.0f || half.y <= 0.0f) return false;
    // Scales the ellipse to a unit circle. With half (100, 50), an offset of (60, 30) gives 0.36 +
    // 0.36 = 0.72, a hit; (80, 40) gives 1.28, a miss.
    const Vec2 n = (local - box.Center()) / half;
    return glm::dot(n, n) <= 1.0f;
}

void UiImage::Build(UiPrimitives& out) const {
    const UiRect* rect = GetRect();
    if (!rect) return;
    const UiSpace space = rect->ScreenSpace();
    const Rect local = rect->LocalRect();
    const Vec2 center = space.ToScreen(local.Center());
    const Vec2 half = glm::abs(local.size * space.scale) * 0.5f * pressScale;
    // Pixels per canvas unit for radii and thicknesses, taken from the smaller axis; abs allows
    // for a mirrored scale.
    const float unit = std::min(std::abs(space.scale.x), std::abs(space.scale.y)) * pressScale;
    const Color drawColor = DrawColor();
    // -1 means the material is not "Lids". With "Lids", a "_Multiplier" that was never set reads
    // as 0, so the image draws nothing.
    const float lids = material == "Lids" ? std::clamp(GetFloat("_Multiplier"), 0.0f, 1.0f) : -1.0f;
    if (lids == 0.0f) return;

    if (shadow.a > 0.0f && shape != Shape::Icon) {
        // A soft shadow a little below the shape, blurred over a tenth of its size.
        const float blur = std::max(4.0f, std::min(half.x, half.y) * 0.18f);
        const float radius = shape == Shape::Circle || shape == Shape::Ring ? std::min(half.x, half.y)
                             : shape == Shape::RoundedRectangle             ? cornerRadius * unit
                                                                            : 0.0f;
        // Multiplying by the tint's alpha fades the shadow together with the image.
        out.Box(center + Vec2{0.0f, -blur * 0.45f}, half, radius, shadow * Color{1.0f, 1.0f, 1.0f, tint.a},
                0.0f, 0.0f, blur);
    }
    // Taken after the shadow is appended, so that the lids below go to the shape and not to its
    // shadow.
    const std::size_t first = out.Items().size();
    switch (shape) {
        case Shape::Rectangle:
            out.Box(center, half, 0.0f, drawColor);
            break;
        case Shape::RoundedRectangle:
            out.Box(center, half, cornerRadius * unit, drawColor);
            break;
        case Shape::Circle:
            out.Box(center, half, std::min(half.x, half.y), drawColor);
            break;
        case Shape::Ring:
            out.Box(center, half, std::min(half.x, half.y), drawColor, ringThickness * unit);
            break;
        case Shape::Icon:
            AppendIcon(out, icon, center, std::min(half.x, half.y), drawColor);
            break;
    }
    if (shape != Shape::Icon && icon != UiIcon::None) {
        AppendIcon(out, icon, center, std::min(half.x, half.y) * iconScale, iconColor * tint);
    }
    // The lids close over the image's own shape, which fills its rectangle (an icon on top stays open).
    if (lids > 0.0f && shape != Shape::Icon && out.Items().size() > first) out.Items()[first].lids = lids;
}

}  // namespace engine
