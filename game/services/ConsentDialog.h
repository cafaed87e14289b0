// SPDX-License-Identifier: MIT
#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"

namespace game {

// The first-run question about analytics, over the menu: nothing about the player's play is recorded until
// they say yes. "No" is the first and highlighted answer; either answer is stored ("analytics_consent", 1
// yes, 0 no), written to disk at once, and the question is not asked again (the settings screen's switch
// changes the answer later). Until an answer is stored the question shows each time the menu opens.
//
// No scene keys.
class ConsentDialog final : public engine::Component {
public:
    static const engine::FieldTable& Fields();

    void Agree();
    void Decline();

protected:
    void OnCreate() override;

private:
    void Answer(int consent);
};

}  // namespace game
