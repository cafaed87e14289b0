// SPDX-License-Identifier: MIT
#pragma once
#include <epoxy/gl.h>

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Math.h"

namespace engine {

// The first lines of every shader. Shaders are written to the subset shared by GLSL 330 and GLSL ES 300, so
// a phone build swaps this header ("#version 300 es" with a default precision) and nothing else.
extern const char* const kShaderHeader;

// A linked GL program with its uniform locations looked up once by name. The renderer's and the user
// interface's shaders are all built through it.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; false with the compiler's log in `error` (naming `name`, such as "render: the
    // lit").
    bool Build(std::string_view name, std::string_view vertex, std::string_view fragment, std::string& error);
    void Use() const { glUseProgram(_program); }
    bool Built() const { return _program != 0; }
    GLint Location(const char* uniform);

    void Set(const char* uniform, float value) { glUniform1f(Location(uniform), value); }
    void Set(const char* uniform, int value) { glUniform1i(Location(uniform), value); }
    void Set(const char* uniform, Vec2 value) { glUniform2f(Location(uniform), value.x, value.y); }
    void Set(const char* uniform, Vec3 value) { glUniform3f(Location(uniform), value.x, value.y, value.z); }
    void Set(const char* uniform, Vec4 value) {
        glUniform4f(Location(uniform), value.x, value.y, value.z, value.w);
    }
    void Set(const char* uniform, const Mat4& value);
    void Set(const char* uniform, const glm::mat3& value);

private:
    GLuint _program = 0;                                // the GL name, 0 before Build
    std::unordered_map<std::string, GLint> _locations;  // uniform name -> location (-1: unused)
};

}  // namespace engine
