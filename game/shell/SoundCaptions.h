// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"
#include "engine/ui/UiRect.h"

namespace engine {
class AudioSource;
class Node;
}  // namespace engine

namespace game {

// Captions for the sounds that matter to a cat who cannot hear them: the granny's "hmm?", her footsteps
// behind the cat, the rival's hiss and a crash. Each shows for a while as a small card at the edge of the
// screen on the side the sound came from, with an arrow pointing there, turning as the cat turns. Off until
// the player switches "captions" on in the settings. The same sound again while its card shows keeps it
// up and moves it to where the sound is now. Footsteps the cat can see (in front of it) get no caption.
//
// Put it on a full-screen rectangle of the play canvas; it makes its cards under its node.
class SoundCaptions final : public engine::Component {
public:
    // A caption on screen: what it says, where its sound was, how long it has shown.
    struct Shown {
        std::string text;
        engine::Vec3 position{0.0f};
        float age = 0.0f;
    };

    float captionTime = 2.5f;                // seconds a card stays up
    engine::Vec2 edgeMargin{240.0f, 80.0f};  // from the screen's edge to a card's centre
    float fontSize = 40.0f;                  // the cards' letters

    std::vector<Shown> shown;  // run-time: the cards up now, oldest first

    static const engine::FieldTable& Fields();

    // What a sound's caption says, "" for a sound without one: by the clip's name.
    static std::string CaptionFor(const std::string& clipName);
    // Where a card for a sound at `position` stands: a point of the canvas (canvas units from its centre),
    // and the way its arrow points (a unit vector, x right, y up), from the listener's pose.
    void Place(engine::Vec3 position, engine::Vec2& at, engine::Vec2& pointing) const;
    // Where a card stands for a sound the way `way` points on the screen (x right, y up: ahead is up), in
    // canvas units from the canvas's centre.
    engine::Vec2 EdgePoint(engine::Vec2 way) const;
    // The screen rectangle a card covers there, in pixels (the controls keep clear of it).
    engine::Rect CardScreenRect(engine::Vec2 way) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    static constexpr int kCards = 3;  // cards at most at once

    void Heard(const engine::AudioSource& source);
    void Show();
    engine::Node* Card(int index);
};

}  // namespace game
