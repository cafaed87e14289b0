// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace testing_support {

// Captures the development log while it lives, so a test can say "warned exactly once".
class CapturingLog {
public:
    CapturingLog();
    ~CapturingLog();
    CapturingLog(const CapturingLog&) = delete;
    CapturingLog& operator=(const CapturingLog&) = delete;

    // Lines that contain `text`.
    int Count(std::string_view text) const;
    const std::vector<std::string>& Lines() const { return _lines; }
    std::string All() const;

private:
    std::vector<std::string> _lines;
    engine::Log::Sink _previous;
    engine::LogLevel _previousLevel;
};

}  // namespace testing_support
