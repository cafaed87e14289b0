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
        // The parent of a root folder is the root itself, so without this the climb would never
        // end.
        if (dir == dir.root_path() || dir.parent_path() == dir) break;
    }
    return {};
}

// With a start position of 0, rfind can match only at the very beginning and doesn't search the
// rest of the text.
bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.rfind(prefix, 0) == 0;
}

// Expects `folder` with its slash and a path that ends in ".json", whose 5 characters are cut:
// "prefabs/crate.json" with "prefabs/" gives "crate".
std::string Stem(const std::string& relative, const std::string& folder) {
    return relative.substr(folder.size(), relative.size() - folder.size() - 5);
}

// Checks the files of one content folder, each by its kind.
void CheckRoot(const fs::path& root, const std::vector<std::string>& files, CheckReport& report,
               std::set<fs::path>& skipped) {
    DiskContentFiles content(root);
    // The content folder and the asset cache are shared by the whole program. The folder is
    // switched for this root and put back at the end, and the cache is cleared on both sides so
    // that files of one root don't answer for another.
    const fs::path previousContent = Paths::ContentDir();
    Paths::SetContentDir(root);
    Assets::ClearCache();

    // Layer names first: scenes may name layers.
    std::vector<std::string> layerErrors;
    // Loaded for each root, even if the layer file isn't among the files to check; its errors are
    // reported only when it is.
    LayerTable::Load(content, layerErrors);
    SceneLoader loader(content);
    for (const std::string& relative : files) {
        // The size test comes first because size() - 5 would wrap around for a shorter name. A
        // bare ".json" doesn't count either.
        const bool json = relative.size() > 5 && relative.substr(relative.size() - 5) == ".json";
        std::vector<std::string>& errors = report.errors;
        // A new scene for each file, so nothing built from one file can affect the check of the
        // next.
        Scene scratch;
        scratch.BeginLoad();
        if (relative == LayerTable::kFile) {
            errors.insert(errors.end(), layerErrors.begin(), layerErrors.end());
        } else if (relative == BuildList::kFile) {
            BuildList list;
            list.Load(content, errors);
            // Load leaves the valid entries in place even when it reports errors, so their scene
            // files are still looked up.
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
            // A false result means the file is of no known kind: it is noted as skipped and not
            // counted as checked. A known kind with a fault returns true and fills `error`.
            if (!Assets::CheckFile(relative, error)) {
                report.skipped.push_back(content.DisplayName(relative));
                // The same absolute path that CheckContent keeps for the file, which is how it
                // later recognises a path that held nothing but skipped files.
                skipped.insert(root / relative);
                scratch.EndLoad();
                continue;
            }
            // Asset loaders name the file, and mostly the place, themselves.
            if (!error.empty()) {
                const std::string file = (root / relative).string();
                // Brings asset errors into one form. Text that already has the file and a pointer
                // passes unchanged, text with only the file loses that prefix (the 2 is for ": "),
                // and other text is wrapped whole.
                if (error.rfind(file + ":/", 0) == 0) {
                    errors.push_back(error);
                } else if (error.rfind(file + ": ", 0) == 0) {
                    errors.push_back(content.ErrorAt(relative, "", error.substr(file.size() + 2)));
                } else {
                    errors.push_back(content.ErrorAt(relative, "", error));
                }
            }
        }
        // The scene is emptied while the load is still open, so EndLoad finds nothing left from
        // this file.
        scratch.Clear();
        scratch.EndLoad();
        ++report.checked;
    }

    Assets::ClearCache();
    Paths::SetContentDir(previousContent);
}
}  // namespace

// Sorts the files under the given paths by content folder, checks one folder at a time, then looks
// back at each path to see whether any of it was content. Problems with a path are added to the
// report and the remaining paths are still handled.
CheckReport CheckContent(const std::vector<fs::path>& paths) {
    CheckReport report;
    // The set makes a file count once even if it is given by itself and again through its folder.
    std::map<fs::path, std::set<std::string>> byRoot;
    // What each given path holds inside content folders, to tell afterwards whether any of it was content.
    std::vector<std::pair<fs::path, std::vector<fs::path>>> given;
    for (const fs::path& path : paths) {
        std::error_code error;
        std::vector<fs::path> files;
        const bool folder = fs::is_directory(path, error);
        if (folder) {
            // The error code overloads don't throw; a failure while walking ends the loop, and the
            // files found so far are kept.
            for (auto it = fs::recursive_directory_iterator(path, error); !error && it != fs::end(it);
                 it.increment(error)) {
                if (it->is_regular_file(error)) files.push_back(it->path());
            }
        } else if (fs::is_regular_file(path, error)) {
            files.push_back(path);
        } else {
            report.errors.push_back(path.string() +
                                    ": expected a content file or folder, found nothing there");
            continue;
        }
        if (folder && files.empty()) {
            report.errors.push_back(path.string() +
                                    ": expected a content folder (one that holds build_list.json), found an "
                                    "empty folder");
            continue;
        }
        std::vector<std::pair<fs::path, fs::path>> placed;  // file, its content folder
        std::vector<fs::path> outside;
        for (const fs::path& found : files) {
            // Made absolute and normalized so that different spellings such as "a/../b" and "b"
            // give the same key, and so that the climb to the root can go above the working
            // directory.
            const fs::path file = fs::absolute(found, error).lexically_normal();
            const fs::path root = ContentRootOf(file);
            if (root.empty()) {
                outside.push_back(found);
            } else {
                placed.emplace_back(file, root);
            }
        }
        // A folder that is partly content goes on, and its outside files are named one by one
        // below.
        if (folder && placed.empty()) {
            // Said once for the folder: the game would not start there either.
            report.errors.push_back(
                path.string() + ": expected a content folder (one that holds build_list.json), found " +
                std::to_string(files.size()) + " file(s) and no build_list.json in it or above it");
            continue;
        }
        for (const fs::path& found : outside) {
            report.errors.push_back(
                found.string() +
                ": expected a file inside a content folder (one that holds build_list.json), "
                "found none above it");
        }
        // These references point into `given` and hold only until the next emplace_back, so they
        // are used up within this pass.
        auto& [givenPath, givenFiles] = given.emplace_back(path, std::vector<fs::path>());
        for (const auto& [file, root] : placed) {
            byRoot[root].insert(file.lexically_relative(root).generic_string());
            givenFiles.push_back(file);
        }
    }
    std::set<fs::path> skipped;
    for (const auto& [root, files] : byRoot) {
        // Scenes last, after the prefabs and parts they are made of: an error in a prefab is listed where it
        // is written first.
        std::vector<std::string> ordered(files.begin(), files.end());
        // The stable form keeps the set's alphabetical order within both groups: "parts/a.json",
        // "scenes/b.json", "sounds/c.json" becomes parts, sounds, scenes.
        std::stable_partition(ordered.begin(), ordered.end(),
                              [](const std::string& f) { return !StartsWith(f, "scenes/"); });
        CheckRoot(root, ordered, report, skipped);
    }
    for (const auto& [path, files] : given) {
        // all_of is true for an empty list, so that case is tested apart: such a path was a file
        // outside any content folder and already has its error. One checked file among the skipped
        // ones is enough to pass.
        if (files.empty() || !std::all_of(files.begin(), files.end(), [&skipped](const fs::path& file) {
                return skipped.contains(file);
            })) {
            continue;
        }
        report.errors.push_back(path.string() + ": expected a content file to check, found only " +
                                std::to_string(files.size()) + " file(s) of no content kind");
    }
    // A prefab's error shows again in each scene that uses it; list it once.
    std::set<std::string> seen;
    // insert reports false for text already present, so the first occurrence stays and the order
    // is kept. The set is captured by reference because the algorithm may copy the predicate.
    std::erase_if(report.errors, [&seen](const std::string& error) { return !seen.insert(error).second; });
    return report;
}

// Without arguments it checks the program's own content folder. The result serves as an exit code:
// 1 for any error or when no folder is found, otherwise 0; skipped files alone don't change it.
int RunContentCheck(const std::vector<std::string>& args, std::ostream& out) {
    std::vector<fs::path> paths(args.begin(), args.end());
    if (paths.empty()) {
        const ContentPlace place = Paths::ContentDirPlace();
        if (!place.found) {
            out << "check: no content folder to check: " << place.how
                << " (gingerpaw check DIR checks the content in DIR)\n";
            return 1;
        }
        paths.push_back(place.dir);
    }
    const CheckReport report = CheckContent(paths);
    for (const std::string& error : report.errors) out << error << "\n";
    out << "check: " << report.checked << " file(s) checked, " << report.errors.size() << " error(s)";
    if (!report.skipped.empty())
        out << ", " << report.skipped.size() << " file(s) of no content kind skipped";
    out << "\n";
    return report.errors.empty() ? 0 : 1;
}

}  // namespace engine
