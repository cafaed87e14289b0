// SPDX-License-Identifier: MIT
#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace engine {

// The persistent key-value store: integers under text keys, kept in "prefs.json" in the user's data folder.
//
// A flush never leaves a half-written file behind: it writes "prefs.json.tmp", syncs it, copies the file it
// replaces to "prefs.json.bak" (also synced), renames the new file over the old one and syncs the folder.
// At load a damaged file (not JSON, the wrong shape, a checksum that does not match) is renamed to
// "prefs.json.damaged-N" (N from 1 to 999; with all taken, the one set aside longest ago is replaced) with
// a log line, and the backup is used; with no good backup, the defaults (no keys). The stray temporary files
// of an interrupted flush ("prefs.json.tmp", "prefs.json.bak.tmp") are ignored and removed.
// The store also saves itself when the game quits (Shutdown). Keys are never deleted.
class Prefs {
public:
    static bool HasKey(std::string_view key);
    // The stored value, or `fallback` when the key is absent.
    static int GetInt(std::string_view key, int fallback = 0);
    static void SetInt(std::string_view key, int value);
    // Writes the store to disk now. Returns false (and logs) when the disk refused; the values stay in
    // memory.
    static bool Flush();

    // Loads the store from `dir` (the data folder), replacing what is in memory.
    static void Open(const std::filesystem::path& dir);
    // Flushes if anything changed since the last flush, then forgets the folder.
    static void Shutdown();
    static const std::filesystem::path& File();
    static const std::map<std::string, int, std::less<>>& All();

private:
    static bool LoadFrom(const std::filesystem::path& file, std::string& problem);
};

}  // namespace engine
