// SPDX-License-Identifier: MIT
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// Writes mono samples in [-1, 1] as a 16-bit PCM WAV file (values beyond are clipped). False with `error`
// when the file cannot be written.
bool WriteWav(const std::filesystem::path& file, const std::vector<float>& samples, int sampleRate, std::string& error);

}  // namespace engine
