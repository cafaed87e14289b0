// SPDX-License-Identifier: MIT
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {
namespace {
// Drops messages below a minimum level and hands the rest to one replaceable sink, which starts
// out printing to stderr. The sink and the level live in function-local statics, built on first
// use, so logging already works while other globals are still being constructed.
void DefaultSink(LogLevel level, std::string_view message) {
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()), message.data());
}
Log::Sink& CurrentSink() {
    static Log::Sink sink = DefaultSink;
    return sink;
}
LogLevel& CurrentMinimum() {
    static LogLevel level = LogLevel::Info;
    return level;
}
}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view message) {
    if (level < CurrentMinimum()) return;
    CurrentSink()(level, message);
}

Log::Sink Log::SetSink(Sink sink) {
    Sink previous = std::move(CurrentSink());
    // An empty sink becomes DefaultSink, because Write calls the stored function unchecked and an
    // empty std::function would throw.
    CurrentSink() = sink ? std::move(sink) : Sink(DefaultSink);
    return previous;
}

void Log::SetMinimumLevel(LogLevel level) { CurrentMinimum() = level; }
LogLevel Log::MinimumLevel() { return CurrentMinimum(); }

}  // namespace engine
