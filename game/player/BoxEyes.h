// SPDX-License-Identifier: MIT
#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"
#include "engine/ui/UiImage.h"

namespace game {

// The overlay over the view while the cat sits in a box: the dark inside of the box with the slit it looks
// out of. It is hidden when its scene is created and shown by the box the cat hides in.
//
// No scene keys.
class BoxEyes final : public engine::Component {
public:
    static inline BoxEyes* Instance = nullptr;  // the scene's overlay, set at creation

    engine::Ref<engine::UiImage> image;  // the overlay's picture: the UiImage on the same node

    // Shows the overlay (true) or hides it (false); also bound in content as a value operation.
    void Activate(bool isActivated);

    static const engine::FieldTable& Fields();

protected:
    void OnCreate() override;
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
};

}  // namespace game
