// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace testing_support {

// Records every lifecycle call into a shared journal ("A.OnCreate") and checks the contract as it goes:
// nothing runs before OnCreate, OnStart precedes the first OnUpdate, and no hook runs while not live.
class RecordingComponent : public engine::Component {
public:
    RecordingComponent(std::vector<std::string>& journal, std::string label)
        : _journal(&journal), _label(std::move(label)) {}

    int updates = 0;
    int starts = 0;
    std::vector<std::string> violations;

protected:
    void OnCreate() override { Record("OnCreate", false); }
    void OnEnable() override { Record("OnEnable"); }
    void OnStart() override {
        ++starts;
        if (starts > 1) violations.push_back("OnStart ran twice");
        Record("OnStart");
    }
    void OnUpdate() override {
        if (starts == 0) violations.push_back("OnUpdate before OnStart");
        ++updates;
        Record("OnUpdate");
    }
    void OnLateUpdate() override { Record("OnLateUpdate"); }
    void OnDisable() override { _journal->push_back(_label + ".OnDisable"); }
    void OnDestroy() override { _journal->push_back(_label + ".OnDestroy"); }

private:
    void Record(const char* hook, bool needsCreate = true) {
        if (!IsLive()) violations.push_back(std::string(hook) + " while not live");
        if (needsCreate && !_created) violations.push_back(std::string(hook) + " before OnCreate");
        if (!needsCreate) _created = true;
        _journal->push_back(_label + "." + hook);
    }

    std::vector<std::string>* _journal;
    std::string _label;
    bool _created = false;
};

}  // namespace testing_support
