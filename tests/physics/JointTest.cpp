// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/Joint.h"
#include "tests/physics/PhysicsTestScene.h"
#include "tests/support/SceneFixture.h"

using engine::Vec3;
using namespace physics_test;

namespace {

// Runs a jointed bar through physics steps and measures how far it turns and whether its pivot
// stays closed. Most scenes come from one builder, which takes a callback that configures the
// joint and then connects the bar to a fixed post. The measuring helpers read the bar's rotation
// and the joint's two anchors after stepping, so a test has to step the fixture before their
// values say anything about the joint. Limit tests compare a settled or extreme angle with the
// configured limit, and the later tests follow the joint as bodies are disabled, rebuilt,
// destroyed or switched between kinematic and dynamic.
constexpr float kPi = 3.14159265f;

// A kinematic post at (0, 3, 0) and a 1-unit bar pivoting on it: the bar's node sits on the pivot and its box
// reaches out along +x. `setup` fills in the joint before it goes live.
template <class Setup>
void PostAndBar(engine::Scene& scene, Setup setup, bool gravity = true) {
    engine::Node& post = AddBox(scene, "Post", Vec3{0.0f, 3.0f, 0.0f}, Vec3{0.2f}, 1.0f);
    // Kinematic, so neither gravity nor the bar's pull moves the pivot.
    post.GetComponent<engine::RigidBody>()->isKinematic = true;
    engine::Node& bar = scene.CreateNode("Bar");
    bar.GetTransform().SetPosition(Vec3{0.0f, 3.0f, 0.0f});
    auto& body = bar.AddComponent<engine::RigidBody>();
    body.useGravity = gravity;
    auto& box = bar.AddComponent<engine::BoxCollider>();
    box.size = Vec3{1.0f, 0.1f, 0.1f};
    // Half the length, so the box spans x = 0 to 1 from the node and its weight has a lever arm
    // about the pivot. Centred on the node, it would have nothing to make it fall one way.
    box.center = Vec3{0.5f, 0.0f, 0.0f};
    engine::Joint& joint = bar.AddComponent<engine::Joint>();
    setup(joint);
    joint.ConnectTo(*post.GetComponent<engine::RigidBody>());
}

// Degrees the bar's length (+x) has turned about the world z axis: -90 when it hangs straight down.
float BarAngleAboutZ(const engine::Node& bar) {
    // The bar's +x axis in world space, projected on the xy plane: hanging straight down it is (0,
    // -1, 0), and atan2(-1, 0) gives -90. The result wraps at 180 degrees either way.
    const Vec3 along = bar.GetTransform().Rotation() * engine::kRight;
    return std::atan2(along.y, along.x) * 180.0f / kPi;
}

// Degrees between the bar's length and +x, whichever way it swung.
float BarSwing(const engine::Node& bar) {
    const Vec3 along = bar.GetTransform().Rotation() * engine::kRight;
    // Rounding can leave the x of a unit vector slightly above 1, where acos gives NaN; the clamp
    // prevents that. The angle is unsigned, from 0 to 180.
    return std::acos(std::clamp(along.x, -1.0f, 1.0f)) * 180.0f / kPi;
}

// World distance between the joint's two anchor points, 0 when the pivot holds exactly. The node
// must carry a Joint, as the pointer is dereferenced unchecked.
float PivotGap(const engine::Node& bar) {
    const auto& joint = *bar.GetComponent<engine::Joint>();
    return glm::length(joint.WorldAnchor() - joint.WorldConnectedAnchor());
}

}  // namespace

TEST(Joint, AHingeHoldsTheBarOnItsPivotAndTurnsItAboutItsAxisOnly) {
    testing_support::SceneFixture fixture([](engine::Scene& scene) {
        PostAndBar(scene, [](engine::Joint& joint) {
            joint.kind = engine::Joint::Kind::Hinge;
            joint.axis = engine::kForward;
            joint.swingAxis = engine::kRight;
            // Wide enough that the fall to -90 meets neither limit, and short of 180, where the
            // measured angle would wrap.
            joint.lowLimit = -170.0f;
            joint.highLimit = 170.0f;
        });
    });
    engine::Node& bar = *fixture.Find("/Bar");
    fixture.StepSeconds(0.1f);
    // The impulses below mean something only if the joint already holds the bar, so stop here if
    // it does not.
    ASSERT_TRUE(bar.GetComponent<engine::Joint>()->IsBuilt());
    // A twist about the bar's own length and a push sideways: the hinge takes both.
    bar.GetComponent<engine::RigidBody>()->AddTorque(Vec3{2.0f, 0.0f, 0.0f}, engine::ForceMode::Impulse);
    bar.GetComponent<engine::RigidBody>()->AddForce(Vec3{0.0f, 0.0f, 3.0f}, engine::ForceMode::Impulse);
    float lowest = 0.0f;
    for (int i = 0; i < 120; ++i) {
        fixture.Step();
        // Keeps the deepest angle of the whole run, because an undamped bar swings on past the
        // bottom and may be anywhere at the last frame.
        lowest = std::min(lowest, BarAngleAboutZ(bar));
        ASSERT_LT(PivotGap(bar), 0.02f) << "frame " << i;
        const Vec3 across = bar.GetTransform().Rotation() * engine::kForward;
        // The hinge axis carried round by the bar must stay on world z; 0.995 is the cosine of
        // about 5.7 degrees, the tilt allowed.
        ASSERT_GT(across.z, 0.995f) << "the bar turned off its hinge axis at frame " << i;
    }
    EXPECT_LT(lowest, -80.0f) << "it swung down under its weight";
}

// The expected angle is the low limit or -90, whichever is higher: a low limit of -120 lies beyond
// hanging straight down, so that bar rests at -90. With -60 to -10 the bar starts at 0, outside
// its range, and must still end at -60.
struct HingeLimitCase {
    float low;
    float high;
    float restingAngle;  // about world z, degrees, once it has settled
};

class JointHingeLimits : public testing::TestWithParam<HingeLimitCase> {};

TEST_P(JointHingeLimits, StopTheBarAtTheLimitInTheWayOfItsFall) {
    const HingeLimitCase c = GetParam();
    testing_support::SceneFixture fixture([&](engine::Scene& scene) {
        PostAndBar(scene, [&](engine::Joint& joint) {
            joint.kind = engine::Joint::Kind::Hinge;
            joint.axis = engine::kForward;
            joint.lowLimit = c.low;
            joint.highLimit = c.high;
        });
        auto* body = scene.Find("/Bar")->GetComponent<engine::RigidBody>();
        // Damping lets the swing die out within the six seconds, so that the final angle is a
        // resting one.
        body->drag = 0.8f;
        body->angularDrag = 0.8f;
    });
    fixture.StepSeconds(6.0f);
    EXPECT_NEAR(BarAngleAboutZ(*fixture.Find("/Bar")), c.restingAngle, 4.0f);
}

// The bar falls by turning negatively about +z (right-handed), so only the low limit can stop it.
INSTANTIATE_TEST_SUITE_P(Cases, JointHingeLimits,
                         testing::Values(HingeLimitCase{-30.0f, 30.0f, -30.0f},
                                         HingeLimitCase{0.0f, 90.0f, 0.0f},
                                         HingeLimitCase{-120.0f, 0.0f, -90.0f},
                                         HingeLimitCase{-60.0f, -10.0f, -60.0f}));

// The two limits differ in each case, so using the wrong one shows: 30 and 70 rest at 30 or at 70
// depending on swingAxis. In the last case the bar hangs straight down at 90, and the 20 on the
// other swing must not hold it back.
struct SwingCase {
    Vec3 swingAxis;
    float swingLimit1;
    float swingLimit2;
    float restingSwing;  // degrees below the horizontal, once settled
};

class JointConeLimits : public testing::TestWithParam<SwingCase> {};

TEST_P(JointConeLimits, HoldTheSwingInsideTheCone) {
    const SwingCase c = GetParam();
    testing_support::SceneFixture fixture([&](engine::Scene& scene) {
        PostAndBar(scene, [&](engine::Joint& joint) {
            // The twist axis runs along the bar, so tilting the bar off +x counts as swing. The
            // kind is not set, so the joint's default is tested.
            joint.axis = engine::kRight;
            joint.swingAxis = c.swingAxis;
            joint.swingLimit1 = c.swingLimit1;
            joint.swingLimit2 = c.swingLimit2;
            joint.twistLimit = 10.0f;
        });
        scene.Find("/Bar")->GetComponent<engine::RigidBody>()->angularDrag = 0.8f;
    });
    engine::Node& bar = *fixture.Find("/Bar");
    float widest = 0.0f;
    for (int i = 0; i < 240; ++i) {
        fixture.Step();
        widest = std::max(widest, BarSwing(bar));
        ASSERT_LT(PivotGap(bar), 0.02f) << "frame " << i;
    }
    EXPECT_NEAR(BarSwing(bar), c.restingSwing, 4.0f);
    // The peak gets a looser margin than the resting angle, since the bar arrives at the limit
    // with speed and may overshoot briefly.
    EXPECT_LT(widest, c.restingSwing + 8.0f) << "it never swung far past the cone";
}

// Gravity swings the bar about world z: the first limit when swingAxis is z, the second when it is y.
INSTANTIATE_TEST_SUITE_P(Cases, JointConeLimits,
                         testing::Values(SwingCase{engine::kForward, 30.0f, 70.0f, 30.0f},
                                         SwingCase{engine::kUp, 30.0f, 70.0f, 70.0f},
                                         SwingCase{engine::kForward, 90.0f, 20.0f, 90.0f}));

TEST(Joint, AConeTwistLimitsTheTwistAboutItsAxis) {
    testing_support::SceneFixture fixture([](engine::Scene& scene) {
        PostAndBar(
            scene,
            [](engine::Joint& joint) {
                joint.axis = engine::kRight;
                joint.twistLimit = 20.0f;
            },
            false);
    });
    engine::Node& bar = *fixture.Find("/Bar");
    fixture.StepSeconds(0.1f);
    bar.GetComponent<engine::RigidBody>()->SetAngularVelocity(Vec3{4.0f, 0.0f, 0.0f});
    float most = 0.0f;
    for (int i = 0; i < 90; ++i) {
        fixture.Step();
        const Vec3 up = bar.GetTransform().Rotation() * engine::kUp;
        // Turned by an angle t about x, the up vector is (0, cos t, sin t), so atan2(z, y) gives t
        // back. Keeping the maximum makes a rebound from the limit harmless.
        most = std::max(most, std::atan2(up.z, up.y) * 180.0f / kPi);
    }
    EXPECT_NEAR(most, 20.0f, 4.0f);
}

TEST(Joint, GoesWithEitherBodyAndComesBackWithIt) {
    testing_support::SceneFixture fixture([](engine::Scene& scene) {
        PostAndBar(scene, [](engine::Joint& joint) { joint.kind = engine::Joint::Kind::Hinge; });
    });
    engine::Node& bar = *fixture.Find("/Bar");
    auto& joint = *bar.GetComponent<engine::Joint>();
    auto& body = *bar.GetComponent<engine::RigidBody>();
    fixture.StepSeconds(0.5f);
    ASSERT_TRUE(joint.IsBuilt());

    body.SetEnabled(false);
    // Checked without a step in between: disabling the body takes the joint down at once.
    EXPECT_FALSE(joint.IsBuilt());
    body.SetEnabled(true);
    fixture.StepSeconds(0.5f);
    EXPECT_TRUE(joint.IsBuilt());
    EXPECT_LT(PivotGap(bar), 0.01f);

    // A body rebuilt for a new collider is a new Bullet body: the joint follows it.
    engine::Node& weight = fixture.GetScene().CreateNode("Weight", &bar);
    weight.GetTransform().SetLocalPosition(Vec3{1.0f, 0.0f, 0.0f});
    weight.AddComponent<engine::SphereCollider>().radius = 0.1f;
    fixture.StepSeconds(0.5f);
    EXPECT_TRUE(joint.IsBuilt());
    EXPECT_LT(PivotGap(bar), 0.01f);

    fixture.Find("/Post")->Destroy();
    fixture.StepSeconds(1.0f);
    EXPECT_FALSE(joint.IsBuilt());
    // The bar's node sits on the pivot, so while joined it stays near y = 3 however the bar
    // swings; only a free fall, about 4.9 units in a second, brings it below 0.
    EXPECT_LT(bar.GetTransform().Position().y, 0.0f) << "with its post gone the bar falls freely";
}

TEST(Joint, WithoutAConnectedBodyWarnsOnceAndJoinsNothing) {
    testing_support::SceneFixture fixture([](engine::Scene& scene) {
        AddBox(scene, "Lamp", Vec3{0.0f, 3.0f, 0.0f}, Vec3{0.2f}, 1.0f).AddComponent<engine::Joint>();
    });
    fixture.StepSeconds(1.0f);
    // Counted after a full second of steps, so a warning repeated each step would fail here.
    EXPECT_EQ(fixture.Log().Count("Joint on /Lamp has no connected body"), 1);
    // Starting at 3, the lamp gets below 0 only if the joint holds it to nothing.
    EXPECT_LT(fixture.Find("/Lamp")->GetTransform().Position().y, 0.0f);
}

TEST(Joint, BetweenKinematicBodiesRestsAndHoldsOnceOneIsDynamic) {
    testing_support::SceneFixture fixture([](engine::Scene& scene) {
        PostAndBar(scene, [](engine::Joint& joint) { joint.axis = engine::kRight; });
        scene.Find("/Bar")->GetComponent<engine::RigidBody>()->isKinematic = true;
    });
    engine::Node& bar = *fixture.Find("/Bar");
    engine::Node& post = *fixture.Find("/Post");
    // Moved by code, both kinematic bodies follow their nodes and the joint leaves them be.
    post.GetTransform().SetPosition(Vec3{2.0f, 3.0f, 0.0f});
    bar.GetTransform().SetPosition(Vec3{-2.0f, 3.0f, 0.0f});
    fixture.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(bar.GetTransform().Position().x, -2.0f);
    EXPECT_FLOAT_EQ(post.GetTransform().Position().x, 2.0f);

    // Back onto the post before turning dynamic, so the joint starts with its anchors together
    // instead of 4 units apart.
    bar.GetTransform().SetPosition(Vec3{2.0f, 3.0f, 0.0f});
    bar.GetComponent<engine::RigidBody>()->SetKinematic(false);
    fixture.StepSeconds(1.0f);
    EXPECT_LT(PivotGap(bar), 0.01f) << "the dynamic bar hangs on the post";
}
