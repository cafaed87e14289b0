// SPDX-License-Identifier: MIT
#include "tests/granny/GrannyTestScene.h"

#include <gtest/gtest.h>

#include <tuple>

#include "engine/render/Model.h"
#include "tests/anim/HumanoidRig.h"
#include "tests/audio/AudioTestClips.h"

namespace granny_test {

namespace {
// Every trigger has a transition from "*", so a test can fire one whatever state she is in. Hit is
// the one state that also leaves by itself: its exit time of 1.0 lets the whole swing play before
// the fade to Idle. Its clip name must stay the name that Controller() gives kHitClip.
const char* kController = R"({
  "parameters": [
    {"name": "walk", "type": "trigger"}, {"name": "walkpan", "type": "trigger"}, {"name": "stay", "type": "trigger"},
    {"name": "sit", "type": "trigger"}, {"name": "lookout", "type": "trigger"},
    {"name": "fistthreat", "type": "trigger"}, {"name": "hit", "type": "trigger"},
    {"name": "catchcat", "type": "trigger"}, {"name": "GoodMood", "type": "bool", "default": true}],
  "layers": [{"name": "Base", "defaultState": "Idle",
    "states": [
      {"name": "Idle"}, {"name": "Walk"}, {"name": "WalkPan"},
      {"name": "Sitting", "loop": false}, {"name": "LookOut"}, {"name": "FistThreat"},
      {"name": "Hit", "clip": "tests/granny_hit", "loop": false}, {"name": "CatchCat", "loop": false}],
    "transitions": [
      {"from": "*", "to": "Walk", "conditions": [{"parameter": "walk", "mode": "if"}], "duration": 0.1},
      {"from": "*", "to": "WalkPan", "conditions": [{"parameter": "walkpan", "mode": "if"}], "duration": 0.1},
      {"from": "*", "to": "Sitting", "conditions": [{"parameter": "sit", "mode": "if"}], "duration": 0.1},
      {"from": "*", "to": "LookOut", "conditions": [{"parameter": "lookout", "mode": "if"}], "duration": 0.1},
      {"from": "*", "to": "FistThreat", "conditions": [{"parameter": "fistthreat", "mode": "if"}], "duration": 0.1},
      {"from": "*", "to": "Hit", "conditions": [{"parameter": "hit", "mode": "if"}], "duration": 0.05},
      {"from": "*", "to": "CatchCat", "conditions": [{"parameter": "catchcat", "mode": "if"}], "duration": 0.1},
      {"from": "*", "to": "Idle", "conditions": [{"parameter": "stay", "mode": "if"}], "duration": 0.1},
      {"from": "Hit", "to": "Idle", "hasExitTime": true, "exitTime": 1.0, "duration": 0.1}]}]})";

// The arm is raised to -150 degrees at 0.4 and is down at -60 by 0.55. The event at 0.54 falls
// just before the end of that stroke, so moving these keys means moving the event with them.
const char* kHitClip = R"({"name": "Hit", "length": 1.0,
  "bones": {"RightUpperArm": {"rotation": [{"time": 0.0, "value": [0, 0, 10]}, {"time": 0.4, "value": [-150, 0, 10]},
                                           {"time": 0.55, "value": [-60, 0, 10]}, {"time": 1.0, "value": [0, 0, 10]}]}},
  "events": [{"time": 0.54, "call": "HitByPan"}]})";

// Builds one small box with the given number of blend shapes, each lifting the box by a different
// amount so that their effects can be told apart.
std::shared_ptr<engine::Model> ShapedModel(int shapes) {
    engine::ModelPart part;
    part.name = "part";
    part.primitive.size = {0.1f, 0.02f, 0.02f};
    std::vector<engine::BlendShapeDesc> descs;
    for (int i = 0; i < shapes; ++i) {
        // Counting from i + 1 keeps the first shape from being a zero offset: with two shapes,
        // Shape0 lifts the part by 0.01 and Shape1 by 0.02.
        descs.push_back({"Shape" + std::to_string(i),
                         {{"part", engine::PartPose{{0.0f, 0.01f * static_cast<float>(i + 1), 0.0f},
                                                    engine::kIdentity,
                                                    Vec3{1.0f}}}}});
    }
    std::string error;
    auto model = engine::Model::Build({part}, descs, error);
    // EXPECT and not ASSERT, because gtest's fatal assertions only work in functions that return
    // void. On a failed build the test is marked failed and the null model is still returned.
    EXPECT_TRUE(model) << error;
    return model;
}

// Creates a bare marker node turned by yaw degrees about +y, and returns it so that the caller can
// parent it.
engine::Node& Point(engine::Scene& scene, const std::string& name, Vec3 position, float yaw) {
    engine::Node& node = scene.CreateNode(name);
    node.GetTransform().SetPositionAndRotation(position, engine::EulerDegrees(0.0f, yaw, 0.0f));
    return node;
}
}  // namespace

engine::AssetRef<engine::AnimatorController> Controller() {
    // The comma operator runs ClipFromText first and drops its result, so the clip is made before
    // the controller whose Hit state names it. Being a function-local static, this happens once,
    // and all the test houses share the one controller.
    static const engine::AssetRef<engine::AnimatorController> controller =
        (testing_support::ClipFromText("tests/granny_hit", kHitClip),
         testing_support::ControllerFromText("tests/granny", kController));
    return controller;
}

std::shared_ptr<engine::Model> FaceModel() {
    return ShapedModel(2);
}
std::shared_ptr<engine::Model> BrowsModel() {
    return ShapedModel(1);
}

engine::Node& AddWall(engine::Scene& scene, Vec3 position, Vec3 size) {
    engine::Node& wall = scene.CreateNode("Wall");
    wall.GetTransform().SetPosition(position);
    wall.AddComponent<engine::BoxCollider>().size = size;
    return wall;
}

// The names and parents given here are a contract: House looks its pieces up by path, such as
// /Granny/SpottedSting, and dereferences what it finds. Renaming or moving a node means changing
// those paths too.
void BuildHouse(engine::Scene& s, const Layout& layout) {
    // The box is one unit thick and centred at y -0.5, which puts its top at y 0, the height the
    // points and the default positions use.
    AddWall(s, {0.0f, -0.5f, 0.0f}, {24.0f, 1.0f, 24.0f}).SetName("Floor");
    for (const Layout::Wall& wall : layout.walls) AddWall(s, wall.position, wall.size);
    auto& nav = s.CreateNode("Navigation").AddComponent<engine::NavMeshSettings>();
    // The same radius as her agent's below, so that paths keep as far from walls as her body
    // needs. Change the two together.
    nav.agentRadius = 0.3f;
    nav.cellSize = 0.1f;

    engine::Node& points = s.CreateNode("Points");
    for (auto [name, position, yaw] : {std::tuple{"Chair", Vec3{-4.0f, 0.0f, 4.0f}, 0.0f},
                                       std::tuple{"Window", Vec3{4.0f, 0.0f, 4.0f}, 0.0f},
                                       std::tuple{"Couch", Vec3{4.0f, 0.0f, -4.0f}, -90.0f}}) {
        // Grouped under Points because the granny's walkPoints are found below as /Points/Chair,
        // /Points/Window and /Points/Couch.
        Point(s, name, position, yaw).SetParent(&points, false);
    }

    // The cat, its eyes (the main camera) and the point the granny's head looks at.
    engine::Node& catNode = s.CreateNode("Cat");
    catNode.SetTag("Player");
    catNode.GetTransform().SetPosition(layout.cat);
    auto& mover = catNode.AddComponent<engine::CharacterMover>();
    mover.height = 0.5f;
    mover.radius = 0.2f;
    // Half the height of 0.5, so the body's bottom is at the node's origin and the cat stands on
    // the floor when placed at y 0.
    mover.center = {0.0f, 0.25f, 0.0f};
    auto& player = catNode.AddComponent<game::CatPlayer>();
    // Bare nodes are enough here: they only give CatPlayer's references something to point at.
    player.catLegsMesh = &s.CreateNode("Legs", &catNode);
    player.fishPos = &s.CreateNode("FishPos", &catNode);
    engine::Node& eyes = s.CreateNode("Eyes", &catNode);
    eyes.SetTag("MainCamera");
    eyes.GetTransform().SetLocalPosition({0.0f, 0.36f, 0.1f});
    eyes.AddComponent<engine::Camera>();
    engine::Node& look = s.CreateNode("LookPoint", &catNode);
    look.GetTransform().SetLocalPosition({0.0f, 0.4f, 0.0f});

    engine::Node& radio = s.CreateNode("Radio");
    auto& casual = s.CreateNode("Casual", &radio).AddComponent<engine::AudioSource>();
    auto& suspense = s.CreateNode("Suspense", &radio).AddComponent<engine::AudioSource>();
    casual.clip = testing_support::ToneClip(30.0f, 0.2f);
    casual.loop = true;
    // Only the casual tune starts with the scene. Suspense stays silent until something plays it,
    // and its different pitch tells the two apart.
    casual.playOnAwake = true;
    suspense.clip = testing_support::ToneClip(30.0f, 0.2f, 660.0f);
    suspense.loop = true;
    suspense.playOnAwake = false;
    auto& theRadio = radio.AddComponent<game::Radio>();
    theRadio.casual = &casual;
    theRadio.suspense = &suspense;
    s.CreateNode("SleepEyes").AddComponent<game::SleepEyes>();

    engine::Node& g = s.CreateNode("Granny");
    g.SetTag("Granny");
    g.GetTransform().SetPositionAndRotation(layout.granny,
                                            engine::EulerDegrees(0.0f, layout.grannyYaw, 0.0f));
    // The rig comes before the ragdoll bodies and the lookups below, since the head and the right
    // hand are found by path among its bones.
    engine::BuildHumanoidRig(s, g);
    g.AddComponent<engine::Skeleton>();
    auto& animator = g.AddComponent<engine::Animator>();
    animator.controller = Controller();
    auto& agent = g.AddComponent<engine::NavAgent>();
    agent.speed = 1.5f;
    agent.angularSpeed = 360.0f;
    agent.radius = 0.3f;
    agent.height = 1.7f;
    if (layout.ragdollBodies) engine::BuildHumanoidRagdoll(g);
    // Added even when the layout asks for no bodies, because House takes a reference to this
    // component in either case.
    g.AddComponent<engine::Ragdoll>();
    engine::Node& head = *g.FindChild("Hips/Spine/Chest/Neck/Head");
    head.SetTag("GrannyHead");
    auto& face = s.CreateNode("Face", &head).AddComponent<engine::MeshRenderer>();
    face.model = FaceModel();
    auto& brows = s.CreateNode("Brows", &head).AddComponent<engine::MeshRenderer>();
    brows.model = BrowsModel();
    engine::Node& leftEye = s.CreateNode("LeftEye", &head);
    leftEye.GetTransform().SetLocalPosition({-0.04f, 0.1f, 0.1f});
    engine::Node& rightEye = s.CreateNode("RightEye", &head);
    rightEye.GetTransform().SetLocalPosition({0.04f, 0.1f, 0.1f});
    engine::Node& pan =
        s.CreateNode("Pan", g.FindChild("Hips/Spine/Chest/RightUpperArm/RightLowerArm/RightHand"));
    // Put away at the start, so a test can tell when she takes it out.
    pan.SetActive(false);

    // Comes after the cat, the radio and her own parts, so that the nodes it is pointed at already
    // exist.
    auto& granny = g.AddComponent<game::GrannySandbox>();
    granny.walkPoints = {s.Find("/Points/Chair"), s.Find("/Points/Window"), s.Find("/Points/Couch")};
    granny.actionTime = layout.actionTime;
    granny.chaseMaxTime = layout.chaseMaxTime;
    granny.lookPoint = &look;
    granny.faceMesh = &face;
    granny.browsMesh = &brows;
    granny.leftEye = &leftEye;
    granny.rightEye = &rightEye;
    granny.pan = &pan;
    granny.matchHitOffsetFloat = 0.0f;
    auto& sting = s.CreateNode("SpottedSting", &g).AddComponent<engine::AudioSource>();
    sting.clip = testing_support::ToneClip(0.4f, 0.3f, 880.0f);
    sting.playOnAwake = false;
    granny.spottedSting = &sting;
    auto mark = std::make_shared<engine::ParticlePreset>();
    // A single burst of one particle at time 0, so each play shows exactly one mark.
    mark->bursts = {engine::ParticleBurst{0.0f, 1}};
    mark->duration = 1.0f;
    mark->sprite = engine::ParticleSprite::Mark;
    // Simulated in the emitter's own space, so the mark stays above her head as she moves.
    mark->worldSpace = false;
    engine::Node& markNode = s.CreateNode("SpottedMark", &head);
    markNode.GetTransform().SetLocalPosition({0.0f, 0.45f, 0.0f});
    auto& emitter = markNode.AddComponent<engine::ParticleEmitter>();
    emitter.preset = mark;
    granny.spottedMark = &emitter;
}

}  // namespace granny_test
