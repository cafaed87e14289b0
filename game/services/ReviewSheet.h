// SPDX-License-Identifier: MIT
#pragma once
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"

namespace game {

// The in-game review sheet that stands in for a store's review flow: "Enjoying the game?" with the buttons
// "Rate it" and "Not now". While it is on the node of the long-lived review manager, every review flow the
// local review service launches shows this sheet, and the flow completes when the player closes it, by
// either button, as a store's flow does. Flows launched while the sheet is up share it.
//
// The sheet is drawn on a canvas of its own above the play screen and takes every press while it is up.
// No scene keys.
class ReviewSheet final : public engine::Component {
public:
    static constexpr int kSortOrder = 900;  // above the play screen, below a scene fade

    bool shown = false;  // the sheet is on screen

    // Shows the sheet (if it is not up) and completes `close` when the player closes it.
    void Present(std::function<void()> close);
    // The two buttons; either closes the sheet and completes every flow waiting on it.
    void RateIt();
    void NotNow();

    static const engine::FieldTable& Fields();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void Build();
    void Close();

    engine::Ref<engine::Node> _sheet;             // the sheet's canvas while shown
    std::vector<std::function<void()>> _waiting;  // flows to complete when the sheet closes
    bool _hooked = false;                         // this sheet serves the review service
};

}  // namespace game
