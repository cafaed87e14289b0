// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"

namespace engine {
class Node;
class UiRect;
}  // namespace engine

namespace game {

// Where the on-screen controls stand: the places and sizes the play screen was made with, moved and resized
// by the player's own layout for the screen's shape, then mirrored left to right for a left-handed player.
//
// The player's layout is stored per shape of screen (its aspect rounded to the nearest of 4:3, 3:2, 16:10,
// 16:9, 18:9, 19.5:9, 20:9 and 21:9), as whole numbers, for each control: "layout_<shape>_<control>_x" and
// "_y", its move in canvas units as a right-handed player sees it, and "_scale", its size in percent
// (60..160; absent: 100). <control> is its path under the canvas with "/" as ".". Left-handed ("left_handed"
// 1), the mirrored controls (the stick, jump and sprint) stand reflected about the middle, each as far from
// its new edge as from its old one. The layout follows the store and the screen from the first frame on.
class ControlsLayout final : public engine::Component {
public:
    // Paths under this node of what the player may move and resize; a path with no node (the list's button
    // in a house without it) is left out.
    std::vector<std::string> controls;
    std::vector<std::string> mirrored;  // what stands reflected for a left-handed player, a control or not

    bool isMirrored = false;  // the mirrored controls stand reflected now
    std::string shape;        // the screen's shape whose layout stands now ("16:9")

    static constexpr int kMinScale = 60;   // percent
    static constexpr int kMaxScale = 160;  // percent

    // One control's part of the player's layout, right-handed.
    struct Edit {
        engine::Vec2 offset{0.0f};  // canvas units
        int scale = 100;            // percent
        bool operator==(const Edit&) const = default;
    };

    static const engine::FieldTable& Fields();

    // The shape's name for a screen of `size` pixels (either way up).
    static std::string ShapeOf(engine::Vec2 size);
    // The stored setting of one control's edit for a shape.
    static std::string Key(std::string_view shape, std::string_view control, std::string_view part);
    static Edit StoredEdit(std::string_view shape, std::string_view control);
    static void StoreEdit(std::string_view shape, std::string_view control, const Edit& edit);

    // The controls' paths, those found in this scene, in the order given.
    std::vector<std::string> Present() const;
    engine::UiRect* RectOf(std::string_view control) const;
    bool IsMirroredControl(std::string_view control) const;
    // Places every control as `edits` (by control, right-handed) and the hand say, without storing anything.
    void Place(const std::vector<Edit>& edits, bool leftHanded);
    // The stored edits of the screen's shape, one for each of Present().
    std::vector<Edit> StoredEdits() const;
    // Places the controls as stored, when the store, the screen or the hand changed since the last time.
    void Apply();

protected:
    void OnEnable() override;
    void OnUpdate() override;

private:
    // A control's place and size as the play screen was made.
    struct Base {
        std::string path;
        engine::Ref<engine::Node> node;
        engine::Vec2 anchorMin{0.0f}, anchorMax{0.0f}, pivot{0.5f}, anchoredPosition{0.0f};
        engine::Vec3 scale{1.0f};
    };
    void TakeBases();
    const Base* BaseOf(std::string_view path) const;
    void PlaceOne(const Base& base, const Edit& edit, bool reflect);

    std::vector<Base> _bases;    // every control and mirrored node found
    bool _taken = false;         // the bases were read
    std::vector<Edit> _applied;  // what stands now, by Present()
    bool _appliedLeft = false;
};

}  // namespace game
