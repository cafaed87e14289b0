// SPDX-License-Identifier: MIT
#include "engine/ui/UiBinding.h"

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace detail {

Component* BindingTarget(const UiBinding& binding, const Component& owner,
                         const std::function<bool(const Component&)>& offers, bool report) {
    const Node* node = binding.node.Get();
    if (node) {
        for (const auto& component : node->Components()) {
            if (component->IsLive() && offers(*component)) return component.get();
        }
    }
    if (report && !binding.reported) {
        binding.reported = true;
        Log::Warning("ui: " + owner.GetNode().Path() + " calls \"" + binding.call + "\" on " +
                     (node ? node->Path() + ", where nothing live offers it" : std::string("a node that is gone")));
    }
    return nullptr;
}

void CallGuarded(Component& target, const std::function<void()>& fn) {
    target.GetScene().Call(target, "a bound operation", fn);
}

nlohmann::json SaveBindings(const std::vector<UiBinding>& bindings) {
    nlohmann::json out = nlohmann::json::array();
    for (const UiBinding& binding : bindings) {
        const Node* node = binding.node.Get();
        out.push_back({{"node", node ? nlohmann::json(node->Path()) : nlohmann::json(nullptr)}, {"call", binding.call}});
    }
    return out;
}

bool LoadBindings(const nlohmann::json& json, std::vector<UiBinding>& bindings, FieldContext& context,
                  const std::function<bool(const Component&, const std::string&)>& offers, const char* what) {
    const nlohmann::json list = json.is_array() ? json : nlohmann::json::array({json});
    std::vector<UiBinding> loaded;
    bool ok = true;
    for (const nlohmann::json& item : list) {
        if (!item.is_object() || !item.contains("node") || !item.contains("call") || !item["node"].is_string() ||
            !item["call"].is_string()) {
            context.Error("expected {\"node\": path, \"call\": operation}, found " + item.dump());
            ok = false;
            continue;
        }
        const std::string path = item["node"].get<std::string>();
        const std::string call = item["call"].get<std::string>();
        Node* node = context.FindNode(path);
        if (!node) {
            context.Error("expected a node path, found \"" + path + "\", which names no node");
            ok = false;
            continue;
        }
        bool offered = false;
        for (const auto& component : node->Components()) offered = offered || offers(*component, call);
        if (!offered) {
            context.Error("expected " + std::string(what) + " \"" + call + "\" on " + path + ", found none");
            ok = false;
            continue;
        }
        UiBinding binding;
        binding.node = node;
        binding.call = call;
        loaded.push_back(std::move(binding));
    }
    if (ok) bindings = std::move(loaded);
    return ok;
}

}  // namespace detail

void UiEvent::Invoke(const Component& owner) const {
    for (const auto& listener : _listeners) listener();
    for (const UiBinding& binding : bindings) {
        Component* target = detail::BindingTarget(binding, owner, [&](const Component& c) {
            return ComponentRegistry::FieldsOf(c).HasOperation(binding.call);
        }, true);
        if (!target) continue;
        const FieldTable& table = ComponentRegistry::FieldsOf(*target);
        detail::CallGuarded(*target, [&] { table.Call(*target, binding.call); });
    }
}

bool FieldTraits<UiEvent>::Load(const nlohmann::json& j, UiEvent& v, FieldContext& c) {
    return detail::LoadBindings(
        j, v.bindings, c,
        [](const Component& component, const std::string& call) {
            return ComponentRegistry::FieldsOf(component).HasOperation(call);
        },
        "an operation");
}

}  // namespace engine
