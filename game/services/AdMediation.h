// SPDX-License-Identifier: MIT
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/services/Analytics.h"

namespace game {

// One impression notification: the ad network that served it, the ad unit and the revenue.
struct AdImpression {
    std::string network;  // the network's name as the mediation service's network list calls it
    std::string unitId;
    double revenue = 0.0;
};

// The ad-mediation service as the game uses it: a start-up that completes later, a banner view that the game
// keeps hidden, and impression notifications of banners, interstitials and rewarded ads.
class AdMediation {
public:
    virtual ~AdMediation() = default;
    // Starts the service; `onInitialized` runs once when it is ready, whatever the outcome.
    virtual void Initialize(std::function<void()> onInitialized) = 0;
    virtual void SetBannerActive(bool active) = 0;
    virtual bool IsBannerActive() const = 0;
    virtual void SubscribeImpressions(AdKind kind, std::function<void(const AdImpression&)> handler) = 0;
    // Lets a pending start-up complete (the game calls it once a frame).
    virtual void Poll() = 0;

    // The service the game talks to (the local stand-in unless a test or a port installs another).
    static AdMediation& Current();
    static void Install(std::shared_ptr<AdMediation> service);
};

// The stand-in: finishes its start-up a moment after it is asked, never shows an ad, and can be made to send
// impression notifications (tests, and a developer checking the revenue reports).
class LocalAdMediation final : public AdMediation {
public:
    static constexpr float kStartUpSeconds = 0.25f;  // how long the start-up takes, game seconds

    void Initialize(std::function<void()> onInitialized) override;
    void SetBannerActive(bool active) override { _bannerActive = active; }
    bool IsBannerActive() const override { return _bannerActive; }
    void SubscribeImpressions(AdKind kind, std::function<void(const AdImpression&)> handler) override;
    void Poll() override;

    bool IsInitialized() const { return _initialized; }
    int Subscribers(AdKind kind) const;
    // Sends an impression notification to the subscribers of `kind`.
    void SimulateImpression(AdKind kind, const AdImpression& impression);

private:
    struct Subscription {
        AdKind kind;
        std::function<void(const AdImpression&)> handler;
    };
    std::function<void()> _pendingListener;  // the start-up listener, until it is called
    double _readyAt = 0.0;                   // game time the start-up completes
    bool _initialized = false;
    bool _bannerActive = true;               // a real banner view starts shown; the game hides it
    std::vector<Subscription> _subscriptions;
};

}  // namespace game
