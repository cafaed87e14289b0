// SPDX-License-Identifier: MIT
#include "engine/core/Paths.h"

#include <cstdlib>
#include <system_error>

namespace engine {
namespace {
std::filesystem::path& DataOverride() {
    static std::filesystem::path dir;
    return dir;
}
std::filesystem::path& ContentOverride() {
    static std::filesystem::path dir;
    return dir;
}
std::filesystem::path FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? std::filesystem::path(value) : std::filesystem::path();
}
}  // namespace

void Paths::SetDataDir(std::filesystem::path dir) { DataOverride() = std::move(dir); }

std::filesystem::path Paths::DataDir() {
    std::filesystem::path dir = DataOverride();
    if (dir.empty()) dir = FromEnvironment("GINGERPAW_DATA_DIR");
    if (dir.empty()) {
        const auto xdg = FromEnvironment("XDG_DATA_HOME");
        if (!xdg.empty()) dir = xdg / "gingerpaw";
    }
    if (dir.empty()) {
        const auto home = FromEnvironment("HOME");
        dir = (home.empty() ? std::filesystem::path(".") : home) / ".local" / "share" / "gingerpaw";
    }
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    return dir;
}

void Paths::SetContentDir(std::filesystem::path dir) { ContentOverride() = std::move(dir); }

std::filesystem::path Paths::ContentDir() {
    if (!ContentOverride().empty()) return ContentOverride();
    const auto fromEnv = FromEnvironment("GINGERPAW_CONTENT_DIR");
    if (!fromEnv.empty()) return fromEnv;
    return std::filesystem::path(GP_SOURCE_DIR) / "content";
}

}  // namespace engine
