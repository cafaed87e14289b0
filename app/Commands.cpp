// SPDX-License-Identifier: MIT
#include "app/Commands.h"

#include <cstdio>
#include <iostream>

#include "app/Register.h"
#include "engine/content/ContentCheck.h"

namespace app {
namespace {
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
}  // namespace

const std::vector<Command>& Commands() {
    static const std::vector<Command> commands = {
        {"help", "list the commands", Help},
        {"check", "check content files: check [PATH...] (default: all of content/)", Check},
    };
    return commands;
}

const Command* FindCommand(const std::string& name) {
    for (const Command& command : Commands()) {
        if (name == command.name) return &command;
    }
    return nullptr;
}

}  // namespace app
