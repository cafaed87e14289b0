// SPDX-License-Identifier: MIT
#include "game/services/ReviewService.h"

#include "engine/core/Time.h"

namespace game {
namespace {
// Keeps the installed review service and implements the local one, whose operations finish by
// frame number. An operation is done once the frame count reaches its stored frame, so moving that
// frame is enough to complete it or hold it open.
std::shared_ptr<ReviewService>& Installed() {
    static std::shared_ptr<ReviewService> service = std::make_shared<LocalReviewService>();
    return service;
}
}  // namespace

bool ReviewOperation::IsDone() const { return engine::Time::FrameCount() >= _doneFrame; }

ReviewService& ReviewService::Current() { return *Installed(); }
void ReviewService::Install(std::shared_ptr<ReviewService> service) {
    Installed() = service ? std::move(service) : std::make_shared<LocalReviewService>();
}

std::shared_ptr<ReviewOperation> LocalReviewService::RequestReviewFlow() {
    ++requests;
    // Asked for in frame 120, it is done from frame 121.
    return std::make_shared<ReviewOperation>(engine::Time::FrameCount() + 1, failRequestWith);
}

std::shared_ptr<ReviewOperation> LocalReviewService::LaunchReviewFlow() {
    ++launches;
    auto operation = std::make_shared<ReviewOperation>(engine::Time::FrameCount() + 1, failLaunchWith);
    if (presentSheet && failLaunchWith == ReviewError::None) {
        // Must come before presentSheet: a presenter may call close at once, and KeepOpen
        // afterwards would undo that completion and leave the launch open.
        operation->KeepOpen();
        // The weak pointer makes a late close harmless once the operation is gone.
        presentSheet([weak = std::weak_ptr<ReviewOperation>(operation)] {
            if (auto op = weak.lock()) op->CompleteNow();
        });
    }
    return operation;
}

}  // namespace game
