// SPDX-License-Identifier: MIT
#include <utility>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/detail/ContentReader.h"
#include "engine/core/Json.h"
#include "engine/scene/FieldTable.h"

namespace engine {
namespace {
using anim_detail::ContentReader;
using nlohmann::json;

// Which condition modes a parameter of each type can be tested with.
bool Fits(ParameterType type, ConditionMode mode) {
    // A bool has no use for a threshold and a float is never tested for equality, so each type
    // gets only the modes that make sense for it. The list of expected modes in Condition repeats
    // these rules in words and must change with them.
    switch (mode) {
        case ConditionMode::If:
            return type == ParameterType::Trigger || type == ParameterType::Bool;
        case ConditionMode::IfNot:
            return type == ParameterType::Bool;
        case ConditionMode::Greater:
        case ConditionMode::Less:
            return type == ParameterType::Float || type == ParameterType::Int;
        case ConditionMode::Equals:
        case ConditionMode::NotEqual:
            return type == ParameterType::Int;
    }
    return false;
}

// Fills the controller from the parsed JSON while the reader collects the problems. A bad entry is
// reported and skipped rather than ending the work, so one load can report many mistakes. It holds
// references only, so the reader and the controller must outlive it. Parameters has to run before
// Layers, because states and conditions turn parameter names into indexes.
struct Builder {
    ContentReader& reader;
    AnimatorController& controller;

    // Parameters are appended in file order, and their position is the index that states and
    // conditions store. A skipped entry shifts the later indexes, but its error makes Load drop
    // the whole controller.
    void Parameters(const json& root) {
        const json* list = reader.Array(root, "", "parameters");
        if (!list) return;
        for (std::size_t i = 0; i < list->size(); ++i) {
            const std::string at = ContentReader::Join("/parameters", i);
            const json& entry = (*list)[i];
            if (!entry.is_object()) {
                reader.Expected(at, "a parameter {\"name\": ..., \"type\": ...}", entry);
                continue;
            }
            reader.KnownKeys(entry, at, {"name", "type", "default"});
            AnimatorParameter parameter;
            std::string type;
            if (!reader.Text(entry, at, "name", parameter.name, true) ||
                !reader.Text(entry, at, "type", type, true))
                continue;
            // Only the parameters accepted so far are searched. A second one of the same name
            // could never be reached, since FindParameter stops at the first match.
            if (controller.FindParameter(parameter.name) >= 0) {
                reader.Error(ContentReader::Join(at, "name"), "expected a new name, found " +
                                                                  FoundText(parameter.name) +
                                                                  ", which an earlier parameter has");
                continue;
            }
            // The type decides which default field is read, so {"type": "int", "default": 3} sets
            // defaultInt and leaves the other two alone.
            if (type == "float") {
                parameter.type = ParameterType::Float;
                reader.Number(entry, at, "default", parameter.defaultFloat);
            } else if (type == "int") {
                parameter.type = ParameterType::Int;
                reader.Integer(entry, at, "default", parameter.defaultInt);
            } else if (type == "bool") {
                parameter.type = ParameterType::Bool;
                reader.Boolean(entry, at, "default", parameter.defaultBool);
            } else if (type == "trigger") {
                parameter.type = ParameterType::Trigger;
            } else {
                reader.Expected(ContentReader::Join(at, "type"),
                                "\"float\", \"int\", \"bool\" or \"trigger\"", type);
                continue;
            }
            controller.parameters.push_back(std::move(parameter));
        }
    }

    // Turns a clip name into an index into the controller's clips, loading the clip through Assets
    // and adding it on first use. A null value gives -1 with no error, for a state without a clip;
    // a wrong type or a failed load also gives -1, but reports it.
    int Clip(const json& value, const std::string& at) {
        if (value.is_null()) return -1;
        if (!value.is_string()) {
            reader.Expected(at, "the name of an animation clip (\"anim/walk\") or null", value);
            return -1;
        }
        std::string error;
        AssetRef<AnimationClip> clip = Assets::Get<AnimationClip>(value.get<std::string>(), error);
        if (!clip) {
            reader.Error(at,
                         "expected an animation clip, found " + FoundText(value) + ": " + QuoteErrors(error));
            return -1;
        }
        // Clips are matched by reference, so states that play the same one share an index: idle,
        // walk, idle gives 0, 1, 0.
        for (std::size_t i = 0; i < controller.clips.size(); ++i) {
            if (controller.clips[i] == clip) return static_cast<int>(i);
        }
        controller.clips.push_back(std::move(clip));
        return static_cast<int>(controller.clips.size()) - 1;
    }

    // Here layerIndex must be the position of this same layer in the controller, because the
    // duplicate check goes through FindState and sees the states pushed so far.
    void States(const json& layerJson, const std::string& at, AnimatorLayer& layer, int layerIndex) {
        const json* list = reader.Array(layerJson, at, "states", true);
        if (!list) return;
        for (std::size_t i = 0; i < list->size(); ++i) {
            const std::string here = ContentReader::Join(ContentReader::Join(at, "states"), i);
            const json& entry = (*list)[i];
            if (!entry.is_object()) {
                reader.Expected(here, "a state {\"name\": ..., \"clip\": ...}", entry);
                continue;
            }
            reader.KnownKeys(entry, here, {"name", "clip", "speed", "speedParameter", "loop"});
            AnimatorState state;
            if (!reader.Text(entry, here, "name", state.name, true)) continue;
            // The name "*" is kept free because a transition's "from" uses it for any state. Names
            // need to be unique only within their layer, since lookups are made per layer.
            if (state.name.empty() || state.name == "*" ||
                controller.FindState(layerIndex, state.name) >= 0) {
                reader.Error(
                    ContentReader::Join(here, "name"),
                    "expected a new state name (not empty, not \"*\"), found " + FoundText(state.name));
                continue;
            }
            // A missing key leaves the clip at -1, the same result as an explicit null.
            if (const auto clip = entry.find("clip"); clip != entry.end())
                state.clip = Clip(*clip, ContentReader::Join(here, "clip"));
            reader.Number(entry, here, "speed", state.speed);
            reader.Boolean(entry, here, "loop", state.loop);
            std::string speedParameter;
            // An empty string counts as no speed parameter and is not looked up.
            if (reader.Text(entry, here, "speedParameter", speedParameter) && !speedParameter.empty()) {
                state.speedParameter =
                    FloatParameter(speedParameter, ContentReader::Join(here, "speedParameter"));
            }
            layer.states.push_back(std::move(state));
        }
    }

    // Gives the index of a float parameter, or -1 with an error when the name is unknown or
    // belongs to another type. An int parameter is refused too.
    int FloatParameter(const std::string& name, const std::string& at) {
        const int index = controller.FindParameter(name);
        if (index < 0 ||
            controller.parameters[static_cast<std::size_t>(index)].type != ParameterType::Float) {
            reader.Expected(at, "the name of a float parameter", name);
            return -1;
        }
        return index;
    }

    // Resolves one end of a transition. It needs two negative results, because -1 is a valid
    // source that means any state: -2 marks a failure that has already been reported.
    int StateIndex(int layerIndex, const json& entry, const std::string& at, const char* key) {
        std::string name;
        if (!reader.Text(entry, at, key, name, true)) return -2;
        // The key is a plain char pointer, so it is wrapped in a string_view to compare the text
        // and not the addresses. A "to" of "*" falls through to the lookup and fails there, as no
        // state can have that name.
        if (name == "*" && std::string_view(key) == "from") return -1;
        const int index = controller.FindState(layerIndex, name);
        if (index < 0)
            reader.Expected(ContentReader::Join(at, key), "the name of a state of this layer", name);
        return index < 0 ? -2 : index;
    }

    // Fills `condition` and returns true only when it is complete. The parameter is resolved
    // before the mode is judged, because its type decides which modes are allowed.
    bool Condition(const json& entry, const std::string& at, TransitionCondition& condition) {
        if (!entry.is_object()) {
            reader.Expected(at, "a condition {\"parameter\": ..., \"mode\": ...}", entry);
            return false;
        }
        reader.KnownKeys(entry, at, {"parameter", "mode", "threshold"});
        std::string name;
        std::string mode;
        if (!reader.Text(entry, at, "parameter", name, true) || !reader.Text(entry, at, "mode", mode, true))
            return false;
        condition.parameter = controller.FindParameter(name);
        if (condition.parameter < 0) {
            reader.Expected(ContentReader::Join(at, "parameter"), "the name of a parameter", name);
            return false;
        }
        const ParameterType type = controller.parameters[static_cast<std::size_t>(condition.parameter)].type;
        const bool numeric = type == ParameterType::Float || type == ParameterType::Int;
        static constexpr std::pair<const char*, ConditionMode> kModes[] = {
            {"if", ConditionMode::If},           {"ifNot", ConditionMode::IfNot},
            {"greater", ConditionMode::Greater}, {"less", ConditionMode::Less},
            {"equals", ConditionMode::Equals},   {"notEqual", ConditionMode::NotEqual},
        };
        bool known = false;
        for (const auto& [modeName, value] : kModes) {
            if (mode != modeName) continue;
            condition.mode = value;
            known = true;
        }
        // The `known` test matters: a misspelled mode leaves condition.mode at its default If,
        // which would fit a bool or a trigger and slip through.
        const bool fits = known && Fits(type, condition.mode);
        if (!fits) {
            const char* expected = type == ParameterType::Trigger ? "\"if\" (a trigger)"
                                   : type == ParameterType::Bool  ? "\"if\" or \"ifNot\" (a bool)"
                                   : type == ParameterType::Float
                                       ? "\"greater\" or \"less\" (a float)"
                                       : "\"greater\", \"less\", \"equals\" or \"notEqual\" (an int)";
            reader.Expected(ContentReader::Join(at, "mode"), expected, mode);
            return false;
        }
        // The numeric modes all compare with a threshold, so it is required here. For a bool or a
        // trigger it is not read.
        if (numeric) return reader.Number(entry, at, "threshold", condition.threshold, true);
        return true;
    }

    // Needs the layer's states to be complete, since both ends are stored as state indexes. A
    // transition is added only when every part of it was read well, but its remaining fields are
    // still checked after a failure so that their errors are reported too.
    void Transitions(const json& layerJson, const std::string& at, AnimatorLayer& layer, int layerIndex) {
        const json* list = reader.Array(layerJson, at, "transitions");
        if (!list) return;
        for (std::size_t i = 0; i < list->size(); ++i) {
            const std::string here = ContentReader::Join(ContentReader::Join(at, "transitions"), i);
            const json& entry = (*list)[i];
            if (!entry.is_object()) {
                reader.Expected(here, "a transition {\"from\": ..., \"to\": ...}", entry);
                continue;
            }
            reader.KnownKeys(entry, here,
                             {"from", "to", "conditions", "hasExitTime", "exitTime", "duration", "offset",
                              "canTransitionToSelf"});
            StateTransition transition;
            transition.from = StateIndex(layerIndex, entry, here, "from");
            transition.to = StateIndex(layerIndex, entry, here, "to");
            // A source of -1 is allowed and means any state, while the destination has to be a
            // real state.
            bool ok = transition.from != -2 && transition.to >= 0;
            if (const json* conditions = reader.Array(entry, here, "conditions")) {
                for (std::size_t c = 0; c < conditions->size(); ++c) {
                    TransitionCondition condition;
                    const std::string conditionAt =
                        ContentReader::Join(ContentReader::Join(here, "conditions"), c);
                    if (Condition((*conditions)[c], conditionAt, condition))
                        transition.conditions.push_back(condition);
                    else
                        ok = false;
                }
            }
            // The read stands to the left of && so that it runs even when `ok` is already false.
            // The other way round, the first problem would hide those in the later fields.
            ok = reader.Boolean(entry, here, "hasExitTime", transition.hasExitTime) && ok;
            ok = reader.Number(entry, here, "exitTime", transition.exitTime) && ok;
            ok = reader.Number(entry, here, "duration", transition.duration) && ok;
            ok = reader.Number(entry, here, "offset", transition.offset) && ok;
            ok = reader.Boolean(entry, here, "canTransitionToSelf", transition.canTransitionToSelf) && ok;
            if (!ok) continue;
            // Zero passes for all three: a duration of 0 is a cut, and an offset of 0 starts the
            // destination at its beginning.
            if (transition.duration < 0.0f || transition.exitTime < 0.0f || transition.offset < 0.0f) {
                reader.Error(here, "expected \"duration\", \"exitTime\" and \"offset\" of 0 or more");
                continue;
            }
            if (!transition.hasExitTime && transition.conditions.empty()) {
                reader.Error(
                    here, "expected a condition or an exit time, found neither (it would fire every frame)");
                continue;
            }
            // Taken before the push at the end of the loop body, so it is the place the transition
            // is about to get: with two already stored, this one is 2.
            const int index = static_cast<int>(layer.transitions.size());
            // Only -1 can be negative here, as -2 was dropped above. Indexes are filed in file
            // order, which becomes the order of checking, so moving an entry in the file can
            // change which transition wins.
            if (transition.from < 0)
                layer.anyStateTransitions.push_back(index);
            else
                layer.states[static_cast<std::size_t>(transition.from)].transitions.push_back(index);
            layer.transitions.push_back(std::move(transition));
        }
    }

    void Layers(const json& root) {
        const json* list = reader.Array(root, "", "layers", true);
        if (!list) return;
        if (list->empty()) reader.Error("/layers", "expected at least one layer, found none");
        for (std::size_t i = 0; i < list->size(); ++i) {
            const std::string at = ContentReader::Join("/layers", i);
            const json& entry = (*list)[i];
            if (!entry.is_object()) {
                reader.Expected(at, "a layer {\"name\": ..., \"states\": [...]}", entry);
                continue;
            }
            reader.KnownKeys(entry, at,
                             {"name", "weight", "defaultState", "ikPass", "states", "transitions"});
            // Counts the layers accepted so far, which can fall behind `i` when an entry is
            // skipped. Lookups need this index, while messages use `i` to point at the place in
            // the file.
            const int layerIndex = static_cast<int>(controller.layers.size());
            // The layer joins the controller before it is filled, because FindState reaches it
            // through controller.layers. The reference below stays valid because no other layer is
            // added until the next turn of the loop.
            controller.layers.emplace_back();
            AnimatorLayer& layer = controller.layers.back();
            // The fallback name follows the position in the file, so an unnamed third entry
            // becomes "Layer 2".
            layer.name = "Layer " + std::to_string(i);
            reader.Text(entry, at, "name", layer.name);
            reader.Number(entry, at, "weight", layer.weight);
            // Set before the read, so that a value in the file replaces it and a missing key keeps
            // it.
            layer.ikPass = layerIndex == 0;
            reader.Boolean(entry, at, "ikPass", layer.ikPass);
            States(entry, at, layer, layerIndex);
            // This also catches a layer whose states were all rejected. Going on would call
            // front() on an empty vector.
            if (layer.states.empty()) {
                reader.Error(ContentReader::Join(at, "states"), "expected at least one state, found none");
                continue;
            }
            // Without a "defaultState" key the layer starts in its first state.
            std::string defaultState = layer.states.front().name;
            reader.Text(entry, at, "defaultState", defaultState);
            layer.defaultState = controller.FindState(layerIndex, defaultState);
            if (layer.defaultState < 0) {
                reader.Expected(ContentReader::Join(at, "defaultState"), "the name of a state of this layer",
                                defaultState);
                // The load fails anyway, but going on lets the transitions of this layer be
                // checked in the same pass.
                layer.defaultState = 0;
            }
            Transitions(entry, at, layer, layerIndex);
        }
    }
};
}  // namespace

// The result is all or nothing: a controller comes back only when the reader holds no error, so
// callers never see one with skipped entries or -1 left by a failed lookup.
std::shared_ptr<AnimatorController> AnimatorController::Load(const AssetSource& source, std::string& error) {
    ContentReader reader(source.file.string());
    json root;
    // Text that does not parse leaves no tree to check, so this is the one failure that ends the
    // load at once.
    if (!reader.Parse(source.text, root)) {
        error = reader.Errors();
        return nullptr;
    }
    auto controller = std::make_shared<AnimatorController>();
    reader.KnownKeys(root, "", {"parameters", "layers"});
    Builder builder{reader, *controller};
    builder.Parameters(root);
    builder.Layers(root);
    if (!reader.Ok()) {
        error = reader.Errors();
        return nullptr;
    }
    return controller;
}

}  // namespace engine
