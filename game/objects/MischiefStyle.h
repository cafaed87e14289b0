// SPDX-License-Identifier: MIT
#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

// The mischief list's look, the play screen's own: cream cards with soft brown shadows, brown Quicksand
// letters, orange for what is done, sand for what waits.
namespace game::style {

inline constexpr engine::Color kCream{1.0f, 0.973f, 0.933f, 1.0f};    // #FFF8EE
inline constexpr engine::Color kBrown{0.42f, 0.29f, 0.227f, 1.0f};    // #6B4A3A
inline constexpr engine::Color kBrownSoft{0.62f, 0.5f, 0.43f, 1.0f};  // a done line's letters
inline constexpr engine::Color kOrange{1.0f, 0.541f, 0.239f, 1.0f};   // #FF8A3D
inline constexpr engine::Color kSand{0.945f, 0.851f, 0.741f, 1.0f};   // #F1D9BD
inline constexpr engine::Color kSandDark{0.85f, 0.72f, 0.58f, 1.0f};  // an open check's ring
inline constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr engine::Color kShadow{0.353f, 0.227f, 0.133f, 0.35f};  // #5A3A22, soft

inline constexpr engine::Vec2 kRowSize{630.0f, 60.0f};  // one line of the list, canvas units

// A rectangle named `name` under `parent`, pinned at `anchor` of it (its pivot at its centre), with an image.
inline engine::UiImage& Image(engine::Scene& scene, engine::Node& parent, const std::string& name,
                              engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
    engine::Node& node = scene.CreateNode(name, &parent);
    node.SetLayer(parent.Layer());
    auto& rect = node.AddComponent<engine::UiRect>();
    rect.anchorMin = rect.anchorMax = anchor;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    auto& image = node.AddComponent<engine::UiImage>();
    image.raycastTarget = false;
    return image;
}

// A label filling `parent` (set its rectangle to place it otherwise).
inline engine::UiText& Text(engine::Scene& scene, engine::Node& parent, const std::string& name,
                            const std::string& text, float fontSize, engine::Color color) {
    engine::Node& node = scene.CreateNode(name, &parent);
    node.SetLayer(parent.Layer());
    auto& rect = node.AddComponent<engine::UiRect>();
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.sizeDelta = {0.0f, 0.0f};
    auto& label = node.AddComponent<engine::UiText>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = color;
    return label;
}

}  // namespace game::style
