// SPDX-License-Identifier: MIT
#pragma once
#include <string>

#include "engine/flow/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"

namespace game {

// Asks the player once for a store review, through the in-app review service, and records in the stored
// settings ("reviewRequested") that it was done, so it is never asked again on this device. A long-lived
// service: the first one keeps the role, a later duplicate destroys its own node. No scene keys.
class ReviewRequestManager final : public engine::Component {
public:
    static inline ReviewRequestManager* Instance = nullptr;

    bool requestFailed = false;  // run-time: a request of this run ended with an error at either step

    // True once "reviewRequested" is stored. `platform` ("android", "iphone") does not change the answer.
    bool HasShownReviewRequest(const std::string& platform) const;
    // The review request, as a frame-spanning task: ask for a flow, launch it, store the key if it launched.
    engine::Task ShowRatePopUp();
    // Whether a request of this run has failed. The get-out-of-box button lets the cat out after one has, so
    // that a review service that keeps failing never keeps the cat in its box.
    bool HasRequestFailed() const { return requestFailed; }
    // Starts ShowRatePopUp on this manager (for a button).
    void ShowReviewRequest();

    static const engine::FieldTable& Fields();

protected:
    void OnCreate() override;
    void OnDestroy() override;
};

}  // namespace game
