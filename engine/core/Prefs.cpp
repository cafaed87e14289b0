// SPDX-License-Identifier: MIT
#include "engine/core/Prefs.h"

#include <fcntl.h>
#include <unistd.h>
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

#if defined(__EMSCRIPTEN__)
// In the browser the files live in memory until the page stores them: at once in its journal
// (localStorage), then in IndexedDB. 1 when the journal holds them.
EM_JS(int, PersistInBrowser, (const char* dir, const char* file),
      { return Module["gpPersist"] ? Module["gpPersist"](UTF8ToString(dir), UTF8ToString(file)) : 0; });
#endif

namespace engine {
namespace {
// Holds integer settings in one shared in-memory map and carries them to and from a checksummed
// JSON file. Getters, setters and Flush reach the map through TheStore, which opens it on first
// use; Open, LoadFrom and Shutdown use RawStore, so they never set off that opening themselves.
// Loading runs ReadFile and then Parse, first on the settings file, then on the backup, and ends
// with an empty map if neither is good. Saving serializes the whole map to a temporary file,
// refreshes the backup and renames the new file into place.
constexpr const char* kFormat = "gingerpaw-prefs";
constexpr int kVersion = 1;
// How many damaged files are kept beside the settings, as "prefs.json.damaged-1" and on.
constexpr int kDamagedSlots = 999;

struct Store {
    std::filesystem::path dir;
    // Empty means the store is not open; TheStore and Shutdown both test this.
    std::filesystem::path file;
    std::map<std::string, int, std::less<>> values;
    // Set when SetInt really changes something or Open had to use the backup, and cleared by a
    // successful Flush.
    bool dirty = false;
};
// Hands out the store without opening it. Open needs this, since it fills the very object that
// TheStore is waiting for.
Store& RawStore() {
    static Store store;
    return store;
}
// The store opens itself in the user's data folder on first use unless the app opened it somewhere else.
Store& TheStore() {
    Store& store = RawStore();
    // Open fills the same static object, so the reference taken above stays valid.
    if (store.file.empty()) Prefs::Open(Paths::DataDir());
    return store;
}

// Bitwise CRC-32 in its reflected form: starts from all ones, takes the low bit first and inverts
// the result.
std::uint32_t Crc32(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes) {
        crc ^= c;
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is mixed in only for a set bit, without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The compact text the checksum covers, such as {"a":1,"b":2}. Serialize and Parse must both use
// it, and a change to its form would make files already on disk fail their checksum.
std::string ValuesText(const std::map<std::string, int, std::less<>>& values) {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [key, value] : values) object[key] = value;
    return object.dump();
}

std::string Serialize(const std::map<std::string, int, std::less<>>& values) {
    nlohmann::json document;
    document["format"] = kFormat;
    document["version"] = kVersion;
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [key, value] : values) object[key] = value;
    document["values"] = object;
    // Covers the compact values only, not the indented document around them, so the layout of the
    // file does not affect it.
    document["crc32"] = Crc32(ValuesText(values));
    return document.dump(2) + "\n";
}

bool ReadFile(const std::filesystem::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    out = buffer.str();
    return true;
}

// Writes `bytes` to `path` and syncs it to the disk before returning.
bool WriteSynced(const std::filesystem::path& path, std::string_view bytes, std::string& problem) {
    // O_TRUNC empties a leftover file of the same name, so a longer old text leaves no tail behind
    // the new one.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        problem = "cannot create " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        // write may take fewer bytes than asked, so each pass continues from what has been written
        // so far.
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            // A signal interrupted the call before it wrote anything; the same bytes are tried
            // again.
            if (errno == EINTR) continue;
            problem = "cannot write " + path.string() + ": " + std::strerror(errno);
            ::close(fd);
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    // The callers rename this file over a good one, so its bytes must be on the disk first;
    // otherwise a power cut could leave the new name on incomplete data.
    if (::fsync(fd) != 0) {
        problem = "cannot sync " + path.string() + ": " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    return ::close(fd) == 0;
}

// Makes the folder's entry for `file` durable; in the browser, hands the file to the page's storage.
void SyncFolder(const std::filesystem::path& dir, [[maybe_unused]] const std::filesystem::path& file) {
#if defined(__EMSCRIPTEN__)
    PersistInBrowser(dir.c_str(), file.filename().c_str());
    return;
#endif
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // No failure is reported from here: the rename has already taken place, and only its
    // durability is at stake.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Parses a stored file; on failure says what was wrong.
bool Parse(const std::string& text, std::map<std::string, int, std::less<>>& values, std::string& problem) {
    std::string parseError;
    const std::optional<nlohmann::json> read = ParseJson(text, parseError);
    if (!read) {
        problem = parseError;
        return false;
    }
    const nlohmann::json& document = *read;
    // The order of these tests matters: operator[] on a const JSON value needs an object that
    // holds the key.
    if (!document.is_object() || !document.contains("format") || document["format"] != kFormat) {
        problem = "not a settings file (expected \"format\": \"gingerpaw-prefs\")";
        return false;
    }
    if (!document.contains("values") || !document["values"].is_object()) {
        problem = "no \"values\" object";
        return false;
    }
    // Filled apart from `values`, so a failure halfway leaves the caller's map as it was.
    std::map<std::string, int, std::less<>> parsed;
    for (const auto& [key, value] : document["values"].items()) {
        if (!value.is_number_integer()) {
            problem = "value of " + QuoteJson(key) + " is not an integer";
            return false;
        }
        // A value beyond 32 bits would come back as another number that could still match the checksum.
        const bool fits = value.is_number_unsigned() ? value.get<std::uint64_t>() <= INT32_MAX
                                                     : value.get<std::int64_t>() >= INT32_MIN &&
                                                           value.get<std::int64_t>() <= INT32_MAX;
        // For example, 4294967297 cut to 32 bits would read as 1, and the checksum below is taken
        // over the converted numbers.
        if (!fits) {
            problem = "value of " + QuoteJson(key) + " is not a whole number that fits 32 bits";
            return false;
        }
        parsed[key] = value.get<int>();
    }
    // The checksum is computed again from the parsed map, so different spacing or key order in the
    // file does no harm, while a changed key or number is caught.
    if (!document.contains("crc32") || !document["crc32"].is_number_unsigned() ||
        document["crc32"].get<std::uint32_t>() != Crc32(ValuesText(parsed))) {
        problem = "checksum does not match its values";
        return false;
    }
    values = std::move(parsed);
    return true;
}

// Moves a damaged file out of the way, so that the next flush does not write over it. With every slot
// taken, the slot set aside longest ago gives way: the newest damage is the one worth looking at.
void SetAside(const std::filesystem::path& file) {
    namespace fs = std::filesystem;
    // Ends as the first free slot, or else as the oldest regular file among the slots; stays empty
    // when there is neither.
    fs::path target;
    bool replacing = false;
    fs::file_time_type oldest = fs::file_time_type::max();
    for (int n = 1; n <= kDamagedSlots; ++n) {
        fs::path slot = file;
        slot += ".damaged-" + std::to_string(n);
        std::error_code error;
        // Looks at the slot itself without following a link, so a dangling link counts as taken.
        const fs::file_status status = fs::symlink_status(slot, error);
        // A free slot wins over any replacement remembered so far: with 1 and 2 taken and 3 free,
        // the file becomes .damaged-3.
        if (status.type() == fs::file_type::not_found) {
            target = std::move(slot);
            replacing = false;
            break;
        }
        const fs::file_time_type written = fs::last_write_time(slot, error);
        // Only regular files may give way; a folder or a link in a slot is left alone.
        if (!error && fs::is_regular_file(status) && written < oldest) {
            oldest = written;
            target = std::move(slot);
            replacing = true;
        }
    }
    const std::string name = file.filename().string();
    if (target.empty()) {
        Log::Warning("prefs: cannot set aside damaged " + name +
                     ": every .damaged-N slot holds something other than a file; " +
                     "the next save writes over it");
        return;
    }
    std::error_code error;
    // The target lies in the same folder, so this is a plain rename, and it replaces the old file
    // when the slot was taken.
    fs::rename(file, target, error);
    if (error) {
        Log::Warning("prefs: cannot set aside damaged " + name + " as " + target.filename().string() + " (" +
                     error.message() + "); the next save writes over it");
        return;
    }
    if (replacing) {
        Log::Warning("prefs: set aside damaged " + name + " as " + target.filename().string() +
                     ", replacing the oldest of the " + std::to_string(kDamagedSlots) +
                     " damaged files kept");
    } else {
        Log::Warning("prefs: set aside damaged " + name + " as " + target.filename().string());
    }
}
}  // namespace

bool Prefs::HasKey(std::string_view key) {
    return TheStore().values.find(key) != TheStore().values.end();
}

int Prefs::GetInt(std::string_view key, int fallback) {
    const auto it = TheStore().values.find(key);
    return it == TheStore().values.end() ? fallback : it->second;
}

void Prefs::SetInt(std::string_view key, int value) {
    Store& store = TheStore();
    // The map's transparent comparison looks up a string_view directly; a std::string is built
    // only for a new key.
    auto it = store.values.find(key);
    if (it == store.values.end()) {
        store.values.emplace(std::string(key), value);
        store.dirty = true;
    } else if (it->second != value) {
        // Writing the value already held leaves `dirty` alone, so it does not cause a save at
        // Shutdown.
        it->second = value;
        store.dirty = true;
    }
}

bool Prefs::LoadFrom(const std::filesystem::path& file, std::string& problem) {
    std::string text;
    if (!ReadFile(file, text)) {
        // Open compares against this exact word to tell an absent file, which is normal on a first
        // run, from a damaged one.
        problem = "missing";
        return false;
    }
    return Parse(text, RawStore().values, problem);
}

void Prefs::Open(const std::filesystem::path& dir) {
    Store& store = RawStore();
    // Changes not yet flushed are dropped along with the old contents.
    store = Store{};
    store.dir = dir;
    store.file = dir / "prefs.json";
    std::error_code error;
    std::filesystem::create_directories(dir, error);

    // A temporary file means a flush was cut short; the files they were meant to replace are still whole.
    for (const char* ending : {".tmp", ".bak.tmp"}) {
        std::filesystem::path temporary = store.file;
        temporary += ending;
        if (std::filesystem::is_regular_file(temporary, error)) std::filesystem::remove(temporary, error);
    }

    std::filesystem::path backup = store.file;
    backup += ".bak";
    std::string problem;
    if (LoadFrom(store.file, problem)) return;
    if (problem != "missing") {
        Log::Warning("prefs: " + store.file.string() + " is damaged (" + problem + ")");
        // Must come before any later Flush, whose rename would otherwise replace the damaged file.
        SetAside(store.file);
    }
    std::string backupProblem;
    if (LoadFrom(backup, backupProblem)) {
        if (problem != "missing") Log::Warning("prefs: using the backup " + backup.filename().string());
        // The settings file is now absent or bad, so Shutdown must write the recovered values back
        // even if no key changes.
        store.dirty = true;
        return;
    }
    if (backupProblem != "missing") Log::Warning("prefs: backup is damaged too (" + backupProblem + ")");
    // A first run, with neither file present, also ends here: no keys, no warnings, and `dirty`
    // still false.
    store.values.clear();
    if (problem != "missing") Log::Warning("prefs: starting with default settings");
}

bool Prefs::Flush() {
    Store& store = TheStore();
    std::string problem;
    std::filesystem::path temporary = store.file;
    temporary += ".tmp";
    std::filesystem::path backup = store.file;
    backup += ".bak";
    std::filesystem::path backupTemporary = backup;
    backupTemporary += ".tmp";

    // The new text is complete and synced before any existing file is touched, so a failure here
    // leaves both the settings and the backup as they were.
    if (!WriteSynced(temporary, Serialize(store.values), problem)) {
        Log::Error("prefs: flush failed: " + problem);
        return false;
    }
    // Keep the file being replaced as the backup, if it is a good one.
    std::string previous;
    std::map<std::string, int, std::less<>> previousValues;
    std::string ignored;
    // Parsing the old file first keeps a damaged one from replacing a good backup.
    if (ReadFile(store.file, previous) && Parse(previous, previousValues, ignored)) {
        std::error_code error;
        // The backup goes through its own temporary file, so the old one stays whole until the
        // rename. A failure here does not stop the flush.
        if (WriteSynced(backupTemporary, previous, ignored))
            std::filesystem::rename(backupTemporary, backup, error);
    }
    std::error_code error;
    // The rename swaps the files in one step: a reader finds either the old settings or the new
    // ones.
    std::filesystem::rename(temporary, store.file, error);
    if (error) {
        Log::Error("prefs: flush failed: cannot rename over " + store.file.string() + ": " + error.message());
        return false;
    }
    // Comes after the rename, because the rename is the folder change that has to be made durable.
    SyncFolder(store.dir, store.file);
    // Reached only on success; after a failed flush the mark stays, and Shutdown tries again.
    store.dirty = false;
    return true;
}

void Prefs::Shutdown() {
    // Asks RawStore, so that quitting without ever having used the settings does not open them.
    if (RawStore().dirty && !RawStore().file.empty()) Flush();
    // With `file` empty again, the next use opens the store in the data folder.
    RawStore() = Store{};
}

const std::filesystem::path& Prefs::File() {
    return TheStore().file;
}

const std::map<std::string, int, std::less<>>& Prefs::All() {
    return TheStore().values;
}

}  // namespace engine
