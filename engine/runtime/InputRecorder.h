// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Input.h"

namespace engine {

class Engine;
class Scene;

// Writes what the player did as an input script (--record FILE) that --input plays back to the same run:
// every event the platform or a script queued, in the frame that read it, the bound operations a script
// called, and the player's input record (one component type, some of its fields) in every frame where it
// holds what the events alone would not give it again: values written into it directly (the autoplay) or
// changed since they were last written. The file is written as the run goes, an event a line, so a run that
// dies leaves its input up to its last frame.
class InputRecorder {
public:
    InputRecorder(std::filesystem::path file, std::string recordType, std::vector<std::string> recordFields);

    // Opens the file; false (with `error`) when it cannot be written.
    bool Open(std::string& error);
    // Starts seeing the input queued and the operations called.
    void Attach(Engine& engine);

    // Around whatever writes the record directly in a frame (after the controls' relays, before anyone reads
    // it): what the record held before, then what it holds after; the fields that differ are written.
    void BeforeDirectWrites(Scene& scene);
    void AfterDirectWrites(Scene& scene);

    // Ends the file; false (with `error`) when what was written did not reach the disk.
    bool Finish(std::string& error);

private:
    void Write(const nlohmann::json& event);
    void OnEvent(const InputEvent& event);
    nlohmann::json ReadRecord(Scene& scene) const;

    std::filesystem::path _file;
    std::string _recordType;
    std::vector<std::string> _recordFields;
    std::ofstream _out;
    bool _first = true;
    nlohmann::json _before;
    std::map<std::string, nlohmann::json> _lastWritten;
};

}  // namespace engine
