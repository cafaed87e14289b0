// SPDX-License-Identifier: MIT
// The two ways to reach a long-lived instance: one that ends the step under the missing-reference rule when
// there is none, and one for places where there being none is normal.
#include <gtest/gtest.h>

#include "engine/scene/Instance.h"
#include "tests/support/SceneFixture.h"

using testing_support::SceneFixture;

namespace {
// A long-lived instance of the usual shape: set when created, cleared when it goes.
class Lamp final : public engine::Component {
public:
    static inline Lamp* Instance = nullptr;
    int lit = 0;

protected:
    void OnCreate() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
};

// Each frame lights the lamp if there is one, then counts how far its update got.
class Lighter final : public engine::Component {
public:
    bool required = true;
    int before = 0;  // updates that began
    int after = 0;   // updates that went on past reaching the lamp

protected:
    void OnUpdate() override {
        ++before;
        if (required) {
            ++engine::The<Lamp>().lit;
        } else if (Lamp* lamp = engine::TheIfAny<Lamp>()) {
            ++lamp->lit;
        }
        ++after;
    }
};

struct Case {
    const char* what;
    bool withLamp;
    bool required;
    int lit;     // after three frames
    int after;   // updates that went past the lamp
    int logged;  // missing-reference lines naming "Lamp.Instance"
};
}  // namespace

class ReachingAnInstance : public testing::TestWithParam<Case> {};

TEST_P(ReachingAnInstance, EndsTheStepOnlyWhereTheInstanceIsRequired) {
    const Case c = GetParam();
    SceneFixture scene([&](engine::Scene& s) {
        if (c.withLamp) s.CreateNode("Lamp").AddComponent<Lamp>();
        s.CreateNode("Lighter").AddComponent<Lighter>().required = c.required;
    });
    scene.Step(3);
    const auto* lighter = scene.Find<Lighter>("/Lighter");
    EXPECT_EQ(lighter->before, 3) << c.what;
    EXPECT_EQ(lighter->after, c.after) << c.what;
    if (c.withLamp) {
        EXPECT_EQ(scene.Find<Lamp>("/Lamp")->lit, c.lit) << c.what;
    }
    EXPECT_EQ(scene.Log().Count("field 'Lamp.Instance' is empty"), c.logged) << c.what << "\n"
                                                                             << scene.Log().All();
}

INSTANTIATE_TEST_SUITE_P(
    RequiredAndOptional, ReachingAnInstance,
    testing::Values(Case{"required, present", true, true, 3, 3, 0},
                    Case{"required, absent: the step ends, logged once for all three frames", false, true, 0,
                         0, 1},
                    Case{"optional, present", true, false, 3, 3, 0},
                    Case{"optional, absent: skipped, nothing logged", false, false, 0, 3, 0}),
    [](const testing::TestParamInfo<Case>& p) {
        return std::string(p.param.required ? "Required" : "Optional") +
               (p.param.withLamp ? "Present" : "Absent");
    });

TEST(ReachingAnInstance, ReadsAsAbsentOnceTheInstanceIsDestroyed) {
    SceneFixture scene([](engine::Scene& s) {
        s.CreateNode("Lamp").AddComponent<Lamp>();
        s.CreateNode("Lighter").AddComponent<Lighter>();
    });
    scene.Step(1);
    scene.Find("/Lamp")->Destroy();
    scene.Step(2);
    EXPECT_EQ(engine::TheIfAny<Lamp>(), nullptr);
    EXPECT_EQ(scene.Find<Lighter>("/Lighter")->after, 2) << "the frame of the destroy still reached it";
    EXPECT_EQ(scene.Log().Count("field 'Lamp.Instance' is empty"), 1) << scene.Log().All();
}
