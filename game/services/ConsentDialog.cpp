// SPDX-License-Identifier: MIT
#include "game/services/ConsentDialog.h"

#include "engine/core/Prefs.h"
#include "engine/scene/Node.h"
#include "game/shell/GameSettings.h"

namespace game {

// Offers the two answers as named operations and hides the dialog's own node once an answer
// exists. OnCreate does so when the settings say the question was asked; otherwise the node stays
// as it is until Agree or Decline passes 1 or 0 to Answer.
const engine::FieldTable& ConsentDialog::Fields() {
    static const engine::FieldTable table = engine::FieldTable::Of<ConsentDialog>()
                                                .Operation("Agree", &ConsentDialog::Agree)
                                                .Operation("Decline", &ConsentDialog::Decline)
                                                .Build();
    return table;
}

void ConsentDialog::OnCreate() {
    if (settings::AnalyticsAsked()) GetNode().SetActive(false);
}

void ConsentDialog::Agree() {
    Answer(1);
}
void ConsentDialog::Decline() {
    Answer(0);
}

void ConsentDialog::Answer(int consent) {
    engine::Prefs::SetInt(settings::kAnalyticsConsent, consent);
    // Flushed before the dialog goes away, so that the choice does not depend on a later save.
    engine::Prefs::Flush();
    GetNode().SetActive(false);
}

}  // namespace game
