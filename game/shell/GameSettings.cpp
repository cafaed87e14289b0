// SPDX-License-Identifier: MIT
#include "game/shell/GameSettings.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Prefs.h"
#include "engine/ui/UiText.h"

namespace game::settings {
namespace {
float DensityFactor(float screenDpi) {
    return screenDpi > 0.0f ? kReferenceDpi / screenDpi : 1.0f;
}
}  // namespace

int Read(std::string_view key, int low, int high, int fallback) {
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
    engine::UiText::SetTextScale(static_cast<float>(percent) / 100.0f);
}

void ApplyAll() {
    ApplySound();
    ApplyText();
}

LookSettings Look(float screenDpi) {
    LookSettings look;
    look.scale = static_cast<float>(Read(kLookSensitivity, 25, 300, 100)) / 100.0f * DensityFactor(screenDpi);
    look.signX = Read(kInvertLookX, 0, 1, 0) == 1 ? -1.0f : 1.0f;
    look.signY = Read(kInvertLookY, 0, 1, 0) == 1 ? -1.0f : 1.0f;
    return look;
}

float LookLeapPixels(float screenDpi) {
    return 100.0f / DensityFactor(screenDpi);
}

int FrameRateCap() {
    const int stored = engine::Prefs::GetInt(kFrameRate, 60);
    if (stored <= 0) return 0;
    return stored < 45 ? 30 : 60;
}

bool AnalyticsConsented() {
    return engine::Prefs::GetInt(kAnalyticsConsent, 0) == 1;
}
bool AnalyticsAsked() {
    return engine::Prefs::HasKey(kAnalyticsConsent);
}

}  // namespace game::settings
