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
    // One stage alone, to be drawn with another through a ProgramPipeline, on an ES 3.1 context: the
    // version line becomes 3.10's, the first that has separate stages (the language is the same).
    static std::unique_ptr<ShaderProgram> BuildStage(const std::string& name, bool vertexStage,
                                                     const std::string& source);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    void Use() const;
    // -1 for a name the program does not use; setting it is then harmless.
    int Uniform(const char* name) const;
    unsigned Id() const { return id; }

  private:
    explicit ShaderProgram(unsigned id) : id(id) {}
    static std::unique_ptr<ShaderProgram> Link(const std::string& name, unsigned vertex, unsigned fragment,
                                               bool separate);
    unsigned id;
};

}  // namespace engine
