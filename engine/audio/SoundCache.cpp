// SPDX-License-Identifier: MIT
#include "engine/audio/SoundCache.h"

#include <cstring>

#include "SynthCodeHash.h"
#include "engine/core/DiskCache.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
// What an entry holds before the samples.
struct ClipHeader {
    // Entries hold this struct as raw bytes, so reordering or resizing a field changes how
    // existing entries read. Four 4-byte fields make 16 bytes, and the samples follow at once.
    std::int32_t sampleRate;
    std::int32_t loop;
    float duckMusicDb;
    float minDistance;
};

// A header's mix within what a recipe may ask for; anything else is a damaged entry.
bool SoundMixHolds(const ClipHeader& header) {
    // Both ends of each range are allowed. A NaN fails these comparisons, so it is refused as
    // well.
    return header.duckMusicDb >= 0.0f && header.duckMusicDb <= 40.0f && header.minDistance >= 0.1f &&
           header.minDistance <= 50.0f;
}

DiskCache Folder(const std::filesystem::path& root) {
    return DiskCache("sounds", root);
}
}  // namespace

SoundCache::SoundCache(std::filesystem::path root) : _root(std::move(root)) {}

std::uint64_t SoundCache::KeyOf(std::string_view recipe) {
    // Either part changing gives another key, so an outdated entry is not looked up at all.
    return ContentHash().Add(std::string_view(GP_SYNTH_CODE_HASH)).Add(recipe).Value();
}

std::shared_ptr<SoundClip> SoundCache::Find(const std::string& name, std::string_view recipe) const {
    const auto bytes = Folder(_root).Read(name, KeyOf(recipe));
    // The size check comes first because the memcpy below reads a whole header.
    if (!bytes || bytes->size() < sizeof(ClipHeader)) return nullptr;
    ClipHeader header{};
    std::memcpy(&header, bytes->data(), sizeof header);
    // The sample count is not stored but follows from the size: 88216 bytes less 16 leave 88200,
    // or 44100 samples. An odd remainder means a sample was cut in half.
    const std::size_t pcmBytes = bytes->size() - sizeof header;
    if (header.sampleRate <= 0 || pcmBytes % sizeof(std::int16_t) != 0 || !SoundMixHolds(header))
        return nullptr;
    std::vector<std::int16_t> pcm(pcmBytes / sizeof(std::int16_t));
    std::memcpy(pcm.data(), bytes->data() + sizeof header, pcmBytes);
    return std::make_shared<SoundClip>(name, std::move(pcm), header.sampleRate, header.loop != 0,
                                       SoundMix{header.duckMusicDb, header.minDistance});
}

std::shared_ptr<SoundClip> SoundCache::FindLazily(const std::string& name, std::string_view recipe,
                                                  const std::string& file) const {
    std::uint64_t size = 0;
    // Only the header's bytes are asked for; the sample count below comes from the size reported
    // through the last argument.
    const auto head = Folder(_root).ReadHead(name, KeyOf(recipe), sizeof(ClipHeader), size);
    if (!head) return nullptr;
    ClipHeader header{};
    std::memcpy(&header, head->data(), sizeof header);
    const std::uint64_t pcmBytes = size - sizeof header;
    if (header.sampleRate <= 0 || pcmBytes % sizeof(std::int16_t) != 0 || !SoundMixHolds(header))
        return nullptr;
    // The lambda may run long after this call returns, so it owns copies of everything. The recipe
    // arrives as a view and must become a string, or it could dangle.
    auto load = [root = _root, name, recipe = std::string(recipe), file]() -> std::vector<std::int16_t> {
        // Find checks the entry again, since it may have changed after its header was read. If
        // rendering fails too, the empty result is padded by the clip to silence of the promised
        // length.
        if (auto kept = SoundCache(root).Find(name, recipe)) return kept->Pcm();
        std::string error;
        if (auto made = RenderSoundClip(recipe, file, name, error)) return made->Pcm();
        Log::Error("audio: " + error);
        return {};
    };
    return std::make_shared<SoundClip>(name, static_cast<std::size_t>(pcmBytes / sizeof(std::int16_t)),
                                       header.sampleRate, header.loop != 0,
                                       SoundMix{header.duckMusicDb, header.minDistance}, std::move(load));
}

bool SoundCache::Holds(const std::string& name, std::string_view recipe) const {
    return Folder(_root).Holds(name, KeyOf(recipe));
}

bool SoundCache::Store(const SoundClip& clip, std::string_view recipe) const {
    const ClipHeader header{clip.SampleRate(), clip.IsLoop() ? 1 : 0, clip.GetMix().duckMusicDb,
                            clip.GetMix().minDistance};
    // Pcm() makes the samples of a lazily loaded clip here if nothing has asked for them yet.
    std::string bytes(sizeof header + clip.Pcm().size() * sizeof(std::int16_t), '\0');
    std::memcpy(bytes.data(), &header, sizeof header);
    std::memcpy(bytes.data() + sizeof header, clip.Pcm().data(), clip.Pcm().size() * sizeof(std::int16_t));
    return Folder(_root).Write(clip.Name(), KeyOf(recipe), bytes);
}

}  // namespace engine
