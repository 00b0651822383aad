#pragma once
#include <memory>
#include <string>

namespace engine {

// A linked GL program made from ES 3.0 sources ("#version 300 es"). On a desktop GL context the
// version line becomes GLSL 3.30, which reads the same language.
class ShaderProgram {
  public:
    // Null, with the compiler's words logged, when a stage does not compile or link.
    static std::unique_ptr<ShaderProgram> Build(const std::string& name, const std::string& vertexSource,
                                                const std::string& fragmentSource, bool desktopGL);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    void Use() const;
    // -1 for a name the program does not use; setting it is then harmless.
    int Uniform(const char* name) const;

  private:
    explicit ShaderProgram(unsigned id) : id(id) {}
    unsigned id;
};

}  // namespace engine
