// SPDX-License-Identifier: MIT
#pragma once
#include <filesystem>
#include <initializer_list>
#include <utility>

#include "engine/core/Paths.h"
#include "engine/core/Prefs.h"
#include "tests/support/TempDir.h"

namespace testing_support {

// The data folder and the settings store of one test, in a temporary folder of its own: what the game
// stores while the test runs (the mischief ticks, the switches) never reaches the developer's own settings
// or another test's. Declare it before the engine, so that it outlives it. Given a folder, it opens the
// settings kept there instead (a second run of the game on the same device).
class ScopedSettings {
public:
    explicit ScopedSettings(std::filesystem::path dir = {})
        : _path(dir.empty() ? _dir.Path() : std::move(dir)) {
        engine::Paths::SetDataDir(_path);
        engine::Prefs::Open(_path);
    }
    ~ScopedSettings() {
        engine::Prefs::Shutdown();
        engine::Paths::SetDataDir({});
    }
    ScopedSettings(const ScopedSettings&) = delete;
    ScopedSettings& operator=(const ScopedSettings&) = delete;

    // The data folder in use.
    const std::filesystem::path& Path() const { return _path; }

private:
    TempDir _dir;
    std::filesystem::path _path;
};

// Leaves `values` in the settings store kept in `dir`, as an earlier run of the game on that device would
// (a player who already answered the analytics question, for runs of the built game).
inline void StoreSettings(const std::filesystem::path& dir,
                          std::initializer_list<std::pair<const char*, int>> values) {
    engine::Prefs::Open(dir);
    for (const auto& [key, value] : values) engine::Prefs::SetInt(key, value);
    engine::Prefs::Flush();
    engine::Prefs::Shutdown();
}

}  // namespace testing_support
