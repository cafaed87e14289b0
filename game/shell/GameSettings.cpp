// SPDX-License-Identifier: MIT
#include "game/shell/GameSettings.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Prefs.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiText.h"

namespace game::settings {
namespace {
// Turns stored whole numbers into engine state and into values that callers ask for. The Apply
// functions push sound, text scale and quality into engine-wide setters; the others compute their
// result afresh on each call. Nothing is cached here, so a changed sound, text or quality setting
// takes effect only when its Apply function runs again. The battery saver overrides quality and
// frame rate as they are read, leaving the stored choices untouched.
float DensityFactor(float screenDpi) {
    return screenDpi > 0.0f ? kReferenceDpi / screenDpi : 1.0f;
}
}  // namespace

int Read(std::string_view key, int low, int high, int fallback) {
    // The fallback is clamped too, and low must not exceed high, or std::clamp is undefined.
    return std::clamp(engine::Prefs::GetInt(key, fallback), low, high);
}

void ApplySound() {
    const float musicOn = Read(kMusicOn, 0, 1, 1);
    engine::AudioSource::SetBusVolume(engine::AudioSource::Bus::Music,
                                      musicOn * static_cast<float>(Read(kMusicVolume, 0, 100, 100)) / 100.0f);
    engine::AudioSource::SetBusVolume(engine::AudioSource::Bus::Effects,
                                      static_cast<float>(Read(kEffectsVolume, 0, 100, 100)) / 100.0f);
    engine::Audio::SetMasterVolume(static_cast<float>(Read(kSoundOn, 0, 1, 1)));
}

void ApplyText() {
    // 100, 125 or 150 %: a value between steps (never written by the game) goes to the step below it.
    const int percent = Read(kTextSize, 100, 150, 100) / 25 * 25;
    // The integer division drops the remainder: a stored 140 becomes 5 * 25 = 125, a scale of
    // 1.25.
    engine::UiText::SetTextScale(static_cast<float>(percent) / 100.0f);
}

QualityPreset PresetOf(Quality quality) {
    switch (quality) {
        case Quality::Low:
            return QualityPreset{false, 512, 0.6f, 0.35f};
        case Quality::Medium:
            return QualityPreset{true, 512, 0.8f, 0.6f};
        case Quality::High:
            break;
    }
    // High leaves the switch to land here, as would a value outside the enum.
    return QualityPreset{true, 1024, 1.0f, 1.0f};
}

bool BatterySaverOn() {
    return Read(kBatterySaver, 0, 1, 0) == 1;
}

Quality QualityInForce() {
    if (BatterySaverOn()) return Quality::Low;
    return static_cast<Quality>(Read(kQuality, 0, 2, 2));
}

void ApplyQuality() {
    const QualityPreset preset = PresetOf(QualityInForce());
    engine::Renderer::SetQuality({preset.shadows, preset.shadowMapSize, preset.renderScale});
    engine::ParticleEmitter::SetAmount(preset.particles);
}

void ApplyAll() {
    ApplySound();
    ApplyText();
    ApplyQuality();
}

LookSettings Look(float screenDpi) {
    LookSettings look;
    look.scale = static_cast<float>(Read(kLookSensitivity, 25, 300, 100)) / 100.0f * DensityFactor(screenDpi);
    look.signX = Read(kInvertLookX, 0, 1, 0) == 1 ? -1.0f : 1.0f;
    look.signY = Read(kInvertLookY, 0, 1, 0) == 1 ? -1.0f : 1.0f;
    return look;
}

float LookLeapPixels(float screenDpi) {
    // Dividing undoes the density factor: at 192 dpi it is 0.5, giving 200 pixels; an unknown
    // density gives 100.
    return 100.0f / DensityFactor(screenDpi);
}

int FrameRateCap() {
    if (BatterySaverOn()) return 30;
    const int stored = engine::Prefs::GetInt(kFrameRate, 60);
    if (stored <= 0) return 0;
    // The split lies midway between the two caps: 44 gives 30, while 45 and 120 both give 60.
    return stored < 45 ? 30 : 60;
}

bool AnalyticsConsented() {
    return engine::Prefs::GetInt(kAnalyticsConsent, 0) == 1;
}
bool AnalyticsAsked() {
    return engine::Prefs::HasKey(kAnalyticsConsent);
}

}  // namespace game::settings
