// A linked GL shader program from vertex and fragment sources, with uniform look-ups.
#pragma once

#include "engine/core/Math.h"

#include "engine/render/GlPlatform.h"

#include <string>

namespace engine {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // False with the compiler's or linker's message in `error`.
    bool Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error);
    void Use() const { glUseProgram(program); }

    GLint Location(const char* uniform) const { return glGetUniformLocation(program, uniform); }
    void Set(const char* uniform, const Mat4& value) const;
    void Set(const char* uniform, Vec4 value) const;
    void Set(const char* uniform, Vec3 value) const;
    void Set(const char* uniform, Vec2 value) const;
    void Set(const char* uniform, float value) const;
    void Set(const char* uniform, int value) const;

private:
    GLuint program = 0;
};

}  // namespace engine
