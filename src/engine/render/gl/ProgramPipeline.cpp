/*
 * Pairs two separately linked programs in one GL pipeline object, owned here; the programs stay
 * the caller's.
 */
#include "engine/render/gl/ProgramPipeline.h"

#include <epoxy/gl.h>

namespace engine {

ProgramPipeline::ProgramPipeline(const ShaderProgram& vertex, const ShaderProgram& fragment) {
    glGenProgramPipelines(1, &id);
    // The GL refuses a program not linked as separable.
    glUseProgramStages(id, GL_VERTEX_SHADER_BIT, vertex.Id());
    glUseProgramStages(id, GL_FRAGMENT_SHADER_BIT, fragment.Id());
}

ProgramPipeline::~ProgramPipeline() {
    glDeleteProgramPipelines(1, &id);
}

void ProgramPipeline::Use() const {
    // A program in use overrides the bound pipeline.
    glUseProgram(0);
    glBindProgramPipeline(id);
}

void ProgramPipeline::SetUniformsOf(const ShaderProgram& stage) const {
    // glUniform follows this choice only while this pipeline is bound and no program is in use, so
    // Use comes first.
    glActiveShaderProgram(id, stage.Id());
}

}  // namespace engine
