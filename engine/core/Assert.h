// SPDX-License-Identifier: MIT
#pragma once

namespace engine {
// Called when an engine invariant breaks. The default handler logs and aborts; tests may replace it.
using AssertHandler = void (*)(const char* expression, const char* file, int line);
void SetAssertHandler(AssertHandler handler);
[[noreturn]] void AssertFailed(const char* expression, const char* file, int line);
}  // namespace engine

// Engine invariants (bugs in our code, never bad content). Checked in debug builds only.
#ifdef NDEBUG
#define ENG_ASSERT(expr) ((void)0)
#else
#define ENG_ASSERT(expr) ((expr) ? (void)0 : ::engine::AssertFailed(#expr, __FILE__, __LINE__))
#endif
