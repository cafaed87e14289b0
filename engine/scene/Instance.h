// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <typeinfo>

#include "engine/core/Ref.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

// The long-lived instances a game reaches from anywhere (a class's static `Instance`, set when it is created
// and cleared when it goes: the radio, the granny, the player cat, the tally, the rival) are reached one of
// two ways, and only these.
//
// The<T>() where the step cannot go on without it. With no instance it throws MissingReference naming
// "T.Instance": the missing-reference rule then ends this step of the calling component, logs it once for
// that component and field, and the rest of the frame goes on, as with an empty scene reference.
template <class T>
T& The() {
    if (T* instance = T::Instance) return *instance;
    static const std::string field = std::string(ComponentRegistry::NameOf(typeid(T))) + ".Instance";
    throw MissingReference(field.c_str());
}

// TheIfAny<T>() where its absence is normal (the sandbox has no rival, a menu no player cat): the instance
// or null, and nothing logged.
template <class T>
T* TheIfAny() {
    return T::Instance;
}

}  // namespace engine
