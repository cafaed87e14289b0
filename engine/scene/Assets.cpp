// SPDX-License-Identifier: MIT
#include "engine/scene/Assets.h"

#include <fstream>
#include <sstream>

#include "engine/core/Paths.h"

namespace engine {
namespace {
struct Kind {
    std::string name;
    std::string extension;
    std::string folder;
    Assets::Loader loader;
    std::map<std::string, std::shared_ptr<void>, std::less<>> cache;
};
std::map<std::type_index, Kind>& Kinds() {
    static std::map<std::type_index, Kind> kinds;
    return kinds;
}
// Names are content paths: no climbing out of the content folder, no absolute paths.
bool SafeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t slash = name.find('/', start);
        const std::string_view part = name.substr(start, slash == std::string_view::npos ? name.npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}
std::shared_ptr<void> LoadUncached(Kind& kind, AssetSource& source, std::string& error) {
    std::ifstream in(source.file, std::ios::binary);
    if (!in) {
        error = "no " + kind.name + " named \"" + source.name + "\" (" + source.file.string() + " does not exist)";
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    source.text = text.str();
    std::shared_ptr<void> asset = kind.loader(source, error);
    if (!asset && error.empty()) error = source.file.string() + ": cannot be loaded";
    return asset;
}
}  // namespace

void Assets::RegisterKindErased(std::type_index type, std::string kind, std::string extension, std::string folder,
                                Loader loader) {
    Kind& entry = Kinds()[type];
    entry.name = std::move(kind);
    entry.extension = std::move(extension);
    entry.folder = std::move(folder);
    entry.loader = std::move(loader);
}

std::shared_ptr<const void> Assets::GetErased(std::type_index type, std::string_view name, std::string& error) {
    auto it = Kinds().find(type);
    if (it == Kinds().end()) {
        error = "no loader is registered for this kind of asset";
        return nullptr;
    }
    Kind& kind = it->second;
    if (auto cached = kind.cache.find(name); cached != kind.cache.end()) return cached->second;
    if (!SafeName(name)) {
        error = std::string("\"").append(name) + "\" is not a content name (a relative path such as \"sounds/click\")";
        return nullptr;
    }
    if (!kind.loader) {
        error = "no " + kind.name + " named \"" + std::string(name) + "\"";
        return nullptr;
    }
    AssetSource source;
    source.name = std::string(name);
    source.file = Paths::ContentDir() / (source.name + kind.extension);
    std::shared_ptr<void> asset = LoadUncached(kind, source, error);
    if (asset) kind.cache.emplace(source.name, asset);
    return asset;
}

std::optional<std::string> Assets::CheckFile(std::string_view file, std::string& error) {
    error.clear();
    for (auto& [type, kind] : Kinds()) {
        if (kind.folder.empty() || !kind.loader) continue;
        const std::string_view folder = kind.folder;
        if (file.size() <= folder.size() + 1 + kind.extension.size() || file.substr(0, folder.size()) != folder ||
            file[folder.size()] != '/' ||
            file.substr(file.size() - kind.extension.size()) != kind.extension) {
            continue;
        }
        AssetSource source;
        source.name = std::string(file.substr(0, file.size() - kind.extension.size()));
        source.file = Paths::ContentDir() / std::string(file);
        if (LoadUncached(kind, source, error)) error.clear();
        return kind.name;
    }
    return std::nullopt;
}

void Assets::PutErased(std::type_index type, std::string name, std::shared_ptr<void> asset) {
    Kinds()[type].cache.insert_or_assign(std::move(name), std::move(asset));
}

std::string Assets::KindNameErased(std::type_index type) {
    const auto it = Kinds().find(type);
    return it == Kinds().end() || it->second.name.empty() ? "asset" : it->second.name;
}

std::string Assets::NameOfErased(std::type_index type, const void* asset) {
    const auto it = Kinds().find(type);
    if (it == Kinds().end()) return "";
    for (const auto& [name, value] : it->second.cache) {
        if (value.get() == asset) return name;
    }
    return "";
}

void Assets::ClearCache() {
    for (auto& [type, kind] : Kinds()) kind.cache.clear();
}

}  // namespace engine
