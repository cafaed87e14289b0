// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace game {

enum class ReviewError { None = 0, ServiceUnavailable, PlayStoreNotFound, Internal };

// An operation of the review service that completes later (a frame or more after it was asked).
class ReviewOperation {
public:
    ReviewOperation(std::int64_t doneFrame, ReviewError error) : _doneFrame(doneFrame), _error(error) {}
    bool IsDone() const;
    ReviewError Error() const { return _error; }
    // The launch of a review flow completes when the player closes the review sheet.
    void CompleteNow() { _doneFrame = 0; }
    void KeepOpen() { _doneFrame = INT64_MAX; }

private:
    std::int64_t _doneFrame;  // the frame from which it counts as done
    ReviewError _error;       // what it completed with
};

// The in-app review service as the game uses it: ask for a review flow, then launch it.
class ReviewService {
public:
    virtual ~ReviewService() = default;
    virtual std::shared_ptr<ReviewOperation> RequestReviewFlow() = 0;
    // Launches the flow that a successful request prepared.
    virtual std::shared_ptr<ReviewOperation> LaunchReviewFlow() = 0;

    static ReviewService& Current();
    static void Install(std::shared_ptr<ReviewService> service);
};

// The stand-in: the request completes a frame later; the launch opens the in-game sheet ("Enjoying the
// game? Rate it") and completes when the player closes it, either way, as a store's flow does. With no sheet
// on screen (headless runs) the launch completes a frame later. Tests can make either step fail.
class LocalReviewService final : public ReviewService {
public:
    std::shared_ptr<ReviewOperation> RequestReviewFlow() override;
    std::shared_ptr<ReviewOperation> LaunchReviewFlow() override;

    ReviewError failRequestWith = ReviewError::None;  // a request completes with this error
    ReviewError failLaunchWith = ReviewError::None;   // a launch completes with this error
    int requests = 0;                                 // how many flows were asked for
    int launches = 0;                                 // how many were launched

    // The sheet that shows a launched flow: it gets a function to call when the player closes it.
    // None: no sheet, the launch completes by itself.
    std::function<void(std::function<void()> close)> presentSheet;
};

}  // namespace game
