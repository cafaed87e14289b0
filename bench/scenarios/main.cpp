// SPDX-License-Identifier: MIT
// bench_scenarios [NAME...] [--pin CPU] [--warmup N] [--window N]: runs the fixed benchmark levels (all six
// without names) and prints one JSON line per level; exits 1 when a level did not do what it must, 2 on a bad
// command line. With several levels each runs in a process of its own, so that each peak memory is its own.
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "bench/scenarios/Scenario.h"
#include "bench/scenarios/ScenarioRunner.h"
#include "engine/core/Log.h"

namespace {

struct CommandLine {
    std::vector<std::string> names;
    scenarios::RunOptions options;
    int pin = -1;  // CPU to run on, -1: any
};

bool ReadCount(int argc, char** argv, int& i, int& out) {
    if (i + 1 >= argc) return false;
    char* end = nullptr;
    const long value = std::strtol(argv[++i], &end, 10);
    if (*end != '\0' || value < 0) return false;
    out = static_cast<int>(value);
    return true;
}

bool Parse(int argc, char** argv, CommandLine& line) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--pin") {
            if (!ReadCount(argc, argv, i, line.pin)) return false;
        } else if (arg == "--warmup") {
            if (!ReadCount(argc, argv, i, line.options.warmup)) return false;
        } else if (arg == "--window") {
            if (!ReadCount(argc, argv, i, line.options.window) || line.options.window == 0) return false;
        } else if (!arg.empty() && arg[0] == '-') {
            return false;
        } else {
            if (!scenarios::MakeScenario(arg)) {
                std::cerr << "bench_scenarios: no scenario named \"" << arg << "\"\n";
                return false;
            }
            line.names.push_back(arg);
        }
    }
    if (line.names.empty()) line.names = scenarios::ScenarioNames();
    return true;
}

int RunOne(const std::string& name, const scenarios::RunOptions& options) {
    const auto scenario = scenarios::MakeScenario(name);
    const scenarios::RunResult result = scenarios::RunScenario(*scenario, options);
    std::cout << result.line.dump() << std::endl;
    for (const auto& failure : result.line["check"]["failed"]) {
        std::cerr << "bench_scenarios: " << name << ": " << failure.get<std::string>() << "\n";
    }
    return result.passed ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine line;
    if (!Parse(argc, argv, line)) {
        std::cerr << "usage: bench_scenarios [NAME...] [--pin CPU] [--warmup N] [--window N]\n  names:";
        for (const std::string& name : scenarios::ScenarioNames()) std::cerr << " " << name;
        std::cerr << "\n";
        return 2;
    }
    if (line.pin >= 0) {
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(line.pin, &set);
        if (sched_setaffinity(0, sizeof(set), &set) != 0) {
            std::perror("bench_scenarios: sched_setaffinity");
            return 2;
        }
    }
    // Only problems reach stderr; stdout carries the JSON lines alone.
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    if (line.names.size() == 1) return RunOne(line.names.front(), line.options);

    int status = 0;
    for (const std::string& name : line.names) {
        std::cout.flush();
        const pid_t child = fork();
        if (child < 0) {
            std::perror("bench_scenarios: fork");
            return 2;
        }
        if (child == 0) std::_Exit(RunOne(name, line.options));
        int childStatus = 0;
        waitpid(child, &childStatus, 0);
        if (!WIFEXITED(childStatus) || WEXITSTATUS(childStatus) != 0) status = 1;
    }
    return status;
}
