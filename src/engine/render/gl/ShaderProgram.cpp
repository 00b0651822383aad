/*
 * Turns shader source text into linked GL programs, each owned by a ShaderProgram through its id.
 * Build takes two stages and BuildStage one; both adjust the version line, compile, and pass the
 * shader ids to Link, which uses them up whether linking succeeds or not. Link ends by trying to
 * remake the program from its binary, so the id kept may differ from the one linked. A context
 * must be current for all of it, destruction included.
 */
#include "engine/render/gl/ShaderProgram.h"

#include <epoxy/gl.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Text.h"

namespace engine {

namespace {
constexpr std::string_view kEsVersion = "#version 300 es";

// Only a source that has the ES line at its very first character is changed; a shorter or empty
// one compares unequal and comes back as it was. The newline after the version stays, so line
// numbers in the compiler's log still fit the source.
std::string WithVersion(const std::string& source, std::string_view version) {
    if (source.compare(0, kEsVersion.size(), kEsVersion) != 0) return source;
    return std::string(version) + source.substr(kEsVersion.size());
}

std::string ForContext(const std::string& source, bool desktopGL) {
    return desktopGL ? WithVersion(source, "#version 330 core") : source;
}

std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
            : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL's length counts the closing null and is 0 when there is no log; the return through
    // c_str() cuts the text at that null.
    std::string text(std::max(length, 1), '\0');
    program ? glGetProgramInfoLog(object, length, nullptr, text.data())
            : glGetShaderInfoLog(object, length, nullptr, text.data());
    return text.c_str();
}

// The program made again from its own binary, where the context gives binaries: some drivers keep in
// a linked program what compiling left (a third of a megabyte a lit form, on the software rasteriser
// with its shader cache on), and one made from a binary holds only what the binary holds.
GLuint Reloaded(GLuint program, bool separate) {
    GLint formats = 0, length = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    if (formats > 0) glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return program;
    std::vector<char> binary(length);
    GLenum format = 0;
    glGetProgramBinary(program, length, nullptr, &format, binary.data());
    GLuint again = glCreateProgram();
    // Has to be set before glProgramBinary, as the parameter takes effect only when a program is
    // next linked or loaded.
    if (separate) glProgramParameteri(again, GL_PROGRAM_SEPARABLE, GL_TRUE);
    glProgramBinary(again, format, binary.data(), length);
    GLint ok = 0;
    glGetProgramiv(again, GL_LINK_STATUS, &ok);
    // A driver may refuse the binary, which shows as a failed link status; the linked program is
    // then kept. Exactly one of the two survives, and no uniform has been set yet that the swap
    // could lose.
    glDeleteProgram(ok ? program : again);
    return ok ? again : program;
}

GLuint Compile(const std::string& name, GLenum stage, const std::string& source) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        Log::Error(Format("Renderer: the {0} {1} shader does not compile: {2}", name,
                          stage == GL_VERTEX_SHADER ? "vertex" : "fragment", InfoLog(shader, false)));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
}  // namespace

std::unique_ptr<ShaderProgram> ShaderProgram::Build(const std::string& name, const std::string& vertexSource,
                                                    const std::string& fragmentSource, bool desktopGL) {
    GLuint vertex = Compile(name, GL_VERTEX_SHADER, ForContext(vertexSource, desktopGL));
    GLuint fragment = Compile(name, GL_FRAGMENT_SHADER, ForContext(fragmentSource, desktopGL));
    // Both stages are compiled before either is checked, so one run logs the errors of both.
    // Deleting shader 0 does nothing.
    if (!vertex || !fragment) {
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        return nullptr;
    }
    return Link(name, vertex, fragment, false);
}

std::unique_ptr<ShaderProgram> ShaderProgram::BuildStage(const std::string& name, bool vertexStage,
                                                         const std::string& source) {
    GLuint shader = Compile(name, vertexStage ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER,
                            WithVersion(source, "#version 310 es"));
    if (!shader) return nullptr;
    // The 0 stands for the stage left out, which Link skips.
    return vertexStage ? Link(name, shader, 0, true) : Link(name, 0, shader, true);
}

std::unique_ptr<ShaderProgram> ShaderProgram::Link(const std::string& name, unsigned vertex,
                                                   unsigned fragment, bool separate) {
    GLuint program = glCreateProgram();
    if (separate) glProgramParameteri(program, GL_PROGRAM_SEPARABLE, GL_TRUE);
    for (GLuint shader : {vertex, fragment})
        if (shader) glAttachShader(program, shader);
    glLinkProgram(program);
    // Detached, the shaders go at once with what compiling them left (the linked program keeps what
    // it needs); only attached ones would stay.
    for (GLuint shader : {vertex, fragment}) {
        if (!shader) continue;
        glDetachShader(program, shader);
        glDeleteShader(shader);
    }
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        Log::Error(Format("Renderer: the {0} shaders do not link: {1}", name, InfoLog(program, true)));
        glDeleteProgram(program);
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not reach it.
    return std::unique_ptr<ShaderProgram>(new ShaderProgram(Reloaded(program, separate)));
}

ShaderProgram::~ShaderProgram() {
    glDeleteProgram(id);
}

void ShaderProgram::Use() const {
    glUseProgram(id);
}

int ShaderProgram::Uniform(const char* name) const {
    return glGetUniformLocation(id, name);
}

}  // namespace engine
