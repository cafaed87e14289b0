// SPDX-License-Identifier: MIT
#include "app/Scenes.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/DiskCache.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace app {
namespace {
// What a clean check of the content was made from: every file of the content folder (its path and bytes)
// and the program that checked it (its path, size and time of change: another build may check otherwise).
// None when the folder cannot be read whole, and the content is then checked.
std::optional<std::uint64_t> ContentCheckKey(const std::filesystem::path& root) {
    engine::ContentHash hash;
    hash.Add(std::string_view("content check 1"));
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file(error)) files.push_back(it->path());
    }
    if (error) return std::nullopt;
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) return std::nullopt;
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) return std::nullopt;
        hash.Add(file.lexically_relative(root).generic_string()).Add(bytes);
    }
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    struct stat info {};
    if (error || ::stat(exe.c_str(), &info) != 0) return std::nullopt;
    hash.Add(exe.string())
        .Add(static_cast<std::uint64_t>(info.st_size))
        .Add(static_cast<std::uint64_t>(info.st_mtim.tv_sec))
        .Add(static_cast<std::uint64_t>(info.st_mtim.tv_nsec));
    return hash.Value();
}

// One entry for each program and content folder, so that the game and the tests do not undo each other's.
std::string StampName(const std::filesystem::path& root) {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return "checked-" + engine::ContentHash().Add(exe.string()).Add(root.string()).Hex();
}
}  // namespace

GameScenes::GameScenes() : _files(engine::Paths::ContentDir()), _source(_files) {}

bool GameScenes::Open() {
    std::vector<std::string> errors;
    const bool opened = _source.Open(errors);
    if (opened) {
        // Building every scene loads every asset: that is done once for each state of the content, and a
        // start of content checked clean before goes straight to its first scene.
        const engine::DiskCache stamps("content");
        const std::filesystem::path root = std::filesystem::absolute(_files.Root());
        const auto key = ContentCheckKey(root);
        if (key && stamps.Read(StampName(root), *key)) {
            engine::Log::Debug("content: checked clean before, as it is now");
        } else if (_source.CheckAll(errors); errors.empty() && key) {
            stamps.Write(StampName(root), *key, "clean");
        }
    }
    if (!errors.empty()) {
        for (const std::string& error : errors) engine::Log::Error(error);
        engine::Log::Error("content: " + std::to_string(errors.size()) +
                           " error(s) in the content; the game does not start (gingerpaw check lists them)");
        return false;
    }
    _buildList = _source.Scenes().Names();
    return true;
}

}  // namespace app
