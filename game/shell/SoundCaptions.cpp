// SPDX-License-Identifier: MIT
#include "game/shell/SoundCaptions.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiArrow.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "game/shell/GameSettings.h"

namespace game {
namespace {
// Turns sounds that start playing into short text cards along the screen's edge. A play observer
// hands each started source to Heard, which filters it and stores text, position and age in the
// shared list. Show then redraws the cards from that list, and OnUpdate ages the entries and calls
// Show again each frame while there are some. The stored position is fixed in the world, but
// placement reads the listener's pose afresh, so cards and arrows swing round as the listener
// turns. Card nodes are built on first need, then hidden and reused.
constexpr engine::Vec2 kCardSize{380.0f, 76.0f};  // canvas units
constexpr float kArrowSize = 56.0f;               // canvas units

// A search backwards from position 0 can match only at the very start, so a non-match costs no
// scan of the rest of the string.
bool StartsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}
}  // namespace

const engine::FieldTable& SoundCaptions::Fields() {
    static const engine::FieldTable table = engine::FieldTable::Of<SoundCaptions>()
                                                .Config("captionTime", &SoundCaptions::captionTime)
                                                .Unit("s")
                                                .Config("edgeMargin", &SoundCaptions::edgeMargin)
                                                .Unit("canvas units")
                                                .Config("fontSize", &SoundCaptions::fontSize)
                                                .Unit("canvas units")
                                                .Build();
    return table;
}

// Footsteps match by prefix, so numbered or otherwise varied clips share one caption; the other
// names must match exactly. The "Footsteps" text is also compared in Heard, so changing it here
// alone would switch off the filter for steps ahead of the cat.
std::string SoundCaptions::CaptionFor(const std::string& clipName) {
    if (clipName == "sounds/granny_hmm") return "Granny: \"Hmm?\"";
    if (StartsWith(clipName, "sounds/footstep_")) return "Footsteps";
    if (clipName == "sounds/cat_hiss") return "Hiss!";
    for (const char* crash :
         {"sounds/flower_pot_break", "sounds/lamp_break", "sounds/tv_fall", "sounds/chandelier_crash"}) {
        if (clipName == crash) return "Crash!";
    }
    return {};
}

// The callback captures this component by pointer, so it must not stay registered once the
// component is disabled; OnDisable replaces it with an empty one.
void SoundCaptions::OnEnable() {
    engine::AudioSource::SetPlayObserver([this](const engine::AudioSource& source) { Heard(source); });
}

void SoundCaptions::OnDisable() {
    engine::AudioSource::SetPlayObserver({});
    // Show hides the cards that have no entry, so the list has to be emptied first for every card
    // to go.
    shown.clear();
    Show();
}

void SoundCaptions::Heard(const engine::AudioSource& source) {
    // Sources without a clip have no name to look up, so they stop here along with everything
    // heard while the setting is not 1.
    if (settings::Read(settings::kCaptions, 0, 1, 0) != 1 || !source.clip) return;
    const std::string text = CaptionFor(source.clip->Name());
    if (text.empty()) return;
    const engine::Vec3 position = source.GetNode().GetTransform().Position();
    if (text == "Footsteps") {
        // Only the steps the cat cannot see coming: behind it or beside it.
        const engine::Audio::ListenerPose ear = engine::Audio::Listener();
        // Only the sign of the dot product matters. With forward (0, 0, 1), a step at (0, 0, 2)
        // from the ear gives 2 and is dropped, while one at (3, 0, 0) gives 0 and is kept as
        // beside the cat.
        if (glm::dot(position - ear.position, ear.forward) > 0.0f) return;
    }
    // Entries are matched by caption text, not by clip, so a breaking lamp and a falling
    // television share one "Crash!" card.
    auto same = std::find_if(shown.begin(), shown.end(), [&](const Shown& s) { return s.text == text; });
    if (same != shown.end()) shown.erase(same);
    // This runs after the repeat is removed, so a repeated sound never pushes out a different
    // caption. Entries are only appended, so the front one is the oldest and goes when the list is
    // full.
    if (static_cast<int>(shown.size()) >= kCards) shown.erase(shown.begin());
    shown.push_back(Shown{text, position, 0.0f});
    Show();
}

void SoundCaptions::OnUpdate() {
    // Returning early is enough for an empty list: the update that removes the last entry still
    // reaches Show below, which hides its card.
    if (shown.empty()) return;
    for (Shown& s : shown) s.age += engine::Time::DeltaTime();
    std::erase_if(shown, [&](const Shown& s) { return s.age >= captionTime; });
    Show();
}

// Projects the sound onto the listener's right and forward axes and leaves out the part along the
// third axis. A sound straight above a level listener therefore has almost no length on the screen
// and falls back to pointing ahead.
void SoundCaptions::Place(engine::Vec3 position, engine::Vec2& at, engine::Vec2& pointing) const {
    const engine::Audio::ListenerPose ear = engine::Audio::Listener();
    const engine::Vec3 forward = engine::SafeNormalize(ear.forward);
    // The order of the cross product gives the handedness: up (0, 1, 0) with forward (0, 0, 1)
    // yields (1, 0, 0). Swapping the operands would mirror left and right.
    const engine::Vec3 right = engine::SafeNormalize(glm::cross(ear.up, forward));
    // Left-handed: forward +z, up +y, right +x.
    const engine::Vec3 toSound = position - ear.position;
    // Ahead is up the screen, behind is down, and the sides are the sides.
    engine::Vec2 way{glm::dot(toSound, right), glm::dot(toSound, forward)};
    const float length = std::sqrt(way.x * way.x + way.y * way.y);
    way = length > 1e-4f ? way / length : engine::Vec2{0.0f, 1.0f};
    pointing = way;
    at = EdgePoint(way);
}

engine::Vec2 SoundCaptions::EdgePoint(engine::Vec2 way) const {
    const float length = std::sqrt(way.x * way.x + way.y * way.y);
    // Normalised here as well as in Place, because CardScreenRect passes on a direction of
    // whatever length its caller gave.
    way = length > 1e-4f ? way / length : engine::Vec2{0.0f, 1.0f};
    const auto* canvas = GetNode().GetComponentInParent<engine::Canvas>();
    // Without a canvas above the node, a size of 1920 by 1080 stands in, so a position can still
    // be worked out.
    const engine::Vec2 size = canvas ? canvas->Size() : engine::Vec2{1920.0f, 1080.0f};
    // The clamp at 0 keeps a canvas smaller than its margins from turning the frame inside out;
    // its cards then gather at the centre.
    const engine::Vec2 half{std::max(size.x * 0.5f - edgeMargin.x, 0.0f),
                            std::max(size.y * 0.5f - edgeMargin.y, 0.0f)};
    // Out along the way until the first edge of the inner frame.
    const float tx = std::abs(way.x) > 1e-4f ? half.x / std::abs(way.x) : 1e9f;
    // The smaller factor is the edge reached first. On a 1920 by 1080 canvas with margins 240 and
    // 80 the half frame is 720 by 460. The way (0.6, 0.8) gives 1200 and 575, so the card stands
    // at (345, 460). A component near zero gets a huge factor and so never decides.
    const float ty = std::abs(way.y) > 1e-4f ? half.y / std::abs(way.y) : 1e9f;
    return way * std::min(tx, ty);
}

engine::Rect SoundCaptions::CardScreenRect(engine::Vec2 way) const {
    const auto* canvas = GetNode().GetComponentInParent<engine::Canvas>();
    const float factor = canvas ? canvas->ScaleFactor() : 1.0f;
    // EdgePoint counts from the canvas centre in canvas units, so it is scaled to pixels before
    // the screen's centre is added. At a factor of 0.5 the card covers 190 by 38 pixels.
    const engine::Vec2 centre = engine::Canvas::ScreenSize() * 0.5f + EdgePoint(way) * factor;
    const engine::Vec2 size = kCardSize * factor;
    return engine::Rect{centre - size * 0.5f, size};
}

// Finds the card by its name among the children and builds it only when there is none, so repeated
// calls do not add nodes. Show looks up the same "Caption" and "Arrow" and "Label" names, so they
// must change together.
engine::Node* SoundCaptions::Card(int index) {
    const std::string name = "Caption" + std::to_string(index);
    for (engine::Node* child : GetNode().Children()) {
        if (child->Name() == name) return child;
    }
    engine::Scene& scene = GetScene();
    engine::Node& card = scene.CreateNode(name, &GetNode());
    card.SetLayer(GetNode().Layer());
    auto& rect = card.AddComponent<engine::UiRect>();
    // Anchored to the middle of the parent, because Place gives offsets from the canvas centre.
    rect.anchorMin = rect.anchorMax = {0.5f, 0.5f};
    rect.sizeDelta = kCardSize;
    auto& back = card.AddComponent<engine::UiImage>();
    back.shape = engine::UiImage::Shape::RoundedRectangle;
    // A radius of half the height, 38, makes both ends of the card full half circles.
    back.cornerRadius = kCardSize.y * 0.5f;
    back.color = {0.17f, 0.1f, 0.06f, 0.82f};
    back.raycastTarget = false;

    engine::Node& arrowNode = scene.CreateNode("Arrow", &card);
    arrowNode.SetLayer(card.Layer());
    auto& arrowRect = arrowNode.AddComponent<engine::UiRect>();
    arrowRect.anchorMin = arrowRect.anchorMax = {0.0f, 0.5f};
    arrowRect.anchoredPosition = {kCardSize.y * 0.5f + 4.0f, 0.0f};
    arrowRect.sizeDelta = engine::Vec2{kArrowSize};
    auto& arrow = arrowNode.AddComponent<engine::UiArrow>();
    arrow.color = {1.0f, 0.66f, 0.36f, 1.0f};

    engine::Node& labelNode = scene.CreateNode("Label", &card);
    labelNode.SetLayer(card.Layer());
    auto& labelRect = labelNode.AddComponent<engine::UiRect>();
    labelRect.anchorMin = {0.0f, 0.0f};
    labelRect.anchorMax = {1.0f, 1.0f};
    labelRect.anchoredPosition = {kCardSize.y * 0.5f - 4.0f, 0.0f};
    // The label stretches with the card, so this is an inset: 380 - 84 leaves 296 units. With a
    // centred pivot and the shift of 34 it spans 76 to 372, clear of the arrow on the left.
    labelRect.sizeDelta = {-kCardSize.y - 8.0f, 0.0f};
    auto& label = labelNode.AddComponent<engine::UiText>();
    label.fontSize = fontSize;
    label.wrap = false;
    label.color = {1.0f, 0.97f, 0.93f, 1.0f};
    return &card;
}

void SoundCaptions::Show() {
    for (int i = 0; i < kCards; ++i) {
        const bool up = i < static_cast<int>(shown.size());
        // Card would create a missing node, so it is called only for slots in use; the unused ones
        // are merely looked up and hidden.
        engine::Node* card = up ? Card(i) : nullptr;
        if (!up) {
            const std::string name = "Caption" + std::to_string(i);
            for (engine::Node* child : GetNode().Children()) {
                if (child->Name() == name) child->SetActive(false);
            }
            continue;
        }
        card->SetActive(true);
        const Shown& s = shown[static_cast<std::size_t>(i)];
        engine::Vec2 at{0.0f};
        engine::Vec2 pointing{0.0f, 1.0f};
        Place(s.position, at, pointing);
        // Cards near the same spot step inwards so that none hides another.
        for (int j = 0; j < i; ++j) {
            engine::Vec2 other{0.0f};
            engine::Vec2 unused{0.0f};
            Place(shown[static_cast<std::size_t>(j)].position, other, unused);
            const engine::Vec2 gap = at - other;
            if (std::abs(gap.x) < kCardSize.x && std::abs(gap.y) < kCardSize.y)
                at.y += at.y > 0.0f ? -90.0f : 90.0f;
        }
        card->GetComponent<engine::UiRect>()->anchoredPosition = at;
        if (engine::Node* arrowNode = card->FindChild("Arrow")) {
            // With x first, the angle is 0 straight up and grows towards the right: (1, 0) gives a
            // quarter turn.
            arrowNode->GetComponent<engine::UiArrow>()->angle = std::atan2(pointing.x, pointing.y);
        }
        if (engine::Node* labelNode = card->FindChild("Label")) {
            auto* label = labelNode->GetComponent<engine::UiText>();
            label->text = s.text;
            // The last part of its time it fades.
            const float left = captionTime - s.age;
            // Opacity stays full until 0.4 seconds remain. With captionTime 2.5 and an age of 2.3,
            // 0.2 is left and alpha is 0.5. It is written on every call, so a reused card does not
            // keep the faded look of its last caption.
            const float alpha = std::clamp(left / 0.4f, 0.0f, 1.0f);
            label->color.a = alpha;
            // 0.82 is the resting opacity Card gives the background; the two values must agree, or
            // the card changes shade on its first update.
            card->GetComponent<engine::UiImage>()->color.a = 0.82f * alpha;
            card->FindChild("Arrow")->GetComponent<engine::UiArrow>()->color.a = alpha;
        }
    }
}

}  // namespace game
