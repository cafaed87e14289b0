// SPDX-License-Identifier: MIT
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

// The development log: one text line per message, with the subsystem first ("scene: ...", "nav: ...").
// The app installs a sink that writes to stderr; tests install a capturing sink (tests/support/CapturingLog.h).
// Nothing may log every frame: callers that can repeat use a once-per-instance key (see LogOnce).
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Write(LogLevel level, std::string_view message);
    static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    // Replaces the sink and returns the previous one. An empty sink restores the default (stderr).
    static Sink SetSink(Sink sink);
    // Messages below this level are dropped before they reach the sink. Default: Info.
    static void SetMinimumLevel(LogLevel level);
    static LogLevel MinimumLevel();
};

const char* LogLevelName(LogLevel level);

}  // namespace engine
