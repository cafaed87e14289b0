// SPDX-License-Identifier: MIT
#include "engine/ui/UiOverlay.h"

#include "engine/render/Renderer.h"

namespace engine {

// Ties a UI drawer to the Renderer's overlay list for as long as the object lives.
UiOverlay::UiOverlay(std::function<const Scene&()> scene) : _scene(std::move(scene)) {}

std::unique_ptr<UiOverlay> UiOverlay::Create(std::function<const Scene&()> scene, std::string& error) {
    std::unique_ptr<UiOverlay> overlay(new UiOverlay(std::move(scene)));
    if (!overlay->_drawer.Init(error)) return nullptr;
    // The callback keeps this raw pointer, which stays valid because returning the unique_ptr does
    // not move the object.
    UiOverlay* self = overlay.get();
    overlay->_overlayId = Renderer::AddOverlay([self](Vec2 viewport) { self->_drawer.Draw(self->_scene(), viewport); });
    return overlay;
}

UiOverlay::~UiOverlay() {
    // The id is still 0 when Init failed.
    if (_overlayId) Renderer::RemoveOverlay(_overlayId);
}

}  // namespace engine
