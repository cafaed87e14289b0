// SPDX-License-Identifier: MIT
#include "game/services/AdMediation.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace game {
namespace {
// Keeps the one installed mediation service and implements the local one, whose start-up is
// completed by polling. Initialize stores the listener and a due time; the listener then runs from
// the first Poll at or after that time, so start-up never completes without polling.
std::shared_ptr<AdMediation>& Installed() {
    static std::shared_ptr<AdMediation> service = std::make_shared<LocalAdMediation>();
    return service;
}
}  // namespace

AdMediation& AdMediation::Current() { return *Installed(); }
void AdMediation::Install(std::shared_ptr<AdMediation> service) {
    // Null installs a fresh local service, so Current() has an object to return.
    Installed() = service ? std::move(service) : std::make_shared<LocalAdMediation>();
}

void LocalAdMediation::Initialize(std::function<void()> onInitialized) {
    _pendingListener = std::move(onInitialized);
    _readyAt = engine::Time::Now() + kStartUpSeconds;
}

void LocalAdMediation::Poll() {
    // A start-up asked for at game time 10.0 is due at 10.25; a poll at 10.2 returns here.
    if (!_pendingListener || engine::Time::Now() < _readyAt) return;
    _initialized = true;
    // The member is emptied before the call, so the listener runs once and may itself call
    // Initialize without losing the new listener.
    auto listener = std::move(_pendingListener);
    _pendingListener = nullptr;
    listener();
}

void LocalAdMediation::SubscribeImpressions(AdKind kind, std::function<void(const AdImpression&)> handler) {
    _subscriptions.push_back({kind, std::move(handler)});
}

int LocalAdMediation::Subscribers(AdKind kind) const {
    return static_cast<int>(std::count_if(_subscriptions.begin(), _subscriptions.end(),
                                          [kind](const Subscription& s) { return s.kind == kind; }));
}

void LocalAdMediation::SimulateImpression(AdKind kind, const AdImpression& impression) {
    // Handlers run in subscription order while the list is being walked, so a handler must not
    // subscribe.
    for (const Subscription& s : _subscriptions) {
        if (s.kind == kind) s.handler(impression);
    }
}

}  // namespace game
