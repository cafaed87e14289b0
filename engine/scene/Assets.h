// SPDX-License-Identifier: MIT
#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Json.h"
#include "engine/scene/FieldTable.h"

namespace engine {

// Shared, read-only data loaded from content by name: models, materials, sound recipes, animation
// controllers, clips, particle presets. A name is a path under content/ without the extension
// ("models/flower_pot" is content/models/flower_pot.json). Each kind is loaded once and shared.
//
// Each engine module registers the loader of its kind at start-up:
//     Assets::RegisterKind<SoundClip>("sound", [](const AssetSource& src, std::string& error) { ... });
// and a component holds one as a field: `AssetRef<SoundClip> clip;` ("clip": "sounds/pot_break").
//
// Get may be called from any thread once the kinds are registered: an asset another thread is loading is
// waited for rather than loaded twice, and the loaders run outside the cache's lock (a loader may Get the
// assets it refers to). An asset that refers to itself, directly or through others, fails to load.
class AssetSource {
public:
    std::string name;            // "sounds/pot_break"
    std::filesystem::path file;  // content/sounds/pot_break.json
    std::string text;            // the file's bytes
};

template <class T>
using AssetRef = std::shared_ptr<const T>;

class Assets {
public:
    using Loader = std::function<std::shared_ptr<void>(const AssetSource& source, std::string& error)>;

    // `kind` names the asset kind in errors ("sound recipe"); `extension` is the file ending (".json");
    // `folder` is where under content/ the kind's files live ("sounds"), so that the checker knows a file's
    // kind (empty: the checker does not look for this kind's files).
    template <class T>
    static void RegisterKind(std::string kind,
                             std::function<std::shared_ptr<T>(const AssetSource&, std::string&)> loader,
                             std::string extension = ".json", std::string folder = "") {
        RegisterKindErased(std::type_index(typeid(T)), std::move(kind), std::move(extension),
                           std::move(folder),
                           [loader = std::move(loader)](const AssetSource& source, std::string& error) {
                               return std::static_pointer_cast<void>(loader(source, error));
                           });
    }

    // The asset of kind T named `name`, loaded on first use; null with `error` when it cannot be loaded
    // (`error` names the file and what was wrong).
    template <class T>
    static AssetRef<T> Get(std::string_view name, std::string& error) {
        return std::static_pointer_cast<const T>(GetErased(std::type_index(typeid(T)), name, error));
    }
    // For assets made by code (tests, generated content): put under `name` as if loaded.
    template <class T>
    static void Put(std::string name, std::shared_ptr<T> asset) {
        PutErased(std::type_index(typeid(T)), std::move(name),
                  std::static_pointer_cast<void>(std::move(asset)));
    }
    template <class T>
    static std::string KindName() {
        return KindNameErased(std::type_index(typeid(T)));
    }
    template <class T>
    static std::string NameOf(const AssetRef<T>& asset) {
        return NameOfErased(std::type_index(typeid(T)), asset.get());
    }
    // Forgets every loaded asset (tests; a content reload).
    static void ClearCache();
    // The names of every content file of kind T (under its folder), largest file first: what a start-up
    // warm-up loads, the slowest first.
    template <class T>
    static std::vector<std::string> ContentNames() {
        return ContentNamesErased(std::type_index(typeid(T)));
    }

    // The checker: loads `file` (a path under content/, "sounds/click.json") with the loader of the kind
    // whose folder holds it, without keeping it. Returns the kind's name, with `error` set when the file is
    // broken; none when no registered kind claims the file.
    static std::optional<std::string> CheckFile(std::string_view file, std::string& error);

private:
    static void RegisterKindErased(std::type_index type, std::string kind, std::string extension,
                                   std::string folder, Loader loader);
    static std::shared_ptr<const void> GetErased(std::type_index type, std::string_view name,
                                                 std::string& error);
    static void PutErased(std::type_index type, std::string name, std::shared_ptr<void> asset);
    static std::string KindNameErased(std::type_index type);
    static std::string NameOfErased(std::type_index type, const void* asset);
    static std::vector<std::string> ContentNamesErased(std::type_index type);
};

// An asset field: a name in content, the loaded asset in the component.
template <class T>
struct FieldTraits<AssetRef<T>> {
    static constexpr FieldKind kKind = FieldKind::Asset;
    static constexpr bool kReference = false;
    static std::string Expected() { return "the name of a " + Assets::KindName<T>() + " (or null)"; }
    static nlohmann::json Save(const AssetRef<T>& v) {
        if (!v) return nullptr;
        return Assets::NameOf<T>(v);
    }
    static bool Load(const nlohmann::json& j, AssetRef<T>& v, FieldContext& context) {
        if (j.is_null()) {
            v = nullptr;
            return true;
        }
        if (!j.is_string()) {
            context.Error("expected " + Expected() + ", found " + FoundText(j));
            return false;
        }
        std::string error;
        AssetRef<T> asset = Assets::Get<T>(j.get<std::string>(), error);
        if (!asset) {
            context.Error("expected " + Expected() + ", found " + FoundText(j) + ": " + QuoteErrors(error));
            return false;
        }
        v = std::move(asset);
        return true;
    }
};

}  // namespace engine
