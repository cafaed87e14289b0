// SPDX-License-Identifier: MIT
#pragma once
#include <string_view>

namespace game {

// The player's settings beyond the menu's two switches, kept in the same settings store as whole numbers,
// and what they do to the game. The switches' "music_on" and "sound_on" stay as they are and still decide:
// music plays at "music_on" times the music volume, and all sound at "sound_on" (the master volume).
//
//   key                 values                          absent
//   "music_volume"      0..100, percent of full          100
//   "effects_volume"    0..100, percent of full          100
//   "look_sensitivity"  25..300, percent of the default  100
//   "invert_look_x"     1 inverted, 0 not                0
//   "invert_look_y"     1 inverted, 0 not                0
//   "analytics_consent" 1 yes, 0 no; absent: not asked   (not asked: no analytics)
//   "text_size"         100, 125 or 150, percent          100
//   "captions"          1 captions of the key sounds, 0 none   0
//   "left_handed"       1 the controls mirrored, 0 not     0
//   "frame_rate"        30, 60 or 0 (unlimited), frames a second at most   60
//   "floating_joystick" 1 the stick comes to the thumb, 0 it stays put   0
//   "haptics"           1 a short buzz on a jump and a bump on a catch where the device can, 0 none   1
//   "quality"           0 low, 1 medium, 2 high (the look the game was made with)   2
//   "battery_saver"     1 on: 30 frames a second at most and the low quality, 0 off   0
//                       (the chosen "quality" and "frame_rate" stay stored and come back when it is off)
namespace settings {

inline constexpr std::string_view kMusicOn = "music_on";
inline constexpr std::string_view kSoundOn = "sound_on";
inline constexpr std::string_view kMusicVolume = "music_volume";
inline constexpr std::string_view kEffectsVolume = "effects_volume";
inline constexpr std::string_view kLookSensitivity = "look_sensitivity";
inline constexpr std::string_view kInvertLookX = "invert_look_x";
inline constexpr std::string_view kInvertLookY = "invert_look_y";
inline constexpr std::string_view kAnalyticsConsent = "analytics_consent";
inline constexpr std::string_view kTextSize = "text_size";
inline constexpr std::string_view kCaptions = "captions";
inline constexpr std::string_view kLeftHanded = "left_handed";
inline constexpr std::string_view kFrameRate = "frame_rate";
inline constexpr std::string_view kFloatingJoystick = "floating_joystick";
inline constexpr std::string_view kHaptics = "haptics";
inline constexpr std::string_view kQuality = "quality";
inline constexpr std::string_view kBatterySaver = "battery_saver";

// The screen density the touch look's sensitivity was tuned at (a desktop monitor); a screen of unknown
// density counts as this.
inline constexpr float kReferenceDpi = 96.0f;

// A stored setting read within its range: an absent key reads as `fallback`, a stored value outside
// [low, high] (never written by the game) is brought into it.
int Read(std::string_view key, int low, int high, int fallback);

// Sets the music and effects levels and the master volume from what is stored. Called at start and by
// every control that changes one of them.
void ApplySound();
// Sets the size of every label on every canvas from what is stored.
void ApplyText();
// Sets the renderer's shadows, shadow map and render scale and the share of particles from the quality in
// force (the low one while the battery saver is on).
void ApplyQuality();
// Everything stored that acts on the whole game (the sound, the text size, the quality), as the game starts.
void ApplyAll();

enum class Quality { Low = 0, Medium = 1, High = 2 };
// What each quality costs the renderer, and the share of particles it keeps.
struct QualityPreset {
    bool shadows = true;       // the sun casts shadows
    int shadowMapSize = 1024;  // texels a side of its shadow map
    float renderScale = 1.0f;  // share of the screen's size the 3D view is drawn at
    float particles = 1.0f;    // share of every effect's particles
};
QualityPreset PresetOf(Quality quality);
// The quality in force: the player's, or the low one while the battery saver is on.
Quality QualityInForce();
bool BatterySaverOn();

// How a finger's movement becomes a look: the factor on the scene's sensitivity (the player's sensitivity
// over the screen's density, so that one centimetre of swipe turns alike on every phone), and the signs.
struct LookSettings {
    float scale = 1.0f;  // look units per pixel, as a factor of the scene's sensitivity
    float signX = 1.0f;  // -1: inverted
    float signY = 1.0f;
};
// `screenDpi`: pixels per inch of the screen, 0 when the platform does not know.
LookSettings Look(float screenDpi);
// How far the look finger may move in one frame before the move counts as a leap (a finger put down
// elsewhere) and is dropped: 100 pixels at the reference density, the same length on every screen.
float LookLeapPixels(float screenDpi);

// The frame-rate cap in force: the player's choice of 30, 60, or 0 for unlimited (a stored value the game
// never writes reads as the nearest of these, 0 or less: unlimited); 30 while the battery saver is on.
int FrameRateCap();

// Whether the player agreed to analytics in the first-run question (or the switch).
bool AnalyticsConsented();
bool AnalyticsAsked();

}  // namespace settings
}  // namespace game
