// SPDX-License-Identifier: MIT
#include "engine/core/Paths.h"

#include <cstdlib>
#include <mutex>
#include <system_error>

#ifndef GP_INSTALLED_CONTENT
// Decides where the game writes its data and where it reads its content. Both follow a fixed order
// of preference: a directory set by code, then an environment variable, then defaults. For content
// the defaults are places beside the executable and then the source tree, accepted only if they
// hold build_list.json. The result of that disk search is kept for the run, while the override and
// the environment are looked at again on each call.
#define GP_INSTALLED_CONTENT "../share/gingerpaw/content"
#endif

namespace engine {
namespace {
std::filesystem::path& DataOverride() {
    static std::filesystem::path dir;
    return dir;
}
// Guards the content override, which the asset loaders' threads read.
std::mutex& ContentLock() {
    static std::mutex lock;
    return lock;
}
std::filesystem::path& ContentOverride() {
    static std::filesystem::path dir;
    return dir;
}
std::filesystem::path FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as unset, so the next choice in line is tried.
    return value && *value ? std::filesystem::path(value) : std::filesystem::path();
}
bool HoldsContent(const std::filesystem::path& dir) {
    std::error_code error;
    // The error_code overload reports an unreadable place as holding no content instead of
    // throwing.
    return !dir.empty() && std::filesystem::is_regular_file(dir / "build_list.json", error);
}
std::filesystem::path RunningExecutable() {
    std::error_code error;
    // This link exists on Linux; where it cannot be read the path stays empty and FindContentDir
    // skips the places beside the executable.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : exe;
}
// The search past the overrides looks at the disk, so it is done once per run.
const ContentPlace& SearchedContentPlace() {
    // The override and environment slots stay empty because ContentDirPlace handles those first.
    // Initialization of a local static is thread-safe, so loader threads arriving together share
    // one search.
    static const ContentPlace place = Paths::FindContentDir(
        {{}, {}, RunningExecutable(), std::filesystem::path(GP_SOURCE_DIR) / "content"});
    return place;
}
}  // namespace

void Paths::SetDataDir(std::filesystem::path dir) {
    DataOverride() = std::move(dir);
}

std::filesystem::path Paths::DataDir() {
    std::filesystem::path dir = DataOverride();
    if (dir.empty()) dir = FromEnvironment("GINGERPAW_DATA_DIR");
    if (dir.empty()) {
        const auto xdg = FromEnvironment("XDG_DATA_HOME");
        if (!xdg.empty()) dir = xdg / "gingerpaw";
    }
    if (dir.empty()) {
        const auto home = FromEnvironment("HOME");
        // Without HOME the path is relative to the working directory.
        dir = (home.empty() ? std::filesystem::path(".") : home) / ".local" / "share" / "gingerpaw";
    }
    std::error_code error;
    // A failure to create the directory is not reported here; the path is returned anyway, and the
    // caller meets the error when it writes.
    std::filesystem::create_directories(dir, error);
    return dir;
}

void Paths::SetContentDir(std::filesystem::path dir) {
    const std::lock_guard lock(ContentLock());
    ContentOverride() = std::move(dir);
}

std::filesystem::path Paths::ContentDir() {
    return ContentDirPlace().dir;
}

ContentPlace Paths::ContentDirPlace() {
    std::filesystem::path given;
    {
        // Copies the override and lets go of the lock before any search, so SetContentDir never
        // waits on the disk.
        const std::lock_guard lock(ContentLock());
        given = ContentOverride();
    }
    const std::filesystem::path environment = FromEnvironment("GINGERPAW_CONTENT_DIR");
    if (given.empty() && environment.empty()) return SearchedContentPlace();
    // One of the first two is set here, so FindContentDir returns before it reaches the empty
    // slots.
    return FindContentDir({given, environment, {}, {}});
}

std::filesystem::path Paths::InstalledContentFromExecutable() {
    return GP_INSTALLED_CONTENT;
}

ContentPlace Paths::FindContentDir(const ContentLookup& lookup) {
    // An explicit choice is taken as it stands, without looking for build_list.json, so a wrong
    // path is not silently replaced by another place.
    if (!lookup.given.empty()) return {lookup.given, "given by --content-dir", true};
    if (!lookup.environment.empty()) return {lookup.environment, "from $GINGERPAW_CONTENT_DIR", true};
    std::string looked;
    if (!lookup.executable.empty()) {
        const std::filesystem::path bin = lookup.executable.parent_path();
        // With the default define, an executable in /opt/bin looks in
        // /opt/share/gingerpaw/content, then /opt/bin/content. An absolute define replaces `bin`
        // altogether.
        for (const std::filesystem::path& beside :
             {(bin / InstalledContentFromExecutable()).lexically_normal(), bin / "content"}) {
            if (HoldsContent(beside))
                return {beside, "installed beside the executable " + lookup.executable.string(), true};
            looked += (looked.empty() ? "" : ", ") + beside.string();
        }
    }
    if (HoldsContent(lookup.sourceTree)) return {lookup.sourceTree, "the source tree's content folder", true};
    if (!lookup.sourceTree.empty()) looked += (looked.empty() ? "" : ", ") + lookup.sourceTree.string();
    // The false marks a failed search; the text lists the places tried, for the message shown to
    // the user.
    return {lookup.sourceTree,
            "found no build_list.json in " + (looked.empty() ? std::string("any place") : looked), false};
}

}  // namespace engine
