// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "game/objects/ActionObject.h"
#include "game/player/Box.h"
#include "game/shell/GameMode.h"

namespace engine {
class Engine;
class Scene;
class Node;
}  // namespace engine

namespace game {

class TovrinInputs;

// The game playing itself, as a player would: it only ever works the controls a player has (the cat's
// input record, which the joystick, the look and the jump and sprint buttons write; taps on the screen's
// buttons; the act key that presses the action prompt) and never calls the game to act. It looks at the
// game to decide: where the objects, the boxes, the granny and the rival are. In the menu it answers the
// analytics question, turns the mode button to its mode and plays; in a cut scene it skips; in the house it
// walks the navigation mesh's paths to the objects still on offer, turns to each and acts on it, hides in a
// box while the granny hunts, and in the story pushes toward an ending (hiding for the ginger cat's win,
// letting her catch it for the black cat's). In the sandbox it now and then stays out while she hunts and
// goes on with its mischief, so her pan reaches it. It looks about with a gamepad's right stick, as a player
// with a pad does. Stranded on a piece of furniture, where the floor's paths do not reach, it steps and
// jumps down to the floor as a player would, and then chooses again. Any touch or key of a real player hands
// control back.
//
// Its choices come from its own random sequence, seeded from the run's seed, so a run with the bot is as
// repeatable as any other, and the game's own sequence is left alone.
class AutoPlay {
public:
    enum class Aim { Any, GingerWins, BlackWins };
    struct Plan {
        GameMode mode = GameMode::Sandbox;
        Aim aim = Aim::Any;
        std::uint64_t seed = 1;
    };

    static AutoPlay& Get();

    // Hooks the bot into the engine's frame once; it does nothing until started.
    void Attach(engine::Engine& engine);
    // The engine the bot is attached to goes away.
    void Detach();
    void Start(const Plan& plan);
    // Lets go of every control it holds and stops.
    void Stop();
    bool Active() const { return _active; }
    // Whether a real player touched the screen or pressed a key since the bot started, handing control back.
    bool HandedBack() const { return _handedBack; }

    // Leaves an object alone for `seconds`, as it does one it could not get the prompt for.
    void GiveUp(ActionObject& object, double seconds);

    // What it did, for the soak's report.
    int ActPresses() const { return _actPresses; }
    int Hides() const { return _hides; }
    // Times it found itself stranded off the floor's paths and got down.
    int Descents() const { return _descents; }

    // At the start of each frame, before the controls' input is read: the taps and keys it queues.
    void QueueInput(engine::Scene& scene);
    // After the controls' relays, before anyone reads the record: where the cat walks and looks.
    void DriveRecord(engine::Scene& scene);

private:
    enum class Goal { None, Object, Box, Granny };
    void Play(engine::Scene& scene, TovrinInputs& record);
    bool TapButtonFor(engine::Scene& scene, const std::vector<std::string>& operations);
    void Tap(engine::Vec2 screen);
    void PressKey(const std::string& key);
    void ChooseGoal(engine::Scene& scene, engine::Vec3 from);
    bool SteerAlongPath(engine::Scene& scene, TovrinInputs& record, engine::Node& cat, engine::Vec3 target,
                        float arriveWithin);
    void TurnToward(engine::Node& cat, engine::Vec3 point, float speedScale);
    // Turns the view by about these degrees a frame (yaw to the right, pitch down) with the right stick.
    void Look(engine::Scene& scene, float yawDegrees, float pitchDegrees);
    // Whether the cat stands where the floor's paths reach the boxes (not on a bed or a table top).
    bool OnFloor(engine::Scene& scene, engine::Vec3 here);
    // Stranded: walks, and jumps when it must, to the nearest floor it can see below; false once down.
    bool GetDown(engine::Scene& scene, TovrinInputs& record, engine::Node& cat);
    void Stroll(engine::Scene& scene, TovrinInputs& record, engine::Vec3 here);
    float NextRandom();
    bool SawPlayer();

    engine::Engine* _engine = nullptr;
    Plan _plan;
    bool _active = false;
    bool _handedBack = false;
    // Queued for the next frame: taps (a finger down now, up a few frames later) and key presses.
    struct Pending {
        int framesLeft = 0;
        bool touch = false;
        engine::Vec2 at{0.0f};
        std::string key;
    };
    std::vector<Pending> _pending;
    std::vector<std::string> _myKeysThisFrame;
    bool _myTouchThisFrame = false;
    double _nextUiTap = 0.0;  // game time before which no other button is tapped (one tap at a time)

    Goal _goal = Goal::None;
    // Weak: a scene that reloads (the sandbox after a strike) takes its objects with it.
    engine::Ref<ActionObject> _object;
    engine::Ref<Box> _box;
    std::vector<std::pair<engine::Ref<ActionObject>, double>> _avoid;  // objects given up on, until when
    engine::Ref<engine::Component>
        _controller;  // the cat's controller the bot knew: a new one is a new scene
    double _goalSince = 0.0;
    double _nearSince = -1.0;
    double _lastPath = -1.0;
    std::vector<engine::Vec3> _corners;
    std::size_t _corner = 0;
    engine::Vec3 _lastPlace{0.0f};
    double _lastProgress = 0.0;
    double _unstickUntil = 0.0;
    float _unstickSide = 1.0f;
    int _unstickTries = 0;
    double _inBoxSince = -1.0;
    double _calmSince = 0.0;
    double _nextAct = 0.0;
    // The right stick as the bot holds it, and as it last told the game.
    engine::Vec2 _stick{0.0f};
    engine::Vec2 _stickSent{0.0f};
    // Off the floor's paths: whether it was last time it looked, when it looks again, where it means to get
    // down and the ways down it has tried.
    bool _stranded = false;
    double _nextFloorCheck = 0.0;
    bool _descending = false;
    engine::Vec3 _down{0.0f};
    std::vector<engine::Vec3> _triedDown;
    double _downSince = 0.0;
    // The stroll's turn while nothing is on offer, and when it changes.
    float _strollTurn = 0.0f;
    double _strollUntil = 0.0;
    // The rival hissing at the cat: since when, and until when the cat keeps away from it.
    double _hissedSince = -1.0;
    double _keepAwayUntil = 0.0;
    engine::Vec3 _awayTo{0.0f};
    // This hunt: whether the cat stays out of the boxes and goes on with its mischief.
    bool _wasHunted = false;
    bool _bold = false;
    bool _pounce = false;  // and leaps at her head when she comes near
    std::string _scene;
    std::uint64_t _random = 1;
    int _actPresses = 0;
    int _hides = 0;
    int _descents = 0;
};

}  // namespace game
