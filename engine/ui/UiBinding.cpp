// SPDX-License-Identifier: MIT
#include "engine/ui/UiBinding.h"

namespace engine {

void UiEvent::Invoke(const Component& owner) const {
    for (const auto& listener : _listeners) listener();
    // Each bound call runs on its own, so one target that is gone does not keep the others from running.
    for (const Binding& binding : bindings) {
        owner.GetScene().Call(owner, "a bound call", [&] { binding.Invoke(); });
    }
}

}  // namespace engine
