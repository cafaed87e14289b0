// SPDX-License-Identifier: MIT
#pragma once
#include <string>

#include "engine/scene/ComponentRegistry.h"

namespace engine {

// One registered component's keys as `gingerpaw fields` prints them, read from its field table: a line per
// field with whether content sets it ("config") or only dumps show it ("state"), its kind, unit, range and
// the default a new component holds, then the operations content may bind to. A type with no factory (a
// base class) shows no defaults.
std::string ListFields(const ComponentRegistry::Entry& entry);

}  // namespace engine
