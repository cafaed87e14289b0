// SPDX-License-Identifier: MIT
#include "engine/content/ContentCheck.h"

#include <algorithm>
#include <map>
#include <set>
#include <system_error>

#include "engine/content/BuildList.h"
#include "engine/content/LayerTable.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Json.h"
#include "engine/core/Paths.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// The content folder that holds `file`: the nearest folder above it with a build list.
fs::path ContentRootOf(const fs::path& file) {
    std::error_code error;
    for (fs::path dir = file.parent_path(); !dir.empty(); dir = dir.parent_path()) {
        if (fs::is_regular_file(dir / BuildList::kFile, error)) return dir;
        if (dir == dir.root_path() || dir.parent_path() == dir) break;
    }
    return {};
}

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.rfind(prefix, 0) == 0;
}

std::string Stem(const std::string& relative, const std::string& folder) {
    return relative.substr(folder.size(), relative.size() - folder.size() - 5);
}

// Checks the files of one content folder, each by its kind.
void CheckRoot(const fs::path& root, const std::vector<std::string>& files, CheckReport& report) {
    DiskContentFiles content(root);
    const fs::path previousContent = Paths::ContentDir();
    Paths::SetContentDir(root);
    Assets::ClearCache();

    // Layer names first: scenes may name layers.
    std::vector<std::string> layerErrors;
    LayerTable::Load(content, layerErrors);
    SceneLoader loader(content);
    for (const std::string& relative : files) {
        const bool json = relative.size() > 5 && relative.substr(relative.size() - 5) == ".json";
        std::vector<std::string>& errors = report.errors;
        Scene scratch;
        scratch.BeginLoad();
        if (relative == LayerTable::kFile) {
            errors.insert(errors.end(), layerErrors.begin(), layerErrors.end());
        } else if (relative == BuildList::kFile) {
            BuildList list;
            list.Load(content, errors);
            for (std::size_t i = 0; i < list.Entries().size(); ++i) {
                const std::string& file = list.Entries()[i].file;
                if (!content.Read(file)) {
                    errors.push_back(content.ErrorAt(
                        BuildList::kFile, "/scenes/" + std::to_string(i) + "/file",
                        "expected a scene file, found no file " + QuoteText(content.DisplayName(file), 200)));
                }
            }
        } else if (json && StartsWith(relative, "scenes/")) {
            loader.BuildScene(relative, scratch, errors);
        } else if (json && StartsWith(relative, "prefabs/")) {
            loader.CheckPrefab(Stem(relative, "prefabs/"), scratch, errors);
        } else if (json && StartsWith(relative, "parts/")) {
            loader.CheckPart(Stem(relative, "parts/"), scratch, errors);
        } else {
            std::string error;
            if (!Assets::CheckFile(relative, error)) {
                report.skipped.push_back(content.DisplayName(relative));
                scratch.EndLoad();
                continue;
            }
            // Asset loaders name the file, and mostly the place, themselves.
            if (!error.empty()) {
                const std::string file = (root / relative).string();
                if (error.rfind(file + ":/", 0) == 0) {
                    errors.push_back(error);
                } else if (error.rfind(file + ": ", 0) == 0) {
                    errors.push_back(content.ErrorAt(relative, "", error.substr(file.size() + 2)));
                } else {
                    errors.push_back(content.ErrorAt(relative, "", error));
                }
            }
        }
        scratch.Clear();
        scratch.EndLoad();
        ++report.checked;
    }

    Assets::ClearCache();
    Paths::SetContentDir(previousContent);
}
}  // namespace

CheckReport CheckContent(const std::vector<fs::path>& paths) {
    CheckReport report;
    std::map<fs::path, std::set<std::string>> byRoot;
    for (const fs::path& given : paths) {
        std::error_code error;
        std::vector<fs::path> files;
        if (fs::is_directory(given, error)) {
            for (auto it = fs::recursive_directory_iterator(given, error); !error && it != fs::end(it);
                 it.increment(error)) {
                if (it->is_regular_file(error)) files.push_back(it->path());
            }
        } else if (fs::is_regular_file(given, error)) {
            files.push_back(given);
        } else {
            report.errors.push_back(given.string() +
                                    ": expected a content file or folder, found nothing there");
            continue;
        }
        for (const fs::path& found : files) {
            const fs::path file = fs::absolute(found, error).lexically_normal();
            const fs::path root = ContentRootOf(file);
            if (root.empty()) {
                report.errors.push_back(
                    found.string() +
                    ": expected a file inside a content folder (one that holds build_list.json), "
                    "found none above it");
                continue;
            }
            byRoot[root].insert(file.lexically_relative(root).generic_string());
        }
    }
    for (const auto& [root, files] : byRoot) {
        // Scenes last, after the prefabs and parts they are made of: an error in a prefab is listed where it
        // is written first.
        std::vector<std::string> ordered(files.begin(), files.end());
        std::stable_partition(ordered.begin(), ordered.end(),
                              [](const std::string& f) { return !StartsWith(f, "scenes/"); });
        CheckRoot(root, ordered, report);
    }
    // A prefab's error shows again in each scene that uses it; list it once.
    std::set<std::string> seen;
    std::erase_if(report.errors, [&seen](const std::string& error) { return !seen.insert(error).second; });
    return report;
}

int RunContentCheck(const std::vector<std::string>& args, std::ostream& out) {
    std::vector<fs::path> paths(args.begin(), args.end());
    if (paths.empty()) paths.push_back(Paths::ContentDir());
    const CheckReport report = CheckContent(paths);
    for (const std::string& error : report.errors) out << error << "\n";
    out << "check: " << report.checked << " file(s) checked, " << report.errors.size() << " error(s)";
    if (!report.skipped.empty())
        out << ", " << report.skipped.size() << " file(s) of no content kind skipped";
    out << "\n";
    return report.errors.empty() ? 0 : 1;
}

}  // namespace engine
