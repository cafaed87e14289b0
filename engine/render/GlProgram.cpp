// SPDX-License-Identifier: MIT
#include "engine/render/GlProgram.h"

#include <glm/gtc/type_ptr.hpp>
#include <vector>

namespace engine {

#if defined(__EMSCRIPTEN__)
// The browser's WebGL 2 speaks the shading language of OpenGL ES 3.0.
const char* const kShaderHeader = "#version 300 es\nprecision highp float;\n";
#else
// GLSL wants #version ahead of other code, so Compile() puts this in front of the source, which
// must not bring its own.
const char* const kShaderHeader = "#version 330 core\nprecision highp float;\n";
#endif

namespace {
// The compiler's or the linker's message about a shader or a program.
template <class GetValue, class GetLog>
std::string InfoLog(GLuint object, GetValue getValue, GetLog getLog) {
    GLint length = 0;
    getValue(object, GL_INFO_LOG_LENGTH, &length);
    // GL counts the terminating null in the length. With no log the length is 0, and the one
    // zeroed byte yields an empty string.
    std::vector<char> buffer(static_cast<std::size_t>(std::max(length, 1)));
    getLog(object, length, nullptr, buffer.data());
    return buffer.data();
}

// Returns 0 with the reason in `log` after deleting the failed shader; otherwise the caller owns
// the shader and must delete it.
GLuint Compile(GLenum type, std::string_view source, std::string& log) {
    const GLuint shader = glCreateShader(type);
    const std::string full = std::string(kShaderHeader) + std::string(source);
    // Points into `full`, which must outlive the glShaderSource call; GL copies the text there.
    const char* text = full.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        log = InfoLog(shader, glGetShaderiv, glGetShaderInfoLog);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
}  // namespace

GlProgram::~GlProgram() {
    // An object that was never built makes no GL call here.
    if (_program) glDeleteProgram(_program);
}

bool GlProgram::Build(std::string_view name, std::string_view vertex, std::string_view fragment,
                      std::string& error) {
    std::string log;
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, log);
    if (!vs) {
        error = std::string(name) + " vertex shader does not compile: " + log;
        return false;
    }
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, log);
    if (!fs) {
        // No program holds the vertex shader yet, so it has to be freed on this path.
        glDeleteShader(vs);
        error = std::string(name) + " fragment shader does not compile: " + log;
        return false;
    }
    _program = glCreateProgram();
    glAttachShader(_program, vs);
    glAttachShader(_program, fs);
    glLinkProgram(_program);
    // Attached shaders are only marked for deletion; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(_program, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = std::string(name) +
                " shaders do not link: " + InfoLog(_program, glGetProgramiv, glGetProgramInfoLog);
        return false;
    }
    return true;
}

// A location of -1 is cached too, so a uniform the linker dropped is looked up once; the glUniform
// calls ignore -1.
GLint GlProgram::Location(const char* uniform) {
    const auto it = _locations.find(uniform);
    if (it != _locations.end()) return it->second;
    const GLint location = glGetUniformLocation(_program, uniform);
    _locations.emplace(uniform, location);
    return location;
}

void GlProgram::Set(const char* uniform, const Mat4& value) {
    // GL_FALSE means no transposing, as glm already stores matrices by column. glUniform calls
    // write to the program in use, so Use() must come before the Set overloads.
    glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}

void GlProgram::Set(const char* uniform, const glm::mat3& value) {
    glUniformMatrix3fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace engine
