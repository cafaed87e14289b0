// SPDX-License-Identifier: MIT
// Input scripts, and the settings store opening a damaged file (the same bytes as the file and as its
// backup).
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/core/Prefs.h"
#include "engine/runtime/InputScript.h"
#include "tools/fuzz/FuzzKinds.h"

namespace {
// The settings store's folder for the run, in memory where the system has such a folder.
std::filesystem::path& SettingsDir() {
    static std::filesystem::path dir;
    return dir;
}

void Write(const std::filesystem::path& file, std::string_view text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
}

void Empty(const std::filesystem::path& dir) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error))
        std::filesystem::remove_all(entry, error);
}
}  // namespace

namespace fuzz {

void SetupRunKinds() {
    std::error_code error;
    const std::filesystem::path shm = "/dev/shm";
    const std::filesystem::path base =
        std::filesystem::is_directory(shm, error) ? shm : std::filesystem::temp_directory_path();
    std::string pattern = (base / "gingerpaw-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data())) SettingsDir() = pattern;
    // Removed when the run ends (a crash leaves it for the look at what happened).
    std::atexit([] {
        std::error_code ignored;
        if (!SettingsDir().empty()) std::filesystem::remove_all(SettingsDir(), ignored);
    });
}

void RunInputScript(std::string_view text) {
    std::string error;
    (void)engine::InputScript::Parse(std::string(text), "fuzz.json", error);
}

void RunSettings(std::string_view text) {
    const std::filesystem::path& dir = SettingsDir();
    if (dir.empty()) return;
    Empty(dir);
    Write(dir / "prefs.json", text);
    Write(dir / "prefs.json.bak", text);
    engine::Prefs::Open(dir);
    (void)engine::Prefs::GetInt("music_on", 1);
    engine::Prefs::SetInt("music_on", 0);
    engine::Prefs::Shutdown();
    Empty(dir);
}

}  // namespace fuzz
