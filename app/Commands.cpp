// SPDX-License-Identifier: MIT
#include "app/Commands.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/MixLevels.h"
#include "app/Register.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundStats.h"
#include "engine/audio/Wav.h"
#include "engine/content/ContentCheck.h"
#include "engine/scene/Assets.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldListing.h"

namespace app {
namespace {
// Each tool command here takes its argument list and returns a process exit code: 0 for success, 1
// for a failure it reports on stderr, and 2 for wrong usage, while the content check passes on its
// checker's own result. The table in Commands() ties names to handlers, and both the help text and
// FindCommand read it, so a new entry there is listed and found with no other change. Handlers
// that work with components or assets register the component types before anything else.
int Help(const std::vector<std::string>& /*args*/) {
    std::printf("gingerpaw commands:\n");
    for (const Command& command : Commands()) std::printf("  %-16s %s\n", command.name, command.summary);
    std::printf("Without a command, gingerpaw starts the game (gingerpaw --help for its options).\n");
    return 0;
}
int Check(const std::vector<std::string>& args) {
    RegisterAllComponents();
    return engine::RunContentCheck(args, std::cout);
}

// Every component's keys (or those of the types named), as their field tables declare them.
int Fields(const std::vector<std::string>& args) {
    RegisterAllComponents();
    const std::vector<std::string> names = args.empty() ? engine::ComponentRegistry::Names() : args;
    int status = 0;
    bool first = true;
    for (const std::string& name : names) {
        const engine::ComponentRegistry::Entry* entry = engine::ComponentRegistry::Find(name);
        if (!entry) {
            std::fprintf(stderr,
                         "gingerpaw: fields: no component type \"%s\" (gingerpaw fields lists them all)\n",
                         name.c_str());
            // An unknown type marks the run as failed but the loop goes on, so the valid names
            // beside it are still listed.
            status = 1;
            continue;
        }
        // The blank line goes between listings: first stays true until something is printed, so an
        // unknown leading name adds no empty line at the top.
        std::printf("%s%s", first ? "" : "\n", engine::ListFields(*entry).c_str());
        first = false;
    }
    return status;
}

// NAME is a sound's content name ("sounds/pot_break", or just "pot_break") or a recipe file's path.
int RenderSound(const std::vector<std::string>& args) {
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: gingerpaw render-sound NAME FILE.wav\n");
        return 2;
    }
    RegisterAllComponents();
    std::string name = args[0];
    std::string error;
    engine::AssetRef<engine::SoundClip> clip;
    // The size test keeps a bare ".json" from counting as a recipe file.
    if (name.size() > 5 && name.ends_with(".json")) {
        std::ifstream in(name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // A file that could not be opened leaves the stream failed, so clip stays empty and the
        // shared check below reports the error.
        if (in) clip = engine::RenderSoundClip(text.str(), name, name, error);
        if (!in) error = "cannot read " + name;
    } else {
        if (name.find('/') == std::string::npos) name = "sounds/" + name;
        clip = engine::Assets::Get<engine::SoundClip>(name, error);
    }
    if (!clip) {
        std::fprintf(stderr, "gingerpaw: %s\n", error.c_str());
        return 1;
    }
    // The WAV is written before the levels are measured, so a failed write returns without a stats
    // line on stdout.
    if (!engine::WriteWav(args[1], clip->Samples(), clip->SampleRate(), error)) {
        std::fprintf(stderr, "gingerpaw: %s\n", error.c_str());
        return 1;
    }
    const engine::SoundStats stats = engine::Measure(clip->Samples(), clip->SampleRate());
    std::printf("%s: %.3f s, peak %.2f dBFS, rms %.2f dBFS, dc %.6f%s\n", name.c_str(), stats.seconds,
                stats.peakDb, stats.rmsDb, stats.dcOffset, clip->IsLoop() ? ", loops" : "");
    return 0;
}
}  // namespace

const std::vector<Command>& Commands() {
    // Built once on the first call and constant from then on, so the pointers FindCommand hands
    // out stay valid.
    static const std::vector<Command> commands = {
        {"help", "list the commands", Help},
        {"check", "check content files: check [PATH...] (default: the game's content folder)", Check},
        {"fields", "[TYPE...]: each component's content keys: kind, unit, range and default", Fields},
        {"render-sound", "NAME FILE.wav: render a sound recipe to a WAV file", RenderSound},
        {"mix-levels", "[--distance M] [SCENE]: each sound's level at a distance against the music",
         MixLevelsCommand},
    };
    return commands;
}

const Command* FindCommand(const std::string& name) {
    for (const Command& command : Commands()) {
        // This compares text, not pointers, as name is a std::string; the match is exact and
        // case-sensitive.
        if (name == command.name) return &command;
    }
    return nullptr;
}

}  // namespace app
