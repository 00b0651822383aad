/*
 * Draws depth into a square texture that shaders can then sample with a depth comparison.
 * BeginDrawing makes the texture and framebuffer at need and leaves its own target and viewport
 * set, so the caller must set others before drawing elsewhere.
 */
#include "engine/render/gl/ShadowMap.h"

#include <epoxy/gl.h>

#include "engine/core/Log.h"
#include "engine/render/gl/NewTexture.h"

namespace engine {

ShadowMap::~ShadowMap() {
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &depthTexture);
}

void ShadowMap::BeginDrawing(int wanted) {
    if (wanted != size) {
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &depthTexture);
        // Linear filtering of a compared depth texture gives a softened edge for one sample.
        depthTexture = NewTexture(GL_LINEAR, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, wanted, wanted, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture, 0);
        // With no colour attachment, desktop GL can call the framebuffer incomplete unless colour
        // drawing and reading are both off.
        GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::Error("Renderer: the shadow map framebuffer is incomplete; shadows will be wrong.");
        // Recorded even after a failure, so the error is logged once per change of size, not at
        // every call.
        size = wanted;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, size, size);
    // glClear obeys the depth mask, so with writes left off the old depths would stay.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::BindTexture(int unit) const {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, depthTexture);
}

}  // namespace engine
