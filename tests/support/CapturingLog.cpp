// SPDX-License-Identifier: MIT
#include "tests/support/CapturingLog.h"

namespace testing_support {

CapturingLog::CapturingLog() : _previousLevel(engine::Log::MinimumLevel()) {
    // The sink holds this object's address, so the object must stay in place while it is
    // installed.
    _previous = engine::Log::SetSink([this](engine::LogLevel, std::string_view line) { _lines.emplace_back(line); });
    engine::Log::SetMinimumLevel(engine::LogLevel::Debug);
}

CapturingLog::~CapturingLog() {
    // Putting the earlier sink back here ends the writes into _lines before that member is
    // destroyed.
    engine::Log::SetSink(std::move(_previous));
    engine::Log::SetMinimumLevel(_previousLevel);
}

// Counts lines, not occurrences: a line holding the text twice adds one.
int CapturingLog::Count(std::string_view text) const {
    int count = 0;
    for (const std::string& line : _lines) {
        if (line.find(text) != std::string::npos) ++count;
    }
    return count;
}

std::string CapturingLog::All() const {
    std::string all;
    for (const std::string& line : _lines) all += line + "\n";
    return all;
}

}  // namespace testing_support
