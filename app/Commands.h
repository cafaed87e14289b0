// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <vector>

namespace app {

// Tool commands of the executable (`gingerpaw check content/`). Each returns the process exit code.
struct Command {
    const char* name;
    const char* summary;
    int (*run)(const std::vector<std::string>& args);
};

const std::vector<Command>& Commands();
const Command* FindCommand(const std::string& name);

}  // namespace app
