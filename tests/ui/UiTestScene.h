// SPDX-License-Identifier: MIT
#pragma once
#include <string>

#include "engine/core/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"

namespace ui_test {

// A canvas node at the root of the scene, authored for 1920x1080.
inline engine::Canvas& MakeCanvas(engine::Scene& scene, const std::string& name = "Canvas", float match = 0.5f) {
    engine::Node& node = scene.CreateNode(name);
    auto& canvas = node.AddComponent<engine::Canvas>();
    canvas.referenceResolution = {1920.0f, 1080.0f};
    canvas.matchWidthOrHeight = match;
    return canvas;
}

// A rectangle under `parent`, pinned at `anchor` with its pivot there too.
inline engine::UiRect& MakeRect(engine::Scene& scene, engine::Node& parent, const std::string& name,
                                engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
    engine::Node& node = scene.CreateNode(name, &parent);
    auto& rect = node.AddComponent<engine::UiRect>();
    rect.anchorMin = rect.anchorMax = rect.pivot = anchor;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
}

// A rectangle with a hit-testable image.
inline engine::UiImage& MakeImage(engine::Scene& scene, engine::Node& parent, const std::string& name,
                                  engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size,
                                  engine::UiImage::Shape shape = engine::UiImage::Shape::Rectangle) {
    engine::UiRect& rect = MakeRect(scene, parent, name, anchor, position, size);
    auto& image = rect.GetNode().AddComponent<engine::UiImage>();
    image.shape = shape;
    return image;
}

inline void SetScreen(engine::Vec2 size) { engine::Input::Current().SetScreenSize(size); }

}  // namespace ui_test
