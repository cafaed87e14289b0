// SPDX-License-Identifier: MIT
#include "game/player/BoxEyes.h"

namespace game {

// Takes the image from its own node at creation and from then on switches it on or off.
const engine::FieldTable& BoxEyes::Fields() {
    static const engine::FieldTable table = engine::FieldTable::Of<BoxEyes>().State("image", &BoxEyes::image).Build();
    return table;
}

void BoxEyes::OnCreate() {
    Instance = this;
    image = GetComponent<engine::UiImage>();
    image.SetFieldName("image");
    image->SetEnabled(false);
}

// Needs OnCreate to have run, which fills image.
void BoxEyes::Activate(bool isActivated) { image->SetEnabled(isActivated); }

}  // namespace game
