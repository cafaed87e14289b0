// SPDX-License-Identifier: MIT
#include "engine/runtime/HashLog.h"

#include <cstdlib>
#include <set>
#include <sstream>

#include "engine/scene/Scene.h"

namespace engine {
namespace {
// A piece's hash in the file: 32 bits are plenty to tell one piece's two states apart, and half the bytes.
std::string Short(std::uint64_t hash) {
    // Folds the upper half into the lower by xor, so a change in either half alone still shows:
    // 1234567800000001 becomes 12345679. The mask leaves the first eight of the sixteen digits
    // zero, and substr(8) drops them.
    return state_hash::Hex((hash ^ (hash >> 32)) & 0xffffffffull).substr(8);
}
}  // namespace

bool HashLogWriter::Open(std::string& error) {
    _out.open(_file, std::ios::binary | std::ios::trunc);
    if (!_out) {
        error = _file.string() + ": cannot be written";
        return false;
    }
    // Read skips lines that start with '#', so this heading carries no data.
    _out << "# gingerpaw state hashes\n";
    return true;
}

// Writes up to two records for a finished frame, each at its own interval. The list of pieces is a
// difference against `_last`, the state at the previous list, so a reader has to apply the lists
// from the start and in order.
void HashLogWriter::OnFrameEnd(const Scene& scene, std::int64_t frame) {
    // An interval of 0 or less turns the record off; testing it first also keeps the remainder
    // from dividing by zero.
    if (_every > 0 && frame % _every == 0) {
        _out << "tick " << frame << " " << state_hash::Hex(state_hash::Of(scene)) << "\n";
    }
    if (_itemsEvery <= 0 || frame % _itemsEvery != 0) return;
    // Written even when nothing changed, so that HasItemsAt can tell an unchanged frame from one
    // without a list.
    _out << "items " << frame << "\n";
    std::map<std::pair<std::string, std::string>, std::uint64_t> now;
    for (state_hash::Item& item : state_hash::Items(scene)) {
        // The strings are moved out of `item` here; only its hash is used from now on.
        auto key = std::make_pair(std::move(item.node), std::move(item.field));
        const auto last = _last.find(key);
        // The comparison uses all 64 bits, though the file carries only the folded 32.
        if (last == _last.end() || last->second != item.hash) {
            // A piece is named once in the file; its later lines give its number.
            const auto [name, added] = _names.try_emplace(key, _names.size());
            if (added) {
                // So is a node's path, for all its pieces.
                const auto [path, newPath] = _paths.try_emplace(key.first, _paths.size());
                // Path and piece numbers are the map's size before the insertion, so they run 0,
                // 1, 2 in file order, as Read demands. The "p" line has to come before the "n"
                // line that cites it.
                if (newPath) _out << "p " << path->second << "\t" << key.first << "\n";
                _out << "n " << name->second << " " << path->second << "\t" << key.second << "\n";
            }
            // `_names` is never pruned, so a piece that went away and came back is listed under
            // its old number, without a second "n" line.
            _out << "= " << name->second << " " << Short(item.hash) << "\n";
        }
        // Moving the key has to come last, as the lookups above still read it. Unchanged pieces
        // are stored too, or the next list would take them for new.
        now.emplace(std::move(key), item.hash);
    }
    // What the last list knew and this one lacks is gone. The lookup in `_names` cannot miss: a
    // key gets into `_last` only after it was listed, and so named, once.
    for (const auto& [key, hash] : _last) {
        if (!now.contains(key)) _out << "- " << _names.at(key) << "\n";
    }
    _last = std::move(now);
}

bool HashLogWriter::Finish(std::string& error) {
    // Buffered text may fail only when it is flushed, so the stream is tested afterwards. Its
    // error state sticks, so a write that failed earlier in the run is reported here too.
    _out.flush();
    if (!_out) {
        error = _file.string() + ": the state hashes could not be written";
        return false;
    }
    return true;
}

// Parses line by line, with `paths` and `names` growing as the numbers are introduced. A line can
// refer only to numbers already read, and the first malformed line ends the reading with no log at
// all.
std::optional<HashLog> HashLog::Read(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": expected a file of state hashes, found none that can be read";
        return std::nullopt;
    }
    HashLog log;
    std::vector<std::string> paths;                          // the nodes' paths by number
    std::vector<std::pair<std::string, std::string>> names;  // the pieces by number
    std::string line;
    int number = 0;
    // Captures by reference, so it reports the line being read at the time of the call; the quoted
    // text is cut at 80 characters.
    const auto fail = [&](const std::string& what) {
        error = file.string() + ":" + std::to_string(number) + ": expected " + what + ", found \"" +
                line.substr(0, 80) + "\"";
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("tick ", 0) == 0) {
            std::istringstream words(line.substr(5));
            std::int64_t tick = 0;
            std::string hex;
            if (!(words >> tick >> hex) || hex.size() != 16) return fail("\"tick N HASH\"");
            log.ticks[tick] = std::strtoull(hex.c_str(), nullptr, 16);
        } else if (line.rfind("items ", 0) == 0) {
            // atoll gives 0 for text that is no number, so the test below catches that as well as
            // a frame of 0 or less.
            const std::int64_t frame = std::atoll(line.c_str() + 6);
            if (frame <= 0) return fail("\"items N\" with N a frame");
            log.listings.emplace_back(frame, std::vector<Change>{});
        } else if (line.rfind("p ", 0) == 0) {
            const std::size_t tab = line.find('\t');
            // The number has to equal the count read so far: after paths 0 and 1 only "p 2" is
            // accepted. The vector's index can then serve as the number.
            if (tab == std::string::npos ||
                std::atoll(line.c_str() + 2) != static_cast<long long>(paths.size())) {
                return fail("\"p NUMBER<TAB>PATH\", the paths numbered in order");
            }
            paths.push_back(line.substr(tab + 1));
        } else if (line.rfind("n ", 0) == 0) {
            const std::size_t tab = line.find('\t');
            char* end = nullptr;
            const long long id = std::strtoll(line.c_str() + 2, &end, 10);
            // Goes on where the piece's number stopped: "n 7 3<TAB>..." gives id 7, then path 3.
            const unsigned long long path = std::strtoull(end, nullptr, 10);
            if (tab == std::string::npos || id != static_cast<long long>(names.size()) ||
                path >= paths.size()) {
                return fail("\"n NUMBER PATH-NUMBER<TAB>FIELD\", the pieces numbered in order");
            }
            names.emplace_back(paths[path], line.substr(tab + 1));
        } else if ((line.rfind("= ", 0) == 0 || line.rfind("- ", 0) == 0) && !log.listings.empty()) {
            char* end = nullptr;
            const unsigned long long piece = std::strtoull(line.c_str() + 2, &end, 10);
            // An `end` that has not moved means there were no digits, which would otherwise pass
            // as piece 0.
            if (end == line.c_str() + 2 || piece >= names.size()) return fail("the number of a named piece");
            Change change;
            change.node = names[piece].first;
            change.field = names[piece].second;
            change.gone = line[0] == '-';
            if (!change.gone) {
                const std::string hex = std::string(end).substr(std::string(end).find_first_not_of(' '));
                if (hex.size() != 8) return fail("\"= NUMBER HASH\" with 8 hexadecimal digits");
                change.hash = std::strtoull(hex.c_str(), nullptr, 16);
            }
            log.listings.back().second.push_back(std::move(change));
        } else {
            return fail("a \"tick\", \"items\", \"p\", \"n\", \"=\" or \"-\" line");
        }
    }
    return log;
}

bool HashLog::HasItemsAt(std::int64_t frame) const {
    for (const auto& [at, changes] : listings) {
        if (at == frame) return true;
    }
    return false;
}

// Replays the changes of the lists up to `frame`. `current` holds the pieces alive so far, and
// `order` every place ever given out, including those of pieces since gone.
std::vector<state_hash::Item> HashLog::ItemsAt(std::int64_t frame) const {
    using Key = std::pair<std::string, std::string>;
    std::map<Key, std::pair<std::uint64_t, std::size_t>> current;  // hash, place in `order`
    std::vector<Key> order;
    bool reached = false;
    for (const auto& [at, changes] : listings) {
        // Relies on the lists standing in ascending frame order, as a run writes them.
        if (at > frame) break;
        for (const Change& change : changes) {
            Key key{change.node, change.field};
            if (change.gone) {
                current.erase(key);
                continue;
            }
            // A new piece takes the next free place; a known one keeps its place and only gets the
            // new hash.
            const auto [it, added] = current.try_emplace(key, change.hash, order.size());
            if (added) {
                order.push_back(std::move(key));
            } else {
                it->second.first = change.hash;
            }
        }
        // Ends up true only if the last list applied is the one asked for; a frame between two
        // lists gives an empty result.
        reached = at == frame;
    }
    std::vector<state_hash::Item> items;
    if (!reached) return items;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const auto it = current.find(order[i]);
        // A piece that went and came back has two entries in `order`, and only the newer matches
        // its stored place. With A, B, A gone, A again, `order` is A, B, A and the result is B, A.
        if (it != current.end() && it->second.second == i) {
            items.push_back({order[i].first, order[i].second, it->second.first});
        }
    }
    return items;
}

std::optional<std::string> FirstDifference(const HashLog& expected, const HashLog& actual) {
    std::optional<std::int64_t> first;
    // The map is sorted by tick, so the first mismatch is the earliest. Ticks that only `actual`
    // has are not looked at.
    for (const auto& [tick, hash] : expected.ticks) {
        const auto it = actual.ticks.find(tick);
        if (it == actual.ticks.end() || it->second != hash) {
            first = tick;
            break;
        }
    }
    if (!first) return std::nullopt;
    std::ostringstream message;
    const auto found = actual.ticks.find(*first);
    message << "the state first differs at tick " << *first;
    if (found == actual.ticks.end()) {
        message << " (the run ended before it)";
        return message.str();
    }
    message << " (expected hash " << state_hash::Hex(expected.ticks.at(*first)) << ", found "
            << state_hash::Hex(found->second) << ")";
    // The first list of pieces at or after that tick that both runs have.
    for (const auto& [frame, changes] : expected.listings) {
        if (frame < *first || !actual.HasItemsAt(frame)) continue;
        const std::vector<state_hash::Item> wanted = expected.ItemsAt(frame);
        const std::vector<state_hash::Item> got = actual.ItemsAt(frame);
        std::map<std::pair<std::string, std::string>, std::uint64_t> want;
        for (const state_hash::Item& item : wanted) want[{item.node, item.field}] = item.hash;
        std::vector<std::string> differing;
        std::set<std::pair<std::string, std::string>> seen;
        for (const state_hash::Item& item : got) {
            const auto key = std::make_pair(item.node, item.field);
            seen.insert(key);
            const auto w = want.find(key);
            if (w == want.end()) {
                differing.push_back("node " + item.node + ", field " + item.field +
                                    " (not in the expected run)");
            } else if (w->second != item.hash) {
                differing.push_back("node " + item.node + ", field " + item.field);
            }
        }
        // The loop above walks only what this run has, so pieces it lacks are found here and come
        // last in the message.
        for (const state_hash::Item& item : wanted) {
            if (!seen.contains({item.node, item.field})) {
                differing.push_back("node " + item.node + ", field " + item.field +
                                    " (missing from this run)");
            }
        }
        // The pieces may agree again by this list, so a later one is tried.
        if (differing.empty()) continue;
        message << "; at tick " << frame << " the first differing piece is " << differing.front();
        if (differing.size() > 1) {
            message << ", and " << differing.size() - 1 << " more:";
            // Names at most eight pieces in all: with 10 differing, the first, then "9 more:" with
            // seven of them, then "...".
            for (std::size_t i = 1; i < differing.size() && i < 8; ++i) message << " " << differing[i] << ";";
            if (differing.size() > 8) message << " ...";
        }
        return message.str();
    }
    message << "; no list of pieces after it names the difference";
    return message.str();
}

}  // namespace engine
