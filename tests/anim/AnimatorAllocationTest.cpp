// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Ragdoll.h"
#include "engine/scene/ComponentRegistry.h"
#include "tests/anim/HumanoidRig.h"
#include "tests/support/SceneFixture.h"

// Counts every allocation of this test program, so that a test can say "this frame allocated nothing".
namespace {
std::atomic<long> allocations{0};
}  // namespace

// AddressSanitizer brings its own operator new and checks that every free matches it; a replacement of ours
// would trip it, so the count is taken in the ordinary builds only.
#if defined(__SANITIZE_ADDRESS__)
#define GP_COUNT_ALLOCATIONS 0
#else
#define GP_COUNT_ALLOCATIONS 1
#endif

#if GP_COUNT_ALLOCATIONS
// GCC sees the malloc inside operator new and the free inside operator delete and, once it inlines both at
// -O2, calls them mismatched; they are the matched pair of this replacement.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t /*size*/) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop
#endif

namespace {
class Looker final : public engine::Component {
public:
    int events = 0;
    void Count() { ++events; }
    static const engine::FieldTable& Fields() {
        static const engine::FieldTable table = engine::FieldTable::Of<Looker>()
                                                    .Operation("PlayFootstepSound", &Looker::Count)
                                                    .Operation("PanStrike", &Looker::Count)
                                                    .Build();
        return table;
    }

private:
    void OnAnimatorIk(int /*layer*/) override {
        auto* animator = GetComponent<engine::Animator>();
        animator->SetLookAtWeight(1.0f, 0.5f);
        animator->SetLookAtPosition({2.0f, 1.5f, 3.0f});
        animator->MatchTarget({0.5f, 0.0f, 1.0f}, engine::kIdentity, engine::HumanBone::LeftFoot,
                              {engine::Vec3{1.0f, 0.0f, 1.0f}, 0.0f}, 0.2f, 0.5f);
    }
};
}  // namespace

TEST(AnimatorAllocation, AnAnimationFrameAllocatesNothing) {
    if (!GP_COUNT_ALLOCATIONS) GTEST_SKIP() << "allocations are counted in builds without AddressSanitizer";
    engine::ComponentRegistry::Add<Looker>("AllocationLooker");
    testing_support::SceneFixture scene([](engine::Scene& s) {
        for (int i = 0; i < 3; ++i) {
            engine::Node& root =
                testing_support::BuildHumanoid(s, "C" + std::to_string(i), {1.0f * i, 0.0f, 0.0f});
            root.AddComponent<Looker>();
            root.GetComponent<engine::Animator>()->applyRootMotion = true;
            // Riding on the pose, a ragdoll's kinematic bodies add nothing to the animation's frame.
            if (i == 1) root.AddComponent<engine::Ragdoll>().humanoid = true;
        }
    });
    auto animators = scene.GetScene().FindAll<engine::Animator>();
    for (auto* animator : animators) animator->SetFloat("Speed", 1.0f);
    animators[2]->SetBool("Run", true);
    scene.Step(30);  // bound, walking, cross-fades done
    ASSERT_FALSE(scene.Find<engine::Ragdoll>("/C1")->Bodies().empty());
    auto& system = scene.GetScene().System<engine::AnimationSystem>();
    animators[0]->SetTrigger("Hit");  // a cross-fade during the measured frames
    const long before = allocations.load();
    for (int frame = 0; frame < 120; ++frame) system.Animate(1.0f / 60.0f);
    EXPECT_EQ(allocations.load() - before, 0);
    EXPECT_GT(animators[0]->GetComponent<Looker>()->events, 0) << "clip events were part of the frames";
}
