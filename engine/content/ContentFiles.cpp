// SPDX-License-Identifier: MIT
#include "engine/content/ContentFiles.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Json.h"

namespace engine {

// Checks content names, reads the files behind them from a folder or from memory, and builds the
// error lines that point into them. A name is split at its slashes, and an empty, "." or ".." part
// refuses it, so a trailing slash fails too: "a/" leaves an empty last part. The disk reader makes
// this check before it joins a name to its root; the memory reader only looks the name up in its
// map.
bool ContentFiles::IsContentName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return false;
    if (name.find('\0') != std::string_view::npos) return false;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = name.find('/', start);
        const std::string_view part =
            name.substr(start, slash == std::string_view::npos ? name.npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

std::string ContentFiles::ErrorAt(std::string_view file, std::string_view pointer,
                                  std::string_view message) const {
    return DisplayName(file) + ":" + (pointer.empty() ? std::string("/") : QuotePointer(pointer)) + ": " +
           std::string(message);
}

DiskContentFiles::DiskContentFiles(std::filesystem::path root) : _root(std::move(root)) {
    std::error_code error;
    const auto cwd = std::filesystem::current_path(error);
    std::filesystem::path shown = _root.lexically_normal();
    if (!error && shown.is_absolute()) {
        // Compares the paths as text, without asking the disk: root /g/content seen from /g gives
        // "content", while /data gives "../data", so its full path is kept.
        const auto relative = shown.lexically_relative(cwd);
        if (!relative.empty() && *relative.begin() != "..") shown = relative;
    }
    _display = shown.generic_string();
    if (!_display.empty() && _display.back() != '/') _display += '/';
}

std::optional<std::string> DiskContentFiles::Read(std::string_view file) {
    if (!IsContentName(file)) return std::nullopt;
    const std::filesystem::path path = _root / std::string(file);
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // An empty file still gives an empty string; none stands for a refused name, a missing file or
    // one that does not open.
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string DiskContentFiles::DisplayName(std::string_view file) const {
    return _display + std::string(file);
}

std::optional<std::string> MemoryContentFiles::Read(std::string_view file) {
    const auto it = _files.find(file);
    if (it == _files.end()) return std::nullopt;
    return it->second;
}

}  // namespace engine
