// SPDX-License-Identifier: MIT
#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Where the content loader reads its files: the shipped content folder on disk, or text held in memory
// (tests, the fuzzer). Files are named by their path under the content root ("scenes/hello.json").
class ContentFiles {
public:
    virtual ~ContentFiles() = default;
    // The bytes of `file`; none when it does not exist or cannot be read.
    virtual std::optional<std::string> Read(std::string_view file) = 0;
    // How error messages name `file` ("content/scenes/hello.json").
    virtual std::string DisplayName(std::string_view file) const { return std::string(file); }
    // An error line: "file:/json/pointer: message" (the whole file is "/").
    std::string ErrorAt(std::string_view file, std::string_view pointer, std::string_view message) const;

    // A content name is a relative path inside the content root: not empty, no leading slash, no backslash,
    // no empty, "." or ".." part.
    static bool IsContentName(std::string_view name);
};

// Content files under a folder on disk.
class DiskContentFiles final : public ContentFiles {
public:
    // `root` is the content folder; errors name files relative to the working folder when they lie inside it.
    explicit DiskContentFiles(std::filesystem::path root);
    std::optional<std::string> Read(std::string_view file) override;
    std::string DisplayName(std::string_view file) const override;
    const std::filesystem::path& Root() const { return _root; }

private:
    std::filesystem::path _root;  // the content folder
    std::string _display;         // how messages spell the root, with a trailing slash ("content/")
};

// Content files held in memory, by name.
class MemoryContentFiles final : public ContentFiles {
public:
    void Put(std::string file, std::string text) {
        _files.insert_or_assign(std::move(file), std::move(text));
    }
    std::optional<std::string> Read(std::string_view file) override;

private:
    std::map<std::string, std::string, std::less<>> _files;  // name -> bytes
};

}  // namespace engine
