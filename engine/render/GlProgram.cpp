// Shader compilation with readable error messages.
#include "engine/render/GlProgram.h"

#include <glm/gtc/type_ptr.hpp>

namespace engine {
namespace {

// Compiles a vertex and a fragment shader, links them into one program and sets its uniforms by
// name. Build passes each source through the platform's dialect first and stops at the first
// failure, prefixing the driver's message with the program's name and stage. The Set overloads
// write to whichever program is current, so Use must come before them.
GLuint Compile(GLenum type, const char* written, std::string& error) {
    const std::string dialect = GlPlatform::ShaderSource(written);
    const char* source = dialect.c_str();
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok)
        return shader;
    // Zeroed, so an empty driver log still gives a valid string; longer messages are cut at 2047
    // characters.
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = log;
    glDeleteShader(shader);
    return 0;
}

}  // namespace

GlProgram::~GlProgram() {
    if (program)
        glDeleteProgram(program);
}

bool GlProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error) {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vertex) {
        error = std::string(name) + " vertex shader: " + error;
        return false;
    }
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fragment) {
        // The vertex shader is not attached to anything yet, so it has to be deleted here.
        glDeleteShader(vertex);
        error = std::string(name) + " fragment shader: " + error;
        return false;
    }
    program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion and go away with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok)
        return true;
    // The failed program stays in `program`, where the destructor deletes it.
    char log[2048] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    error = std::string(name) + " link: " + log;
    return false;
}

// glm stores columns first, as GL expects, hence no transpose. A name the linker dropped gives
// location -1, which GL ignores silently.
void GlProgram::Set(const char* uniform, const Mat4& value) const {
    glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}
void GlProgram::Set(const char* uniform, Vec4 value) const {
    glUniform4fv(Location(uniform), 1, glm::value_ptr(value));
}
void GlProgram::Set(const char* uniform, Vec3 value) const {
    glUniform3fv(Location(uniform), 1, glm::value_ptr(value));
}
void GlProgram::Set(const char* uniform, Vec2 value) const {
    glUniform2fv(Location(uniform), 1, glm::value_ptr(value));
}
void GlProgram::Set(const char* uniform, float value) const {
    glUniform1f(Location(uniform), value);
}
void GlProgram::Set(const char* uniform, int value) const {
    glUniform1i(Location(uniform), value);
}

}  // namespace engine
