#pragma once

#include "engine/render/gl/ShaderProgram.h"

namespace engine {

// A vertex stage and a fragment stage, each a program of its own (ShaderProgram::BuildStage), drawn
// together: so that many fragment stages share one vertex stage, which the driver then compiles and
// keeps once. Needs an ES 3.1 context.
class ProgramPipeline {
  public:
    ProgramPipeline(const ShaderProgram& vertex, const ShaderProgram& fragment);
    ~ProgramPipeline();
    ProgramPipeline(const ProgramPipeline&) = delete;
    ProgramPipeline& operator=(const ProgramPipeline&) = delete;

    // In place of a program in use, until a program is used again.
    void Use() const;
    // The glUniform calls that follow set the uniforms of that one of its stages.
    void SetUniformsOf(const ShaderProgram& stage) const;

  private:
    unsigned id = 0;
};

}  // namespace engine
