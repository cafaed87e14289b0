// SPDX-License-Identifier: MIT
#include "engine/core/DiskCache.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

#include "engine/core/Paths.h"

namespace engine {
namespace {
// Stores byte strings as files made of a fixed header followed by the bytes, and hashes both the
// keys and the contents. The three readers share the first tests: magic, key, and a file size
// equal to header plus payload. Read goes on to verify the checksum, while ReadHead and Holds stop
// earlier to stay cheap. Write fills a temporary file and renames it over the target, so readers
// meet either the old entry or the new one.
constexpr char kMagic[8] = {'G', 'P', 'C', 'A', 'C', 'H', 'E', '1'};

// What precedes the bytes of an entry.
struct Header {
    char magic[8];
    std::uint64_t key;
    // Counts the payload alone, without this header.
    std::uint64_t size;
    std::uint64_t checksum;
};

// Add puts the length in before the bytes, so the checksum covers both.
std::uint64_t Checksum(std::string_view bytes) {
    return ContentHash().Add(bytes).Value();
}

// A name as a file name: letters, digits, '-', '_' and '.' kept, anything else (the '/' of
// "sounds/pot_break") made '_'.
std::string FileName(std::string_view name) {
    // "sounds/pot_break" becomes "sounds_pot_break.bin": with no '/' left, the entry lies directly
    // in the cache folder.
    std::string file(name);
    for (char& c : file) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_' || c == '.';
        if (!plain) c = '_';
    }
    return file + ".bin";
}
}  // namespace

void ContentHash::Mix(const void* data, std::size_t size) {
    // Eight bytes a step (a sound's samples are megabytes), then the rest one by one. Each step is a
    // bijection of the state, so a change to any one word always changes the hash.
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t i = 0;
    // For 20 bytes this takes two steps of eight and leaves four bytes to the loop below.
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        // Copied because the data may not be aligned for a 64-bit read.
        std::memcpy(&word, bytes + i, sizeof word);
        _value ^= word;
        // The multiplier is odd, so multiplying modulo 2^64 can be undone; an even one would lose
        // bits at each step.
        _value *= 1099511628211ull;
    }
    for (; i < size; ++i) {
        _value ^= bytes[i];
        _value *= 1099511628211ull;
    }
}

ContentHash& ContentHash::Add(std::string_view bytes) {
    // The cast picks the integer overload, which mixes the length as one eight-byte step.
    Add(static_cast<std::uint64_t>(bytes.size()));
    Mix(bytes.data(), bytes.size());
    return *this;
}

ContentHash& ContentHash::Add(std::uint64_t value) {
    Mix(&value, sizeof value);
    return *this;
}

std::string ContentHash::Hex() const {
    // Sixteen digits and the closing zero; "%016llx" pads small values, so the length is constant.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(_value));
    return text;
}

DiskCache::DiskCache(std::string folder, std::filesystem::path root)
    : _dir((root.empty() ? Paths::CacheDir() : std::move(root)) / folder) {}

std::filesystem::path DiskCache::PathOf(std::string_view name) const {
    return _dir / FileName(name);
}

std::optional<std::string> DiskCache::Read(std::string_view name, std::uint64_t key) const {
    std::ifstream in(PathOf(name), std::ios::binary);
    if (!in) return std::nullopt;
    Header header{};
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header)) return std::nullopt;
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.key != key) return std::nullopt;
    // The size is checked against the file's before anything is allocated for it.
    std::error_code error;
    const auto fileSize = std::filesystem::file_size(PathOf(name), error);
    // An entry cut short fails here: a header promising 100 bytes needs a file of sizeof header +
    // 100.
    if (error || fileSize != sizeof header + header.size) return std::nullopt;
    std::string bytes(header.size, '\0');
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return std::nullopt;
    // Catches damage that leaves the length unchanged, which the size test cannot see.
    if (Checksum(bytes) != header.checksum) return std::nullopt;
    return bytes;
}

std::optional<std::string> DiskCache::ReadHead(std::string_view name, std::uint64_t key, std::size_t count,
                                               std::uint64_t& size) const {
    std::ifstream in(PathOf(name), std::ios::binary);
    Header header{};
    if (!in || !in.read(reinterpret_cast<char*>(&header), sizeof header)) return std::nullopt;
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.key != key) return std::nullopt;
    std::error_code error;
    const auto fileSize = std::filesystem::file_size(PathOf(name), error);
    // An entry shorter than `count` gives none, not a shorter head.
    if (error || fileSize != sizeof header + header.size || header.size < count) return std::nullopt;
    std::string bytes(count, '\0');
    if (!in.read(bytes.data(), static_cast<std::streamsize>(count))) return std::nullopt;
    // Set on success only; on the other returns the caller's variable is untouched.
    size = header.size;
    return bytes;
}

bool DiskCache::Holds(std::string_view name, std::uint64_t key) const {
    std::ifstream in(PathOf(name), std::ios::binary);
    Header header{};
    if (!in || !in.read(reinterpret_cast<char*>(&header), sizeof header)) return false;
    std::error_code error;
    const auto fileSize = std::filesystem::file_size(PathOf(name), error);
    return std::memcmp(header.magic, kMagic, sizeof kMagic) == 0 && header.key == key && !error &&
           fileSize == sizeof header + header.size;
}

bool DiskCache::Write(std::string_view name, std::uint64_t key, std::string_view bytes) const {
    // Together with the process id this gives each write its own temporary name, across threads as
    // well as processes.
    static std::atomic<unsigned> serial{0};
    std::error_code error;
    std::filesystem::create_directories(_dir, error);
    if (error) return false;
    const std::filesystem::path target = PathOf(name);
    // Placed beside the target, so the rename stays within one file system and can replace the
    // file in a single step.
    const std::filesystem::path temporary =
        target.string() + ".tmp" + std::to_string(::getpid()) + "." + std::to_string(serial++);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        Header header{};
        std::memcpy(header.magic, kMagic, sizeof kMagic);
        header.key = key;
        header.size = bytes.size();
        header.checksum = Checksum(bytes);
        out.write(reinterpret_cast<const char*>(&header), sizeof header);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the last buffered bytes, so a full disk may show only now; testing the
        // stream earlier would miss it.
        out.close();
        if (!out) {
            std::filesystem::remove(temporary, error);
            return false;
        }
    }
    std::filesystem::rename(temporary, target, error);
    if (error) {
        // Reuses `error` for a clean-up whose outcome does not matter, as the write has failed
        // already.
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

}  // namespace engine
