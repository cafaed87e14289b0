// SPDX-License-Identifier: MIT
#include "engine/core/Assert.h"

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {
// Passes a failed check to the installed handler, if there is one, then logs it and aborts, even
// when that handler returns; null means no handler.
AssertHandler gHandler = nullptr;
}

void SetAssertHandler(AssertHandler handler) { gHandler = handler; }

void AssertFailed(const char* expression, const char* file, int line) {
    if (gHandler) gHandler(expression, file, line);
    Log::Error(std::string("assert: ") + expression + " failed at " + file + ":" + std::to_string(line));
    std::abort();
}
}  // namespace engine
