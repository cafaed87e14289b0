// SPDX-License-Identifier: MIT
#include <cstdio>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "app/GameRun.h"
#include "app/Options.h"
#if defined(__EMSCRIPTEN__)
#include "engine/core/Paths.h"
#endif

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
#if defined(__EMSCRIPTEN__)
    // In the browser the content is packed into the page's file system and the player's files live in the
    // browser's storage, mounted by the page before the game starts.
    engine::Paths::SetContentDir("/content");
    engine::Paths::SetDataDir("/data");
#endif
    if (!args.empty() && args[0].rfind("--", 0) != 0 && args[0] != "-h") {
        const app::Command* command = app::FindCommand(args[0]);
        if (!command) {
            std::fprintf(stderr, "gingerpaw: unknown command \"%s\" (gingerpaw help lists them)\n",
                         args[0].c_str());
            return 2;
        }
        return command->run(std::vector<std::string>(args.begin() + 1, args.end()));
    }
    std::string error;
    const auto options = app::ParseOptions(args, error);
    if (!options) {
        if (!error.empty()) std::fprintf(stderr, "gingerpaw: %s\n", error.c_str());
        std::fputs(app::Usage(), error.empty() ? stdout : stderr);
        return error.empty() ? 0 : 2;
    }
    return app::RunGameThenExit(*options);
}
