// SPDX-License-Identifier: MIT
#include "game/shell/AutoPlay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/ui/DesktopPlayInput.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "game/granny/Granny.h"
#include "game/granny/GrannySandbox.h"
#include "game/objects/ActionButton.h"
#include "game/objects/ActionObject.h"
#include "game/player/Box.h"
#include "game/player/CatPlayer.h"
#include "game/player/CatSight.h"
#include "game/player/FirstPersonController.h"
#include "game/player/HideInBoxButton.h"
#include "game/player/TovrinInputs.h"
#include "game/player/UICanvasControllerInput.h"
#include "game/shell/GameSettings.h"
#include "game/shell/MainMenu.h"
#include "game/shell/PauseMenu.h"
#include "game/story/CatOpponent.h"
#include "game/story/Tutorial.h"

namespace game {
namespace {
constexpr int kFinger = 4242;         // the bot's finger id, apart from any real finger
constexpr int kTapFrames = 3;         // frames a tap holds the finger down
constexpr double kUiTapGap = 0.6;     // seconds between two taps on buttons
constexpr float kMaxTurn = 3.0f;      // degrees a frame at most (180 a second)
constexpr float kObjectReach = 1.4f;  // units from an object the cat stops at to act on it
constexpr float kBoxReach = 1.2f;     // units from a box's origin the cat stops at to hide
constexpr double kRepath = 1.0;       // seconds between new paths
constexpr double kGiveUp = 25.0;      // seconds a goal may take before it is given up
constexpr double kAvoidFor = 60.0;
constexpr double kNearGiveUp = 5.0;  // seconds near an object without its prompt before it is left       //
                                     // seconds an object given up on is left alone
constexpr double kStuckAfter = 1.5;  // seconds without progress that mean the cat is stuck
constexpr double kCalmBeforeLeaving = 4.0;  // seconds of a calm granny before the cat leaves its box
constexpr double kMinInBox = 3.0;           // seconds the cat stays in a box at least
constexpr float kLookGain = 0.3f;  // share of the turn still to go asked of the stick each frame: the stick
                                   // acts a frame later, and a larger share would swing past the mark
constexpr double kFloorCheckEvery =
    0.25;                            // seconds between looks at whether the cat is off the floor's paths
constexpr float kAboveFloor = 0.3f;  // units above the nearest mesh that mean furniture, not floor
constexpr double kTryDownFor = 2.5;  // seconds a way down may take before another is tried
constexpr float kBoldShare = 0.25f;  // share of the sandbox's hunts the cat stays out for
constexpr double kHissedFor = 6.0;   // seconds of the rival's hissing before the cat leaves it alone
constexpr double kKeepAway = 8.0;    // seconds the cat then walks away from it

float FlatDistance(engine::Vec3 a, engine::Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}
float Yaw(engine::Vec3 direction) {
    return glm::degrees(std::atan2(direction.x, direction.z));
}
float Wrap(float degrees) {
    while (degrees > 180.0f) degrees -= 360.0f;
    while (degrees < -180.0f) degrees += 360.0f;
    return degrees;
}

// A button a player could press now: on an active node, interactable, and shown when it has an image.
bool Pressable(const engine::UiButton& button) {
    if (!button.IsLive() || !button.interactable) return false;
    const auto* image = button.GetNode().GetComponent<engine::UiImage>();
    if (image && !image->IsEnabled()) return false;
    return button.GetNode().GetComponent<engine::UiRect>() != nullptr;
}
bool Offers(const engine::UiButton& button, const std::string& operation) {
    if (button.GetNode().Name() == operation) return true;
    for (const engine::Binding& binding : button.onClick.bindings) {
        if (binding.Call() == operation) return true;
    }
    return false;
}
// How the cat's eyes see an object, for the log: out of the view, in it, or hidden behind what.
std::string SightOf(const ActionObject& object) {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return "no camera";
    const CatSight sight(*camera);
    if (!sight.InView(object.GetNode())) return "out of the view";
    if (sight.Sees(object.GetNode())) return "seen";
    const engine::Vec3 eye = camera->GetTransform().Position();
    const engine::Vec3 middle = CatSight::WorldBounds(object.GetNode()).Center();
    std::vector<engine::RaycastHit> hits;
    engine::Physics::World(object.GetScene())
        .RaycastAll(eye, middle - eye, glm::distance(eye, middle), hits, engine::Layers::kDefaultRaycastMask,
                    engine::QueryTriggers::Ignore);
    for (const engine::RaycastHit& hit : hits) {
        const engine::Node* node = hit.node.Get();
        if (!node || (CatPlayer::Instance && (node == &CatPlayer::Instance->GetNode() ||
                                              node->IsDescendantOf(CatPlayer::Instance->GetNode())))) {
            continue;
        }
        return "in the view behind " + node->Path();
    }
    return "in the view, unseen";
}
}  // namespace

AutoPlay& AutoPlay::Get() {
    static AutoPlay bot;
    return bot;
}

void AutoPlay::Attach(engine::Engine& engine) {
    _engine = &engine;
    // Taps and keys queued once a frame is over are read by the next one.
    engine.AddStepHook(engine::FrameStep::EndOfFrame, [this] {
        if (_engine) QueueInput(_engine->GetScene());
    });
}

void AutoPlay::Detach() {
    _engine = nullptr;
    _active = false;
}

void AutoPlay::Start(const Plan& plan) {
    // Without a frame to play in (a scene built by a test) there is nothing to drive.
    if (!_engine) return;
    _plan = plan;
    _active = true;
    _handedBack = false;
    _random = plan.seed * 0x9E3779B97F4A7C15ull + 1;
    _goal = Goal::None;
    _pending.clear();
    _avoid.clear();
    _scene.clear();
    _stick = _stickSent = engine::Vec2{0.0f};
    _stranded = _descending = _wasHunted = _bold = false;
    _hissedSince = -1.0;
    _keepAwayUntil = 0.0;
    _triedDown.clear();
}

void AutoPlay::Stop() {
    if (!_active) return;
    _active = false;
    _pending.clear();
    _goal = Goal::None;
    // Let go of the stick and the controls: the player takes over a cat standing still.
    if (_stickSent != engine::Vec2{0.0f}) {
        for (int axis : {engine::gamepad::kRightX, engine::gamepad::kRightY}) {
            engine::InputEvent event;
            event.kind = engine::InputEvent::Kind::GamepadAxis;
            event.id = axis;
            event.value = 0.0f;
            engine::Input::Current().Queue(event);
        }
    }
    _stick = _stickSent = engine::Vec2{0.0f};
    if (_engine) {
        if (auto* fpc = FirstPersonController::Instance) {
            if (auto* record = fpc->GetNode().GetComponent<TovrinInputs>()) {
                record->MoveInput(engine::Vec2{0.0f});
                record->SprintInput(false);
                record->JumpInput(false);
            }
        }
    }
}

void AutoPlay::GiveUp(ActionObject& object, double seconds) {
    _avoid.emplace_back(engine::Ref<ActionObject>(&object), engine::Time::Now() + seconds);
    if (_object.Get() == &object) _goal = Goal::None;
}

float AutoPlay::NextRandom() {
    // xorshift64*: the bot's own sequence.
    _random ^= _random >> 12;
    _random ^= _random << 25;
    _random ^= _random >> 27;
    return static_cast<float>((_random * 0x2545F4914F6CDD1Dull) >> 40) / 16777216.0f;
}

void AutoPlay::Tap(engine::Vec2 screen) {
    Pending tap;
    tap.touch = true;
    tap.at = screen;
    tap.framesLeft = kTapFrames;
    _pending.push_back(tap);
}

void AutoPlay::PressKey(const std::string& key) {
    Pending press;
    press.key = key;
    press.framesLeft = 2;
    _pending.push_back(press);
}

void AutoPlay::QueueInput(engine::Scene&) {
    if (!_active) return;
    engine::Input& input = engine::Input::Current();
    for (Pending& p : _pending) {
        engine::InputEvent event;
        if (p.touch) {
            event.kind = engine::InputEvent::Kind::Touch;
            event.id = kFinger;
            event.position = p.at;
            const bool first = p.framesLeft == kTapFrames;
            --p.framesLeft;
            if (!first && p.framesLeft > 0) continue;  // held still in between
            event.touchPhase = first ? engine::TouchPhase::Began : engine::TouchPhase::Ended;
        } else {
            event.kind = engine::InputEvent::Kind::Key;
            event.key = p.key;
            event.down = p.framesLeft == 2;
            --p.framesLeft;
            if (event.down) _myKeysThisFrame.push_back(p.key);
        }
        input.Queue(event);
    }
    std::erase_if(_pending, [](const Pending& p) { return p.framesLeft <= 0; });
    // The right stick, when the bot moved it.
    if (_stick != _stickSent) {
        const int axes[2] = {engine::gamepad::kRightX, engine::gamepad::kRightY};
        for (int i = 0; i < 2; ++i) {
            if (_stick[i] == _stickSent[i]) continue;
            engine::InputEvent event;
            event.kind = engine::InputEvent::Kind::GamepadAxis;
            event.id = axes[i];
            event.value = _stick[i];
            input.Queue(event);
        }
        _stickSent = _stick;
    }
}

bool AutoPlay::SawPlayer() {
    // A real player's touch, press or key this frame takes the game back from the bot.
    const engine::Input& input = engine::Input::Current();
    bool player = input.PointerPressedThisFrame();
    for (const engine::Touch& touch : input.Touches()) {
        if (touch.id != kFinger && touch.phase == engine::TouchPhase::Began) player = true;
    }
    for (const std::string& key : input.KeysDownThisFrame()) {
        if (std::find(_myKeysThisFrame.begin(), _myKeysThisFrame.end(), key) == _myKeysThisFrame.end()) {
            player = true;
        }
    }
    _myKeysThisFrame.clear();
    return player;
}

bool AutoPlay::TapButtonFor(engine::Scene& scene, const std::vector<std::string>& operations) {
    const double now = engine::Time::Now();
    if (now < _nextUiTap || !_pending.empty()) return false;
    for (const std::string& operation : operations) {
        for (engine::UiButton* button : scene.FindAll<engine::UiButton>()) {
            if (!Pressable(*button) || !Offers(*button, operation)) continue;
            const engine::Rect rect = button->GetNode().GetComponent<engine::UiRect>()->ScreenRect();
            if (rect.size.x <= 0.0f || rect.size.y <= 0.0f) continue;
            Tap(rect.Center());
            _nextUiTap = now + kUiTapGap;
            return true;
        }
    }
    return false;
}

void AutoPlay::DriveRecord(engine::Scene& scene) {
    if (!_active) return;
    if (SawPlayer()) {
        _handedBack = true;
        Stop();
        engine::Log::Info("autoplay: a player's touch or key takes over");
        return;
    }
    engine::Component* controller = FirstPersonController::Instance;
    if (scene.Name() != _scene || _controller.Get() != controller) {
        _controller = controller;
        // A new scene: everything the bot knew of the last one is gone.
        _scene = scene.Name();
        _goal = Goal::None;
        _object = nullptr;
        _box = nullptr;
        _avoid.clear();
        _inBoxSince = -1.0;
        _stranded = _descending = _wasHunted = _bold = false;
        _nextFloorCheck = 0.0;
        _hissedSince = -1.0;
        _keepAwayUntil = 0.0;
        _triedDown.clear();
        _nextUiTap = engine::Time::Now() + kUiTapGap;
    }
    // The stick springs back unless play moves it this frame.
    _stick = engine::Vec2{0.0f};
    // What stands in the way of play first: the review sheet, the pause menu, a cut scene to skip.
    if (TapButtonFor(scene, {"NotNow", "Resume", "SkipCutScene", "Agree"})) return;
    if (MainMenu* menu = MainMenu::Instance; menu && menu->IsLive()) {
        if (menu->gameMode != _plan.mode) {
            TapButtonFor(scene, {"ChangeMode"});
        } else {
            TapButtonFor(scene, {"PerformTransition"});
        }
        return;
    }
    FirstPersonController* fpc = FirstPersonController::Instance;
    TovrinInputs* record = fpc && fpc->IsLive() ? fpc->GetNode().GetComponent<TovrinInputs>() : nullptr;
    if (!record) {
        // An ending's panel: back to the menu, and on to the next game.
        TapButtonFor(scene, {"LoadScene"});
        return;
    }
    Play(scene, *record);
}

void AutoPlay::TurnToward(engine::Node& cat, engine::Vec3 point, float speedScale) {
    FirstPersonController& fpc = *FirstPersonController::Instance;
    const engine::Vec3 here = cat.GetTransform().Position();
    const float turn = Wrap(Yaw(point - here) - Yaw(cat.GetTransform().Forward()));
    const float yawStep = std::clamp(turn * kLookGain, -kMaxTurn, kMaxTurn) * speedScale;
    // The pitch that looks at the point from the eyes, positive looking down.
    float pitchStep = 0.0f;
    if (fpc.CameraTarget) {
        const engine::Vec3 eyes = fpc.CameraTarget->GetTransform().Position();
        const float flat = std::max(0.3f, FlatDistance(point, eyes));
        const float wanted = std::clamp(glm::degrees(std::atan2(eyes.y - point.y, flat)), -40.0f, 60.0f);
        pitchStep = std::clamp((wanted - fpc._cameraTargetPitch) * kLookGain, -3.0f, 3.0f);
    }
    Look(cat.GetScene(), yawStep, pitchStep);
}

void AutoPlay::Look(engine::Scene& scene, float yawDegrees, float pitchDegrees) {
    // The stick's way to the view: the pad's relay turns a deflection into look pixels a second, the touch
    // controls take those at the player's sensitivity and inversion, and the controller turns by them.
    const FirstPersonController* fpc = FirstPersonController::Instance;
    const engine::DesktopPlayInput* pad = nullptr;
    for (const engine::DesktopPlayInput* relay : scene.FindAll<engine::DesktopPlayInput>()) {
        if (relay->IsLive()) pad = relay;
    }
    const UICanvasControllerInput* touch = nullptr;
    for (const UICanvasControllerInput* controls : scene.FindAll<UICanvasControllerInput>()) {
        if (controls->IsLive()) touch = controls;
    }
    if (!fpc || !pad || !touch || !(pad->gamepadLookSpeed > 0.0f) || !(touch->sensitivity > 0.0f)) return;
    const settings::LookSettings player = settings::Look(0.0f);
    const float frame = engine::Time::DeltaTime() > 0.0f ? engine::Time::DeltaTime() : 1.0f / 60.0f;
    const float degreesPerPixel = touch->sensitivity * player.scale * std::max(0.01f, fpc->RotationSpeed) *
                                  FirstPersonController::kLookReferenceStep;
    const float fullPixels = pad->gamepadLookSpeed * frame;  // look pixels of a full deflection, this frame
    engine::Vec2 deflection{yawDegrees / (degreesPerPixel * player.signX * fullPixels),
                            -pitchDegrees / (degreesPerPixel * player.signY * fullPixels)};
    const float length = glm::length(deflection);
    if (!(length > 1e-4f)) {
        _stick = engine::Vec2{0.0f};
        return;
    }
    // Past the dead zone: the relay reads (length - dead) / (1 - dead) of a full deflection.
    const float dead = std::clamp(pad->stickDeadZone, 0.0f, 0.95f);
    const float wanted = std::min(1.0f, length);
    _stick = deflection / length * std::min(1.0f, dead + wanted * (1.0f - dead) + 1e-4f);
}

bool AutoPlay::SteerAlongPath(engine::Scene& scene, TovrinInputs& record, engine::Node& cat,
                              engine::Vec3 target, float arriveWithin) {
    const double now = engine::Time::Now();
    const engine::Vec3 here = cat.GetTransform().Position();
    if (FlatDistance(here, target) <= arriveWithin) {
        record.MoveInput(engine::Vec2{0.0f});
        record.SprintInput(false);
        return true;
    }
    const engine::NavMeshSystem* nav = scene.FindSystem<engine::NavMeshSystem>();
    if (nav && nav->IsBuilt() && (now - _lastPath >= kRepath || _corner >= _corners.size())) {
        engine::NavPath path;
        nav->FindPath(here, target, path);
        _corners =
            path.status == engine::NavPathStatus::Invalid ? std::vector<engine::Vec3>{target} : path.corners;
        if (_corners.empty()) _corners.push_back(target);
        _corner = 0;
        _lastPath = now;
    }
    if (_corners.empty()) _corners.push_back(target);
    while (_corner + 1 < _corners.size() && FlatDistance(here, _corners[_corner]) < 0.35f) ++_corner;
    const engine::Vec3 next = _corner < _corners.size() ? _corners[_corner] : target;

    // Stuck against something: back off to one side and hop, then take a new path.
    if (glm::distance(here, _lastPlace) > 0.25f) {
        _lastPlace = here;
        _lastProgress = now;
    } else if (now - _lastProgress > kStuckAfter && now >= _unstickUntil) {
        // Each try that does not free it goes farther: a step aside, then a turn and a leap ahead.
        ++_unstickTries;
        _unstickUntil = now + 0.6 + 0.2 * std::min(_unstickTries, 5);
        _unstickSide = NextRandom() < 0.5f ? -1.0f : 1.0f;
        _lastProgress = now;
        _lastPath = -1.0;
    }
    if (now < _unstickUntil) {
        const bool leap = _unstickTries % 2 == 0;
        record.MoveInput(leap ? engine::Vec2{0.3f * _unstickSide, 1.0f} : engine::Vec2{_unstickSide, -0.4f});
        record.JumpInput(true);
        record.SprintInput(leap);
        Look(scene, leap ? 4.0f * _unstickSide : 0.0f, 0.0f);
        return false;
    }
    if (now - _lastProgress < 0.1) _unstickTries = 0;
    const float turn = Wrap(Yaw(next - here) - Yaw(cat.GetTransform().Forward()));
    TurnToward(cat, next + engine::Vec3{0.0f, 0.3f, 0.0f}, 1.0f);
    // Walk while facing the way; slow down in a sharp turn.
    const float ahead = std::abs(turn) < 50.0f ? 1.0f : (std::abs(turn) < 100.0f ? 0.3f : 0.0f);
    record.MoveInput(engine::Vec2{0.0f, ahead});
    return false;
}

void AutoPlay::ChooseGoal(engine::Scene& scene, engine::Vec3 from) {
    const double now = engine::Time::Now();
    std::erase_if(_avoid, [now](const auto& entry) { return entry.second <= now; });
    const engine::NavMeshSystem* nav = scene.FindSystem<engine::NavMeshSystem>();
    std::vector<std::pair<float, ActionObject*>> offers;
    for (ActionObject* object : scene.FindAll<ActionObject>()) {
        if (object->activated || !object->IsLive()) continue;
        if (std::any_of(_avoid.begin(), _avoid.end(),
                        [&](const auto& a) { return a.first.Get() == object; })) {
            continue;
        }
        const engine::Vec3 at = object->GetTransform().Position();
        float length = FlatDistance(from, at) * 1.5f;
        if (nav && nav->IsBuilt()) {
            engine::NavPath path;
            nav->FindPath(from, at, path);
            if (path.status == engine::NavPathStatus::Invalid || path.corners.empty()) continue;
            if (FlatDistance(path.corners.back(), at) > 2.0f) continue;  // nowhere near it on foot
            length = path.Length();
        }
        offers.emplace_back(length, object);
    }
    _goal = Goal::None;
    _object = nullptr;
    if (offers.empty()) return;
    std::sort(offers.begin(), offers.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const std::size_t pick = std::min(
        offers.size() - 1, static_cast<std::size_t>(NextRandom() * std::min<std::size_t>(3, offers.size())));
    _object = offers[pick].second;
    engine::Log::Debug("autoplay: to " + offers[pick].second->GetNode().Path() + ", " +
                       std::to_string(offers[pick].first) + " units on foot");
    _goal = Goal::Object;
    _goalSince = now;
    _nearSince = -1.0;
    _lastPath = -1.0;
}

bool AutoPlay::OnFloor(engine::Scene& scene, engine::Vec3 here) {
    const engine::NavMeshSystem* nav = scene.FindSystem<engine::NavMeshSystem>();
    if (!nav || !nav->IsBuilt()) return true;
    engine::Vec3 onMesh;
    if (!nav->NearestOnMesh(here, onMesh)) return false;
    if (here.y - onMesh.y > kAboveFloor) return false;  // over the floor, on something
    // A mesh of its own up there (a bed's top): its paths end short of every box on the floor.
    bool anyBox = false;
    for (const Box* box : scene.FindAll<Box>()) {
        if (!box->IsLive()) continue;
        anyBox = true;
        engine::NavPath path;
        const engine::Vec3 at = box->GetTransform().Position();
        if (nav->FindPath(here, at, path) == engine::NavPathStatus::Complete && !path.corners.empty() &&
            FlatDistance(path.corners.back(), at) < 1.0f) {
            return true;
        }
    }
    return !anyBox;
}

bool AutoPlay::GetDown(engine::Scene& scene, TovrinInputs& record, engine::Node& cat) {
    const double now = engine::Time::Now();
    const engine::Vec3 here = cat.GetTransform().Position();
    const engine::NavMeshSystem* nav = scene.FindSystem<engine::NavMeshSystem>();
    if (!nav || !nav->IsBuilt()) return false;
    if (_descending && now - _downSince > kTryDownFor) {
        // This way down did not work (a wall, the headboard): another.
        _triedDown.push_back(_down);
        _descending = false;
    }
    if (!_descending) {
        // The floor round the cat, nearest first, away from the ways already tried.
        if (_triedDown.size() >= 12) _triedDown.clear();
        float best = 1e9f;
        for (float radius : {0.7f, 1.3f, 2.0f}) {
            for (int i = 0; i < 16; ++i) {
                const float angle = glm::radians(22.5f * static_cast<float>(i));
                const engine::Vec3 probe =
                    here + engine::Vec3{std::sin(angle) * radius, -1.0f, std::cos(angle) * radius};
                engine::Vec3 floor;
                if (!nav->NearestOnMesh(probe, floor)) continue;
                if (here.y - floor.y < kAboveFloor * 0.5f) continue;  // not below the cat
                if (!OnFloor(scene, floor + engine::Vec3{0.0f, 0.05f, 0.0f})) continue;
                if (std::any_of(_triedDown.begin(), _triedDown.end(),
                                [&](engine::Vec3 tried) { return FlatDistance(tried, floor) < 0.5f; })) {
                    continue;
                }
                const float d = FlatDistance(here, floor) + 0.2f * NextRandom();
                if (d < best) {
                    best = d;
                    _down = floor;
                }
            }
            if (best < 1e8f) break;
        }
        if (!(best < 1e8f)) {
            _triedDown.clear();
            return false;
        }
        _descending = true;
        _downSince = now;
        _lastPlace = here;
        _lastProgress = now;
        engine::Log::Debug("autoplay: stranded at " + std::to_string(here.x) + ", " + std::to_string(here.y) +
                           ", " + std::to_string(here.z) + "; down toward " + std::to_string(_down.x) + ", " +
                           std::to_string(_down.z));
    }
    // Face the way down and go, hopping when the edge holds it back.
    const float turn = std::abs(Wrap(Yaw(_down - here) - Yaw(cat.GetTransform().Forward())));
    TurnToward(cat, _down + engine::Vec3{0.0f, 0.3f, 0.0f}, 1.0f);
    if (glm::distance(here, _lastPlace) > 0.2f) {
        _lastPlace = here;
        _lastProgress = now;
    }
    const bool held = now - _lastProgress > 0.6;
    record.MoveInput(engine::Vec2{0.0f, turn < 45.0f ? 1.0f : (turn < 90.0f ? 0.3f : 0.0f)});
    record.SprintInput(false);
    record.JumpInput(held && turn < 45.0f);
    return true;
}

void AutoPlay::Stroll(engine::Scene& scene, TovrinInputs& record, engine::Vec3 here) {
    // Nothing on offer: a wander, turning now one way and now the other, and away from what holds it.
    const double now = engine::Time::Now();
    if (glm::distance(here, _lastPlace) > 0.25f) {
        _lastPlace = here;
        _lastProgress = now;
    }
    if (now >= _strollUntil || now - _lastProgress > kStuckAfter) {
        const bool held = now - _lastProgress > kStuckAfter;
        _strollTurn = held ? (NextRandom() < 0.5f ? -kMaxTurn : kMaxTurn) : (NextRandom() * 2.0f - 1.0f);
        _strollUntil = now + (held ? 0.5 : 1.5 + 2.0 * NextRandom());
        if (held) _lastProgress = now;
    }
    record.MoveInput(engine::Vec2{0.0f, 0.5f});
    record.SprintInput(false);
    Look(scene, _strollTurn, 0.0f);
}

void AutoPlay::Play(engine::Scene& scene, TovrinInputs& record) {
    const double now = engine::Time::Now();
    engine::Node& cat = FirstPersonController::Instance->GetNode();
    const engine::Vec3 here = cat.GetTransform().Position();
    record.JumpInput(false);
    CatPlayer* player = CatPlayer::Instance;
    Granny* granny = Granny::Instance && Granny::Instance->IsLive() ? Granny::Instance : nullptr;
    // The sandbox's granny keeps her working mood apart; the pan in her hand is what a player sees.
    const auto* sandboxGranny = dynamic_cast<const GrannySandbox*>(granny);
    const bool hunted =
        granny && (sandboxGranny ? sandboxGranny->WorkingMood() : granny->grannyMood) == GrannyMood::Angry;
    if (!hunted) {
        if (_calmSince < 0.0) _calmSince = now;
    } else {
        _calmSince = -1.0;
    }
    // A new hunt: in the sandbox the cat now and then stays out and lets her pan reach it.
    if (hunted && !_wasHunted) {
        _bold = _plan.mode == GameMode::Sandbox && NextRandom() < kBoldShare;
        _pounce = _bold && NextRandom() < 0.5f;
        engine::Log::Debug(std::string("autoplay: the granny hunts; ") +
                           (_bold ? (_pounce ? "the cat stays out and leaps at her" : "the cat stays out")
                                  : "the cat hides"));
    }
    _wasHunted = hunted;

    // In a box: wait for her to calm down, then out.
    if (player && player->InBox()) {
        record.MoveInput(engine::Vec2{0.0f});
        record.SprintInput(false);
        if (_inBoxSince < 0.0) {
            _inBoxSince = now;
            ++_hides;
        }
        if (now - _inBoxSince >= kMinInBox && _calmSince >= 0.0 && now - _calmSince >= kCalmBeforeLeaving) {
            TapButtonFor(scene, {"GetOutOfBox"});
        }
        return;
    }
    _inBoxSince = -1.0;

    // The first visit's tutorial: the pot it points at, then the box.
    const Tutorial* tutorial =
        Tutorial::Instance && Tutorial::Instance->IsLive() ? Tutorial::Instance : nullptr;
    const bool tutorialBox =
        tutorial && !tutorial->tutorialComplete && tutorial->tutorialStage == 1 && tutorial->box.Get();
    if (tutorial && !tutorial->tutorialComplete && tutorial->tutorialStage == 0 &&
        tutorial->flowerPot.Get() && !tutorial->flowerPot.Get()->activated &&
        _object.Get() != tutorial->flowerPot.Get()) {
        _object = tutorial->flowerPot.Get();
        _goal = Goal::Object;
        _goalSince = now;
        _nearSince = -1.0;
        _lastPath = -1.0;
    }
    if (tutorialBox && _box.Get() != tutorial->box.Get()) {
        _box = tutorial->box.Get();
        _goal = Goal::Box;
        _goalSince = now;
        _lastPath = -1.0;
    }

    // On a bed or a table top, where the floor's paths do not reach: down first, as a player would.
    if (now >= _nextFloorCheck) {
        _nextFloorCheck = now + kFloorCheckEvery;
        const bool stranded = !OnFloor(scene, here);
        if (_stranded && !stranded) {
            // Down: what was given up from up there had no path, and is on offer again at once.
            ++_descents;
            engine::Log::Debug("autoplay: down on the floor at " + std::to_string(here.x) + ", " +
                               std::to_string(here.z));
            _avoid.clear();
            _descending = false;
            _triedDown.clear();
            if (_goal == Goal::Object) _goal = Goal::None;
            _nextAct = now;
        }
        _stranded = stranded;
    }
    if (_stranded && GetDown(scene, record, cat)) return;

    // The rival hisses as long as the cat stays near; a player leaves it be and walks off a little way (and
    // what it was after, past the rival, waits).
    const CatOpponent* rival =
        CatOpponent::Instance && CatOpponent::Instance->IsLive() ? CatOpponent::Instance : nullptr;
    if (rival && rival->currentState == CatOpponent::CatState::Hissing && !hunted) {
        if (_hissedSince < 0.0) _hissedSince = now;
        if (now - _hissedSince > kHissedFor && now >= _keepAwayUntil) {
            // The nearest floor the cat can walk to well out of the rival's range (a wall behind the cat
            // leaves only ways round it).
            const engine::Vec3 from = rival->GetTransform().Position();
            engine::Vec3 away = here - from;
            away.y = 0.0f;
            away = glm::length(away) > 1e-3f ? glm::normalize(away) : engine::Vec3{1.0f, 0.0f, 0.0f};
            _awayTo = here + away * (rival->hissDistance + 1.0f);
            if (const auto* nav = scene.FindSystem<engine::NavMeshSystem>(); nav && nav->IsBuilt()) {
                float best = 1e9f;
                for (float radius : {2.0f, 3.0f, 4.0f, 5.5f}) {
                    for (int i = 0; i < 16; ++i) {
                        const float angle = glm::radians(22.5f * static_cast<float>(i));
                        engine::Vec3 onMesh;
                        if (!nav->NearestOnMesh(
                                here + engine::Vec3{std::sin(angle) * radius, 0.0f, std::cos(angle) * radius},
                                onMesh)) {
                            continue;
                        }
                        if (FlatDistance(onMesh, from) < rival->hissDistance + 1.0f) continue;
                        engine::NavPath path;
                        if (nav->FindPath(here, onMesh, path) != engine::NavPathStatus::Complete) continue;
                        const float length = path.Length();
                        if (length < best) {
                            best = length;
                            _awayTo = onMesh;
                        }
                    }
                    if (best < 1e8f) break;
                }
            }
            _keepAwayUntil = now + kKeepAway;
            _hissedSince = now;
            if (_object.Get() && _goal == Goal::Object) _avoid.emplace_back(_object, now + kAvoidFor);
            _goal = Goal::None;
            _lastPath = -1.0;
            engine::Log::Debug("autoplay: the rival hisses; away toward " + std::to_string(_awayTo.x) + ", " +
                               std::to_string(_awayTo.z));
        }
    } else {
        _hissedSince = -1.0;
    }
    if (now < _keepAwayUntil && !hunted) {
        record.SprintInput(false);
        if (SteerAlongPath(scene, record, cat, _awayTo, 0.4f)) _keepAwayUntil = now;
        return;
    }

    // Hunted: to the nearest box, unless the bot means to be caught or goes on with its mischief.
    if ((hunted && _plan.aim != Aim::BlackWins && !_bold) || tutorialBox) {
        if (_goal != Goal::Box) {
            Box* nearest = nullptr;
            float best = 1e9f;
            for (Box* box : scene.FindAll<Box>()) {
                const float d = FlatDistance(here, box->GetTransform().Position());
                if (d < best) {
                    best = d;
                    nearest = box;
                }
            }
            _box = nearest;
            _goal = nearest ? Goal::Box : Goal::None;
            _goalSince = now;
            _lastPath = -1.0;
        }
        if (_box.Get()) {
            const engine::Vec3 at = _box.Get()->GetTransform().Position();
            record.SprintInput(true);
            if (SteerAlongPath(scene, record, cat, at, kBoxReach)) {
                TurnToward(cat, at, 0.5f);
                TapButtonFor(scene, {"HideInBox"});
            } else if (FlatDistance(here, at) < 2.0f) {
                TapButtonFor(scene, {"HideInBox"});
            }
            return;
        }
    }
    if (_goal == Goal::Box) _goal = Goal::None;

    // Out in the sandbox's hunt with her near: now and then a leap at her head, as a bold player tries.
    if (hunted && _bold && granny) {
        const engine::Vec3 her = granny->GetTransform().Position();
        const float apart = FlatDistance(here, her);
        if (apart < 0.6f && _pounce) {
            // Under her: straight up at her head, no turning about on the spot.
            record.MoveInput(engine::Vec2{0.0f, 0.3f});
            record.JumpInput(true);
            return;
        }
        if (apart < 2.2f && _pounce) {
            TurnToward(cat, her + engine::Vec3{0.0f, 1.5f, 0.0f}, 1.0f);
            const float facing = std::abs(Wrap(Yaw(her - here) - Yaw(cat.GetTransform().Forward())));
            record.SprintInput(true);
            record.MoveInput(engine::Vec2{0.0f, facing < 40.0f ? 1.0f : 0.0f});
            record.JumpInput(facing < 25.0f && apart < 1.4f);
            return;
        }
    }

    // Meaning to be caught: to her.
    if (hunted && _plan.aim == Aim::BlackWins && granny) {
        record.SprintInput(false);
        SteerAlongPath(scene, record, cat, granny->GetTransform().Position(), 0.8f);
        return;
    }

    // Mischief: the objects still on offer, one after another.
    ActionObject* object = _object.Get();
    if (_goal == Goal::Object && (!object || object->activated || now - _goalSince > kGiveUp)) {
        if (object && !object->activated) {
            std::string prompt = "no prompt";
            for (ActionButton* button : scene.FindAll<ActionButton>()) {
                const ActionObject* found = button->foundedActionObject.Get();
                prompt = std::string(button->image && button->image->IsEnabled() ? "prompt shown"
                                                                                 : "prompt hidden") +
                         " for " + (found ? found->GetNode().Path() : std::string("nothing"));
            }
            const float eyes =
                FirstPersonController::Instance && FirstPersonController::Instance->CameraTarget
                    ? glm::distance(FirstPersonController::Instance->CameraTarget->GetTransform().Position(),
                                    object->GetTransform().Position())
                    : -1.0f;
            engine::Log::Debug("autoplay: gives up on " + object->GetNode().Path() + " (" +
                               std::to_string(eyes) + " from the eyes, " + SightOf(*object) + ", " + prompt +
                               ")");
            _avoid.emplace_back(_object, now + kAvoidFor);
        }
        _goal = Goal::None;
    }
    if (_goal == Goal::None && now >= _nextAct) ChooseGoal(scene, here);
    object = _object.Get();
    if (_goal != Goal::Object || !object) {
        Stroll(scene, record, here);
        return;
    }
    record.SprintInput(false);
    const engine::Vec3 at = object->GetTransform().Position();
    const engine::Vec3 eyes = FirstPersonController::Instance->CameraTarget
                                  ? FirstPersonController::Instance->CameraTarget->GetTransform().Position()
                                  : here;
    // Within the prompt's reach: face it and wait for the prompt; edge closer now and then.
    if (glm::distance(eyes, at) > ActionButton::kReach - 0.3f) {
        SteerAlongPath(scene, record, cat, at, kObjectReach);
        _nearSince = -1.0;
        return;
    }
    // Near it for long without the prompt: it is not to be had from here.
    if (_nearSince < 0.0) _nearSince = now;
    if (now - _nearSince > kNearGiveUp) _goalSince = now - kGiveUp - 1.0;
    TurnToward(cat, at, 0.6f);
    const float facing = std::abs(Wrap(Yaw(at - here) - Yaw(cat.GetTransform().Forward())));
    const bool closer = FlatDistance(here, at) > kObjectReach && facing < 20.0f && NextRandom() < 0.3f;
    record.MoveInput(engine::Vec2{0.0f, closer ? 0.4f : 0.0f});
    // The prompt stands for it: press it (the desktop's act key presses the prompt).
    for (ActionButton* prompt : scene.FindAll<ActionButton>()) {
        if (prompt->image && prompt->image->IsEnabled() && prompt->foundedActionObject.Get() == object &&
            _pending.empty()) {
            PressKey("E");
            ++_actPresses;
            engine::Log::Debug("autoplay: acts on " + object->GetNode().Path());
            _nextAct = now + 1.0;
            _goal = Goal::None;
            return;
        }
    }
}

}  // namespace game
