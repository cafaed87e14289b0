// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <vector>

#include "game/granny/Granny.h"

namespace testing_support {

// A granny that writes down every call of the contract ("CallGranny 1.00 0.00 2.00", "HitByCat") for tests
// of the objects and the player cat, before or without the real behaviours.
class RecordingGranny final : public game::Granny {
public:
    std::vector<std::string> calls;
    int Count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) n += c.rfind(call, 0) == 0 ? 1 : 0;
        return n;
    }

    void ChasePlayerCat() override { calls.push_back("ChasePlayerCat"); }
    void ForceCheckForCat() override { calls.push_back("ForceCheckForCat"); }
    void CallGranny(engine::Vec3 p) override {
        char text[96];
        std::snprintf(text, sizeof text, "CallGranny %.2f %.2f %.2f", p.x, p.y, p.z);
        calls.push_back(text);
    }
    void MakeGrannyAngry() override { calls.push_back("MakeGrannyAngry"); }
    void MakeGrannyNormal() override { calls.push_back("MakeGrannyNormal"); }
    void MakeGrannyKind() override { calls.push_back("MakeGrannyKind"); }
    void HitByCat() override { calls.push_back("HitByCat"); }
};

}  // namespace testing_support
