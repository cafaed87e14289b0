// SPDX-License-Identifier: MIT
#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"
#include "engine/ui/UiImage.h"

namespace game {

// Closes the cat's eyes: once `sleep` is set, the eyelids of the overlay image on its node (material "Lids",
// parameter "_Multiplier" from 0 open to 1 closed) close over 1/3 s and stay closed; nothing opens them again
// in the same scene. While `sleep` is not set they open at the same rate.
//
// No scene keys.
class SleepEyes final : public engine::Component {
public:
    static inline SleepEyes* Instance = nullptr;  // the scene's overlay, set at creation
    static constexpr float kRate = 3.0f;          // closure per second

    bool sleep = false;       // the eyes are closing
    float multiplier = 0.0f;  // eye closure, 0 (open) to 1 (closed)

    // Starts closing the eyes (bound in content).
    void Sleep() { sleep = true; }

    static const engine::FieldTable& Fields();

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::UiImage> _image;  // the overlay image on this node, taken at creation
};

}  // namespace game
