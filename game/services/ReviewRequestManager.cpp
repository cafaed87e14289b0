// SPDX-License-Identifier: MIT
#include "game/services/ReviewRequestManager.h"

#include "engine/core/Prefs.h"
#include "engine/scene/Node.h"
#include "game/services/LongLivedService.h"
#include "game/services/ReviewService.h"

namespace game {

// Runs a review request as a task with two steps, each of which waits for an operation and then
// checks its error. An error at either step sets requestFailed and ends the task with nothing
// stored; only a launch without error stores the key. Creation and destruction keep Instance
// pointing at the manager that holds the role.
const engine::FieldTable& ReviewRequestManager::Fields() {
    static const engine::FieldTable table = engine::FieldTable::Of<ReviewRequestManager>()
                                                .State("requestFailed", &ReviewRequestManager::requestFailed)
                                                .Operation("ShowReviewRequest", &ReviewRequestManager::ShowReviewRequest)
                                                .Build();
    return table;
}

void ReviewRequestManager::OnCreate() { ClaimLongLivedInstance(Instance, *this); }

void ReviewRequestManager::OnDestroy() {
    // A duplicate is destroyed too, and must not clear the pointer to the first manager.
    if (Instance == this) Instance = nullptr;
}

bool ReviewRequestManager::HasShownReviewRequest(const std::string& /*platform*/) const {
    // Only the key's presence counts, not its value.
    return engine::Prefs::HasKey("reviewRequested");
}

engine::Task ReviewRequestManager::ShowRatePopUp() {
    // The reference is used again after the first wait, so the installed service must stay in
    // place until the launch.
    ReviewService& service = ReviewService::Current();
    const auto request = service.RequestReviewFlow();
    // The lambda shares ownership of the operation, which keeps it alive across the frames of the
    // wait.
    const std::function<bool()> requested = [request] { return request->IsDone(); };
    co_await engine::WaitUntil(requested);
    if (request->Error() != ReviewError::None) {
        requestFailed = true;
        co_return;
    }

    const auto launch = service.LaunchReviewFlow();
    const std::function<bool()> launched = [launch] { return launch->IsDone(); };
    co_await engine::WaitUntil(launched);
    if (launch->Error() != ReviewError::None) {
        requestFailed = true;
        co_return;
    }
    engine::Prefs::SetInt("reviewRequested", 1);
    engine::Prefs::Flush();
}

void ReviewRequestManager::ShowReviewRequest() { StartTask(ShowRatePopUp()); }

}  // namespace game
