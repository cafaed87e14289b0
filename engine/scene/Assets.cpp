// SPDX-License-Identifier: MIT
#include "engine/scene/Assets.h"

#include <algorithm>
#include <exception>
#include <fstream>
#include <future>
#include <mutex>
#include <sstream>
#include <thread>

#include "engine/core/Paths.h"

namespace engine {
namespace {
// One asset in the cache: loaded, or being loaded by `loader` while others wait for `ready`.
struct Entry {
    // Shared, so that any number of threads can wait for one load and each receive the same asset.
    std::shared_future<std::shared_ptr<void>> ready;
    std::thread::id loader;  // the loading thread while it loads; none once loaded
    // Written before `ready` is fulfilled and read only after waiting on it, which is why a waiter
    // may read it without the lock.
    std::string error;       // why it could not be loaded, for those who waited
};
// Wraps a finished asset in an entry whose future is already fulfilled and whose loader is none,
// so it reads like one that was loaded from a file.
std::shared_ptr<Entry> Loaded(std::shared_ptr<void> asset) {
    auto entry = std::make_shared<Entry>();
    std::promise<std::shared_ptr<void>> promise;
    entry->ready = promise.get_future().share();
    promise.set_value(std::move(asset));
    return entry;
}
struct Kind {
    std::string name;
    std::string extension;
    std::string folder;
    Assets::Loader loader;
    // The transparent comparison lets a string_view be looked up without making a string of it.
    std::map<std::string, std::shared_ptr<Entry>, std::less<>> cache;
};
// Made on first use, so a kind can be registered during static initialisation. A map keeps its
// elements in place as others are added, and GetErased relies on that when it uses a Kind with the
// lock released.
std::map<std::type_index, Kind>& Kinds() {
    static std::map<std::type_index, Kind> kinds;
    return kinds;
}
// Guards the kinds and their caches, never held while a loader runs.
std::mutex& CacheLock() {
    static std::mutex lock;
    return lock;
}
// Names are content paths: no climbing out of the content folder, no absolute paths.
bool SafeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return false;
    std::size_t start = 0;
    // Looks at each part between slashes: "sounds/click" passes as "sounds" and "click", while
    // "a/../b" and "a//b" fail. The test is <= so that "a/" gets a last round, where its empty
    // final part is refused.
    while (start <= name.size()) {
        const std::size_t slash = name.find('/', start);
        const std::string_view part =
            name.substr(start, slash == std::string_view::npos ? name.npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}
// Must be called without the lock, because a loader may itself ask for other assets. A null result
// comes back with a message in `error`, a general one if the loader gave none.
std::shared_ptr<void> LoadUncached(Kind& kind, AssetSource& source, std::string& error) {
    std::ifstream in(source.file, std::ios::binary);
    if (!in) {
        error = "no " + kind.name + " named \"" + source.name + "\" (" + source.file.string() +
                " does not exist)";
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    source.text = text.str();
    std::shared_ptr<void> asset = kind.loader(source, error);
    if (!asset && error.empty()) error = source.file.string() + ": cannot be loaded";
    return asset;
}
}  // namespace

void Assets::RegisterKindErased(std::type_index type, std::string kind, std::string extension,
                                std::string folder, Loader loader) {
    const std::lock_guard lock(CacheLock());
    Kind& entry = Kinds()[type];
    entry.name = std::move(kind);
    entry.extension = std::move(extension);
    entry.folder = std::move(folder);
    entry.loader = std::move(loader);
}

// Returns the cached asset, waits for another thread that is loading it, or loads it here. The
// lock is held for the look-ups and changes of the cache, and released while loading or waiting.
std::shared_ptr<const void> Assets::GetErased(std::type_index type, std::string_view name,
                                              std::string& error) {
    std::unique_lock lock(CacheLock());
    auto it = Kinds().find(type);
    if (it == Kinds().end()) {
        error = "no loader is registered for this kind of asset";
        return nullptr;
    }
    Kind& kind = it->second;
    // The cache is asked before the name is checked, so an asset put in by PutErased may have a
    // name that is no content path.
    if (auto cached = kind.cache.find(name); cached != kind.cache.end()) {
        // A copy of the pointer, since the entry may leave the cache while this thread waits.
        const std::shared_ptr<Entry> entry = cached->second;
        // This thread is already loading the asset further up its own stack, as when a's loader
        // asks for b and b's loader for a. Waiting would never end, because the promise is this
        // thread's to fulfil.
        if (entry->loader == std::this_thread::get_id()) {
            error = "the " + kind.name + " \"" + std::string(name) + "\" refers to itself";
            return nullptr;
        }
        // Released before the wait: the loading thread needs the lock to finish its entry.
        lock.unlock();
        std::shared_ptr<void> asset = entry->ready.get();
        if (!asset) error = entry->error;
        return asset;
    }
    if (!SafeName(name)) {
        error = std::string("\"").append(name) +
                "\" is not a content name (a relative path such as \"sounds/click\")";
        return nullptr;
    }
    // PutErased can create a kind that was never registered. Such a kind holds only what was put
    // into it, so a name missing from its cache cannot be loaded.
    if (!kind.loader) {
        error = "no " + kind.name + " named \"" + std::string(name) + "\"";
        return nullptr;
    }
    AssetSource source;
    source.name = std::string(name);
    source.file = Paths::ContentDir() / (source.name + kind.extension);
    auto entry = std::make_shared<Entry>();
    std::promise<std::shared_ptr<void>> promise;
    entry->ready = promise.get_future().share();
    entry->loader = std::this_thread::get_id();
    // Entered before the lock is released, so a second request for this name finds the entry and
    // waits instead of loading the file again.
    kind.cache.emplace(source.name, entry);
    lock.unlock();

    std::shared_ptr<void> asset;
    try {
        asset = LoadUncached(kind, source, error);
    } catch (const std::exception& thrown) {
        // Whoever waits for this asset is told, rather than waiting for ever.
        error = source.file.string() + ": " + thrown.what();
    }

    lock.lock();
    // Marks the entry as finished. Left set, it would make a later Get on this thread report that
    // the asset refers to itself.
    entry->loader = std::thread::id();
    if (!asset) {
        // A failure is not kept: the next Get tries again (the file may have been mended).
        entry->error = error;
        // While the lock was off, ClearCache may have dropped this entry or PutErased replaced it;
        // only this call's own entry may be removed.
        auto mine = kind.cache.find(source.name);
        if (mine != kind.cache.end() && mine->second == entry) kind.cache.erase(mine);
    }
    lock.unlock();
    // Fulfilled last, once the error is in place, since this wakes the waiters and they read it at
    // once.
    promise.set_value(asset);
    return asset;
}

// Loads a content file afresh and leaves the cache alone. The result names the kind the file
// belongs to, with `error` empty if it loaded; no value means that no registered kind claims the
// file.
std::optional<std::string> Assets::CheckFile(std::string_view file, std::string& error) {
    error.clear();
    std::unique_lock lock(CacheLock());
    for (auto& [type, kind] : Kinds()) {
        if (kind.folder.empty() || !kind.loader) continue;
        const std::string_view folder = kind.folder;
        // At least one character must stand between the folder's slash and the extension. With
        // folder "sounds" and extension ".wav", "sounds/a.wav" has 12 characters against 11 and
        // passes; "sounds/.wav" has 11 and is skipped. This also keeps the subtraction below from
        // wrapping.
        if (file.size() <= folder.size() + 1 + kind.extension.size() ||
            file.substr(0, folder.size()) != folder || file[folder.size()] != '/' ||
            file.substr(file.size() - kind.extension.size()) != kind.extension) {
            continue;
        }
        AssetSource source;
        source.name = std::string(file.substr(0, file.size() - kind.extension.size()));
        source.file = Paths::ContentDir() / std::string(file);
        // Unlocking inside the loop is sound only because this round ends in a return; the map is
        // not walked any further.
        lock.unlock();
        if (LoadUncached(kind, source, error)) error.clear();
        return kind.name;
    }
    return std::nullopt;
}

// Replaces what the name stood for. Holders of the old asset keep it, and threads waiting on a
// load of that name still get what that load yields.
void Assets::PutErased(std::type_index type, std::string name, std::shared_ptr<void> asset) {
    const std::lock_guard lock(CacheLock());
    Kinds()[type].cache.insert_or_assign(std::move(name), Loaded(std::move(asset)));
}

std::string Assets::KindNameErased(std::type_index type) {
    const std::lock_guard lock(CacheLock());
    const auto it = Kinds().find(type);
    return it == Kinds().end() || it->second.name.empty() ? "asset" : it->second.name;
}

// Searches the kind's whole cache for the pointer, so its cost grows with the number of assets; an
// empty text means it was not found.
std::string Assets::NameOfErased(std::type_index type, const void* asset) {
    const std::lock_guard lock(CacheLock());
    const auto it = Kinds().find(type);
    if (it == Kinds().end()) return "";
    for (const auto& [name, entry] : it->second.cache) {
        // The loader is tested first: waiting on an unfinished load while holding the lock would
        // block the very thread that has to finish it.
        if (entry->loader == std::thread::id() && entry->ready.get().get() == asset) return name;
    }
    return "";
}

// Only the cache lets go: assets in use live on with their holders. A load under way still serves
// its waiters, but its result is not cached.
void Assets::ClearCache() {
    const std::lock_guard lock(CacheLock());
    for (auto& [type, kind] : Kinds()) kind.cache.clear();
}

std::vector<std::string> Assets::ContentNamesErased(std::type_index type) {
    std::filesystem::path folder;
    std::string extension;
    {
        const std::lock_guard lock(CacheLock());
        const auto it = Kinds().find(type);
        if (it == Kinds().end() || it->second.folder.empty()) return {};
        folder = Paths::ContentDir() / it->second.folder;
        extension = it->second.extension;
    }
    std::vector<std::pair<std::uintmax_t, std::string>> files;
    std::error_code failed;
    // A folder that is missing sets the error code, so the loop never starts and the list is
    // empty.
    for (auto walk = std::filesystem::recursive_directory_iterator(folder, failed);
         !failed && walk != std::filesystem::recursive_directory_iterator(); walk.increment(failed)) {
        const std::string file = walk->path().generic_string();
        std::error_code unreadable;
        if (!walk->is_regular_file(unreadable) || file.size() <= extension.size() ||
            file.compare(file.size() - extension.size(), extension.size(), extension) != 0) {
            continue;
        }
        // Taken from the content folder, not the kind's own, with forward slashes on every
        // platform: "sounds/ui/click.wav" gives "sounds/ui/click", the form GetErased expects.
        const std::string relative =
            std::filesystem::relative(walk->path(), Paths::ContentDir()).generic_string();
        files.emplace_back(walk->file_size(unreadable),
                           relative.substr(0, relative.size() - extension.size()));
    }
    // Largest file first, equal sizes by name, so the order does not depend on how the file system
    // lists them: b with 900 bytes, a with 100 and c with 900 come out as b, c, a.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    std::vector<std::string> names;
    names.reserve(files.size());
    for (auto& [size, name] : files) names.push_back(std::move(name));
    return names;
}

}  // namespace engine
