// SPDX-License-Identifier: MIT
#include "app/MixLevels.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>

#include "app/Register.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mix.h"
#include "engine/audio/SoundStats.h"
#include "engine/content/JsonSceneSource.h"
#include "engine/core/Paths.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "game/granny/ChaseMusic.h"
#include "game/granny/Granny.h"
#include "game/objects/ActionObject.h"
#include "game/objects/Radio.h"

namespace app {
namespace {
// Loads a scene without a window and compares the level of each sound it can play with the music
// it would be heard over. MixLevelsCommand reads the arguments and loads the scene, MeasureMix
// builds the report, and PrintMixReport writes it as a Markdown table. Measuring first finds the
// music through the radios and chase layers, then turns the other audio sources and the
// components' sound fields into Played entries, and last folds entries that sound alike into one
// row. Levels come from the clips' samples and the mix formulas, so the command plays nothing and
// runs no frames.
constexpr float kStrikeWindow = 0.1f;  // seconds: how long a short sound's strike is judged over

// Squares are summed in double so that long clips keep their precision. Samples alternating
// between 0.5 and -0.5 have a mean square of 0.25 and so an RMS of 0.5, which is then turned into
// decibels.
float RmsDb(const std::vector<float>& samples) {
    // A fixed, very low level stands for no samples and avoids dividing by zero.
    if (samples.empty()) return -200.0f;
    double squares = 0.0;
    for (float s : samples) squares += static_cast<double>(s) * s;
    return engine::mix::GainToDb(
        static_cast<float>(std::sqrt(squares / static_cast<double>(samples.size()))));
}

// A track and a layer over it, summed sample by sample over the track's length (the layer wraps round).
std::vector<float> Layered(const engine::SoundClip& track, const engine::SoundClip* layer) {
    std::vector<float> sum = track.Samples();
    // Without a usable layer the result is the track alone; the empty case must leave here, as the
    // modulo below would divide by zero.
    if (!layer || layer->SampleCount() == 0) return sum;
    const std::vector<float> over = layer->Samples();
    // With a track of 5 samples and a layer of 2, the layer's indices run 0, 1, 0, 1, 0. A layer
    // longer than the track loses its tail, and the sum is not clamped to full scale.
    for (std::size_t i = 0; i < sum.size(); ++i) sum[i] += over[i % over.size()];
    return sum;
}

// The order decides ties: a node that finds both an action object and a granny counts as mischief.
SoundRole RoleOf(const engine::Node& node) {
    if (node.GetComponentInParent<game::ActionObject>()) return SoundRole::Mischief;
    if (node.GetComponentInParent<game::Granny>()) return SoundRole::Granny;
    return SoundRole::Other;
}

// The format must hold exactly one floating-point conversion, as the value is passed as a double.
// Text beyond 63 characters is cut off.
std::string Format(const char* format, float value) {
    char text[64];
    std::snprintf(text, sizeof text, format, static_cast<double>(value));
    return text;
}

// One place that plays a clip, and how. The defaults describe a one-shot, for which OneShotsOf
// replaces only the minimum distance; an audio source overrides them all with its own settings.
struct Played {
    engine::AssetRef<engine::SoundClip> clip;
    std::string where;
    SoundRole role = SoundRole::Other;
    float volume = 1.0f;
    bool spatial = true;
    float minDistance = 1.0f;
    float maxDistance = 50.0f;
};

// The text is both a table column and part of the key by which MeasureMix merges places, so
// changing its wording or rounding changes which places share a row. A spatial source at volume
// 0.5 and minimum distance 2 reads "source, volume 0.5, full to 2 m".
std::string HowOf(const Played& p, bool oneShot) {
    std::string how = oneShot ? "one-shot" : "source";
    if (p.volume != 1.0f) how += Format(", volume %.2g", p.volume);
    how += p.spatial ? Format(", full to %.3g m", p.minDistance) : std::string(", flat");
    return how;
}

// Every sound field of a component but an audio source's own clip: each is played as a one-shot.
void OneShotsOf(engine::Component& component, std::vector<std::pair<Played, bool>>& out) {
    if (dynamic_cast<engine::AudioSource*>(&component)) return;
    for (const engine::Field& field : engine::ComponentRegistry::FieldsOf(component).Fields()) {
        if (field.kind != engine::FieldKind::Asset && field.kind != engine::FieldKind::List) continue;
        // Reading the field through its saved JSON handles a single asset (a string) and a list
        // (an array) alike, without knowing the component's type.
        const nlohmann::json value = field.save(component);
        std::vector<std::string> names;
        if (value.is_string()) names.push_back(value.get<std::string>());
        if (value.is_array()) {
            for (const auto& item : value) {
                if (item.is_string()) names.push_back(item.get<std::string>());
            }
        }
        for (const std::string& name : names) {
            // Assets of other kinds are told apart only by the prefix of their content name.
            if (name.rfind("sounds/", 0) != 0) continue;
            std::string error;
            Played p;
            p.clip = engine::Assets::Get<engine::SoundClip>(name, error);
            // A sound that fails to load is left out of the report, and its error text is dropped.
            if (!p.clip) continue;
            p.where = component.GetNode().Path() + " " + component.TypeName() + "." + field.name;
            p.role = RoleOf(component.GetNode());
            p.minDistance = p.clip->GetMix().minDistance;
            out.emplace_back(std::move(p), true);
        }
    }
}
}  // namespace

// Takes the full content name. A sound played in several ways has several rows, and the first in
// report order is returned; the pointer lasts only while rows is left unchanged.
const MixRow* MixReport::Find(const std::string& sound) const {
    for (const MixRow& row : rows) {
        if (row.sound == sound) return &row;
    }
    return nullptr;
}

MixReport MeasureMix(engine::Scene& scene, float distance) {
    MixReport report;
    report.distance = distance;
    std::vector<const engine::AudioSource*> music;
    const engine::SoundClip* calm = nullptr;
    const engine::SoundClip* suspense = nullptr;
    const engine::SoundClip* layer = nullptr;
    for (const game::Radio* radio : scene.FindAll<game::Radio>()) {
        // The comma joins both actions under the if. With several radios, the last one found sets
        // the level, but each one's source is remembered as music.
        if (const auto* source = radio->casual.Get()) calm = source->clip.get(), music.push_back(source);
        if (const auto* source = radio->suspense.Get())
            suspense = source->clip.get(), music.push_back(source);
    }
    for (const game::ChaseMusic* chase : scene.FindAll<game::ChaseMusic>()) {
        if (const auto* source = chase->layer.Get()) layer = source->clip.get(), music.push_back(source);
    }
    if (calm) report.calmDb = RmsDb(calm->Samples());
    if (suspense) {
        report.suspenseDb = RmsDb(suspense->Samples());
        // Without a chase layer, Layered returns the suspense track alone, so chaseDb equals
        // suspenseDb and the last column still has a reference.
        report.chaseDb = RmsDb(Layered(*suspense, layer));
        report.hasChaseLayer = layer != nullptr;
    }

    std::vector<std::pair<Played, bool>> played;
    for (engine::Component* component : scene.AllComponents()) {
        if (auto* source = dynamic_cast<engine::AudioSource*>(component)) {
            // A source counts as music by its bus or because a radio or chase layer refers to it,
            // so music on another bus is not measured against itself.
            const bool isMusic = source->bus == engine::AudioSource::Bus::Music ||
                                 std::find(music.begin(), music.end(), source) != music.end();
            if (isMusic || !source->clip) continue;
            Played p;
            p.clip = source->clip;
            p.where = source->GetNode().Path();
            p.role = RoleOf(source->GetNode());
            p.volume = source->volume;
            p.spatial = source->spatialBlend == engine::AudioSource::SpatialBlend::ThreeD;
            p.minDistance = source->minDistance;
            p.maxDistance = source->maxDistance;
            played.emplace_back(std::move(p), false);
        } else {
            OneShotsOf(*component, played);
        }
    }

    std::map<std::string, std::size_t> seen;  // clip and way of playing -> row
    std::map<std::size_t, int> more;          // row -> further places that play it so
    for (const auto& [p, oneShot] : played) {
        const std::string how = HowOf(p, oneShot);
        const std::string key = p.clip->Name() + "|" + how;
        if (const auto it = seen.find(key); it != seen.end()) {
            // Only the first place gets a row and is named in it; later ones are just counted.
            ++more[it->second];
            continue;
        }
        MixRow row;
        row.sound = p.clip->Name();
        row.where = p.where;
        row.how = how;
        row.role = p.role;
        // Distance weakens spatial sounds only; a flat one keeps its volume at any distance.
        const float gain =
            p.volume * (p.spatial ? engine::mix::DistanceGain(p.minDistance, p.maxDistance, distance) : 1.0f);
        const std::vector<float> samples = p.clip->Samples();
        // Scaling samples by a gain adds that gain's decibels to their level, so the clip is
        // measured unscaled and shifted afterwards.
        row.wholeDb = RmsDb(samples) + engine::mix::GainToDb(gain);
        row.loudestDb = engine::LoudestWindowRmsDb(samples, p.clip->SampleRate(), kStrikeWindow) +
                        engine::mix::GainToDb(gain);
        row.duckDb = engine::mix::DuckDb(p.clip->GetMix().duckMusicDb, gain);
        // The music is lowered by its duck before the comparison: a strike at -20 dB over calm
        // music at -30 dB ducked by 6 dB gives -20 - (-36) = 16 dB.
        row.overCalmDb = row.loudestDb - (report.calmDb - row.duckDb);
        row.overChaseDb = row.loudestDb - (report.chaseDb - row.duckDb);
        seen[key] = report.rows.size();
        report.rows.push_back(std::move(row));
    }
    // This must come before the sort, as the indices refer to the order in which rows were added.
    // Three places playing a sound alike give " (and 2 more)".
    for (const auto& [index, count] : more)
        report.rows[index].where += " (and " + std::to_string(count) + " more)";
    // Stable, so rows of one role keep the order in which the scene yielded them.
    std::stable_sort(report.rows.begin(), report.rows.end(),
                     [](const MixRow& a, const MixRow& b) { return a.role < b.role; });
    return report;
}

void PrintMixReport(const MixReport& report, std::ostream& out) {
    const float d = report.distance;
    out << "Music (RMS over the loop): calm " << Format("%.1f", report.calmDb) << " dBFS, suspense "
        << Format("%.1f", report.suspenseDb) << " dBFS ("
        << Format("%+.1f", report.suspenseDb - report.calmDb) << " dB against calm)";
    if (report.hasChaseLayer)
        out << ", suspense with the chase layer " << Format("%.1f", report.chaseDb) << " dBFS";
    out << ".\n\n";
    out << "| sound | played | whole at " << Format("%g", d) << " m | loudest 0.1 s at " << Format("%g", d)
        << " m | music ducks | over calm music | over chase music |\n";
    out << "|---|---|---|---|---|---|---|\n";
    // Indexed by the value of SoundRole, so the names must follow the order of its enumerators.
    const char* roles[] = {"mischief", "granny", "other"};
    for (const MixRow& row : report.rows) {
        // Shortens "sounds/pot_break" to "pot_break"; without a slash, npos + 1 wraps to 0 and the
        // whole name is kept.
        out << "| " << row.sound.substr(row.sound.rfind('/') + 1) << " (" << roles[static_cast<int>(row.role)]
            << ") | " << row.how << " | " << Format("%.1f", row.wholeDb) << " | "
            << Format("%.1f", row.loudestDb) << " | " << Format("%.1f", row.duckDb) << " | "
            << Format("%+.1f", row.overCalmDb) << " | " << Format("%+.1f", row.overChaseDb) << " |\n";
    }
}

int MixLevelsCommand(const std::vector<std::string>& args) {
    float distance = 4.0f;
    std::string sceneName = "SandboxScene";
    for (std::size_t i = 0; i < args.size(); ++i) {
        // A trailing --distance with no value fails this test and falls through to the usage
        // message below.
        if (args[i] == "--distance" && i + 1 < args.size()) {
            char* end = nullptr;
            distance = std::strtof(args[i + 1].c_str(), &end);
            // Rejects text with no number, text after the number, zero and negatives; 100 itself
            // is accepted.
            if (end == args[i + 1].c_str() || *end != '\0' || distance <= 0.0f || distance > 100.0f) {
                std::fprintf(stderr,
                             "gingerpaw: --distance takes a number of units from 0 to 100, not \"%s\"\n",
                             args[i + 1].c_str());
                return 2;
            }
            ++i;
        } else if (args[i].rfind("--", 0) == 0) {
            std::fprintf(stderr, "usage: gingerpaw mix-levels [--distance M] [SCENE]\n");
            return 2;
        } else {
            // When several scenes are named, the last one wins.
            sceneName = args[i];
        }
    }
    RegisterAllComponents();
    engine::DiskContentFiles files{engine::Paths::ContentDir()};
    engine::JsonSceneSource source{files};
    std::vector<std::string> errors;
    source.Open(errors);
    // Every content error is printed before giving up, so one run shows them all.
    for (const std::string& error : errors) std::fprintf(stderr, "gingerpaw: %s\n", error.c_str());
    if (!errors.empty()) return 1;
    engine::Engine engine(source, engine::EngineConfig{true, 1.0f / 60.0f, 1, {1280.0f, 720.0f}});
    engine.Scenes().SetBuildList(source.Scenes().Names());
    if (!engine.Scenes().LoadNow(sceneName)) {
        std::fprintf(stderr, "gingerpaw: cannot load the scene \"%s\"\n", sceneName.c_str());
        return 1;
    }
    PrintMixReport(MeasureMix(engine.GetScene(), distance), std::cout);
    return 0;
}

}  // namespace app
