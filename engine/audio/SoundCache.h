// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/SoundClip.h"

namespace engine {

// Sounds rendered from their recipes, kept in the user's cache ("sounds" under Paths::CacheDir) so that a
// start plays what an earlier run made instead of rendering it again. An entry is keyed by the recipe's text
// and the code that renders it: an edited recipe or a changed synth renders anew, and a damaged entry is
// rendered again and stored over.
class SoundCache {
public:
    // The default root is Paths::CacheDir() at the time of each call.
    explicit SoundCache(std::filesystem::path root = {});

    // The clip an earlier run rendered from exactly `recipe`; null when there is none to trust.
    std::shared_ptr<SoundClip> Find(const std::string& name, std::string_view recipe) const;
    // The same clip from the entry's header alone: its samples are read when first asked for, and rendered
    // from `recipe` (named `file` in errors) should the entry no longer hold them whole.
    std::shared_ptr<SoundClip> FindLazily(const std::string& name, std::string_view recipe,
                                          const std::string& file) const;
    // Whether an entry for exactly `recipe` is there, from its header alone (the warm-up's question).
    bool Holds(const std::string& name, std::string_view recipe) const;
    // Keeps `clip`, rendered from `recipe`. False when the cache could not be written.
    bool Store(const SoundClip& clip, std::string_view recipe) const;

    static std::uint64_t KeyOf(std::string_view recipe);

private:
    std::filesystem::path _root;  // empty: Paths::CacheDir()
};

}  // namespace engine
