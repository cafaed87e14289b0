// SPDX-License-Identifier: MIT
#include "tests/support/TempDir.h"

#include <stdlib.h>

#include <string>
#include <system_error>

namespace testing_support {

// Makes a uniquely named folder with mkdtemp and deletes it on destruction; if creation fails,
// _path stays empty and the destructor removes nothing.
TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "gingerpaw-test-XXXXXX").string();
    if (::mkdtemp(pattern.data())) _path = pattern;
}

TempDir::~TempDir() {
    std::error_code error;
    if (!_path.empty()) std::filesystem::remove_all(_path, error);
}

}  // namespace testing_support
