// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A 64-bit FNV-style hash (eight bytes a step), for keys made of what an entry was built from. Feed it piece
// by piece; a piece's length goes in before its bytes, so ("ab", "c") and ("a", "bc") differ.
class ContentHash {
public:
    ContentHash& Add(std::string_view bytes);
    ContentHash& Add(std::uint64_t value);
    std::uint64_t Value() const { return _value; }
    // 16 hex digits.
    std::string Hex() const;

private:
    void Mix(const void* data, std::size_t size);
    std::uint64_t _value = 14695981039346656037ull;
};

// Things made once and kept between runs, each under a name in a folder of the user's cache
// (Paths::CacheDir). An entry holds the key of what it was made from and a checksum of its bytes: one read
// back with another key (made from other inputs: stale) or whose bytes do not match (cut short, damaged) is
// not returned, and the caller makes it again and stores it over the old one. Entries are written to a
// temporary file and renamed, so a run that is stopped, or two runs at once, never leave half an entry. A
// cache folder that is missing or cannot be written only costs the time to make things again: every failure
// is quiet.
class DiskCache {
public:
    // `folder` under the cache ("sounds"); the default root is Paths::CacheDir() at the time of the call.
    explicit DiskCache(std::string folder, std::filesystem::path root = {});

    // The bytes stored under `name` when they were made from `key`; none when missing, stale or damaged.
    std::optional<std::string> Read(std::string_view name, std::uint64_t key) const;
    // The first `count` bytes of the entry for `key` and the size of all of it (`size`), when it is there
    // whole in size; the rest is not read and the checksum not checked (Read checks them).
    std::optional<std::string> ReadHead(std::string_view name, std::uint64_t key, std::size_t count,
                                        std::uint64_t& size) const;
    // Whether an entry for `key` is there, whole in size; its bytes are not read (Read still checks them).
    bool Holds(std::string_view name, std::uint64_t key) const;
    // Stores `bytes` under `name` for `key`. False when the cache could not be written.
    bool Write(std::string_view name, std::uint64_t key, std::string_view bytes) const;
    // The file an entry lives in (tests damage it).
    std::filesystem::path PathOf(std::string_view name) const;

private:
    std::filesystem::path _dir;  // the folder of this kind of entry
};

}  // namespace engine
