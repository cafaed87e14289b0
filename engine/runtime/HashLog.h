// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/StateHash.h"

namespace engine {

class Scene;

// A run's state hashes as a text file (--hash-file FILE), to keep a run as a golden replay and to find where
// a later run first differs from it: the whole state's hash at every tick, and every `itemsEvery` ticks the
// hash of each node's transform and each field, written as what changed since the last such list.
//
//   tick 12 3f0c...                      the whole state after frame 12
//   items 20                             the pieces at frame 20 that changed since the last list:
//   p 3<TAB>/Cast/Granny                 a node's path, the first time one of its pieces is listed
//   n 7 3<TAB>GrannySandbox.workingMood  a piece named the first time: its number, its node's, its name
//   = 7 9a1b03c4                         its hash now (32 bits)
//   - 7                                  a piece that is gone
class HashLogWriter {
public:
    HashLogWriter(std::filesystem::path file, std::int64_t every, std::int64_t itemsEvery)
        : _file(std::move(file)), _every(every), _itemsEvery(itemsEvery) {}
    bool Open(std::string& error);
    void OnFrameEnd(const Scene& scene, std::int64_t frame);
    bool Finish(std::string& error);

private:
    std::filesystem::path _file;
    std::int64_t _every;
    std::int64_t _itemsEvery;
    std::ofstream _out;
    std::map<std::pair<std::string, std::string>, std::uint64_t> _last;
    std::map<std::pair<std::string, std::string>, std::size_t> _names;  // each piece's number in the file
    std::map<std::string, std::size_t> _paths;                          // each node path's number
};

// A hash file read back.
struct HashLog {
    std::map<std::int64_t, std::uint64_t> ticks;
    // A change to one piece: its new hash, or gone.
    struct Change {
        std::string node;
        std::string field;
        std::uint64_t hash = 0;
        bool gone = false;
    };
    // The frames with a list of pieces, each with the changes it lists, in order.
    std::vector<std::pair<std::int64_t, std::vector<Change>>> listings;

    // Every piece as it stood at a listed frame (the changes up to it applied in order), in listing order:
    // a piece keeps the place it was first listed in, as pieces are listed in creation order and new ones
    // come after the old. Empty when `frame` has no list.
    std::vector<state_hash::Item> ItemsAt(std::int64_t frame) const;
    bool HasItemsAt(std::int64_t frame) const;

    // Reads a file; on failure `error` names the file and line.
    static std::optional<HashLog> Read(const std::filesystem::path& file, std::string& error);
};

// Where `actual` first differs from `expected`: nothing when every tick of `expected` has the same hash in
// `actual`. Else the first differing tick and, from the first list of pieces at or after it, the first
// differing node and field in listing order (and how many more differ).
std::optional<std::string> FirstDifference(const HashLog& expected, const HashLog& actual);

}  // namespace engine
