// SPDX-License-Identifier: MIT
#include "engine/content/ContentJson.h"

namespace engine {
// Escapes a key so that it stays one token of a JSON pointer: "a/b~c" becomes "a~1b~0c".
std::string PointerToken(std::string_view key) {
    std::string token;
    token.reserve(key.size());
    for (const char c : key) {
        if (c == '~') {
            token += "~0";
        } else if (c == '/') {
            token += "~1";
        } else {
            token += c;
        }
    }
    return token;
}

}  // namespace engine
