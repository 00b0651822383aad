/*
 * GLSL source text for lit surfaces, depth alone, flat colour, particles and the interface. The
 * lit stages and the particle fragment stage come in pieces, to be joined with the head first,
 * then definitions and shared text, then the body; the rest are whole sources. Lit surfaces are
 * worked out in linear light and turned into screen colours in their last step, while particles
 * and the interface write their colours as given. Vertex inputs have fixed locations, so the code
 * that sets up vertex arrays must use the same numbers.
 */
#pragma once

// The renderer's shader sources, in the OpenGL ES 3.0 shading language.
namespace engine::shaders {

// Shared by the lit surfaces and the particles: fog by distance, and the conversions between the
// colours the game gives (as shown on screen) and linear light. Written without branches on
// uniforms, which software rasterisers run down every path of: one exp2 serves both exponential modes.
inline constexpr const char* kCommon = R"(
uniform vec4 uFogWeights;    // how much of: linear, exponential, exponential squared; and whether any
uniform vec3 uFogColour;     // linear
uniform vec3 uFogParams;     // start, 1 / (end - start), density

// A program built for one fog mode defines FOG_MODE (0 off, 1 linear, 2 exponential, 3 exponential
// squared) and pays for that one alone.
float FogAmount(float distance) {
#if defined(FOG_MODE) && FOG_MODE == 0
    return 0.0;
#elif defined(FOG_MODE) && FOG_MODE == 1
    return clamp((distance - uFogParams.x) * uFogParams.y, 0.0, 1.0);
#elif defined(FOG_MODE)
    float d = uFogParams.z * distance;
    return 1.0 - exp2(-1.442695 * (FOG_MODE == 3 ? d * d : d));
#else
    float linear = clamp((distance - uFogParams.x) * uFogParams.y, 0.0, 1.0);
    float d = uFogParams.z * distance;
    float exponential = 1.0 - exp2(-1.442695 * mix(d, d * d, uFogWeights.z));
    return uFogWeights.w * mix(exponential, linear, uFogWeights.x);
#endif
}
// A gamma of 2 stands in for the display curve: close, and far cheaper than pow().
vec3 ToLinear(vec3 c) { return c * c; }
vec3 ToScreen(vec3 c) { return sqrt(clamp(c, 0.0, 1.0)); }
)";

// What the lit program's vertex stage hands its fragment stage, declared alike in both (VARYING is out
// in one and in in the other), as stages drawn together must. With FACE_NORMALS, for a mesh whose
// triangles have one normal each, the normal is not blended across the triangle (it is the same at
// its corners) nor made unit again: a software rasteriser works out each input for every pixel.
inline constexpr const char* kLitVaryings = R"(
VARYING vec3 vWorld;
#if FACE_NORMALS
flat VARYING vec3 vNormal;
#else
VARYING vec3 vNormal;
#endif
VARYING vec2 vUv;
VARYING vec4 vShadow;
)";

// Kept apart from the body because the version line must open the source, while kLitVaryings has
// to stand before the body, which writes vWorld and the others without declaring them.
// FACE_NORMALS needs a value even when off: GLSL ES rejects an #if on an undefined name.
inline constexpr const char* kLitVertexHead = R"(#version 300 es
#define VARYING out
)";

// The normal is made unit length before the shadow offset is applied, so that uShadowNormalOffset
// is a true distance: with 0.05 and a normal of (0, 1, 0), the point (2, 0, 3) is looked up at (2,
// 0.05, 3). Only the lookup moves; the drawn position does not. vShadow is left undivided, and the
// fragment stage divides by its w.
inline constexpr const char* kLitVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform float uShadowNormalOffset;  // world metres: pushes the lookup off the surface against acne
uniform vec2 uTiling;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 normal = normalize(uNormalMatrix * aNormal);
    vWorld = world.xyz;
    vNormal = normal;
    vUv = aUv * uTiling;
    vShadow = uShadowMatrix * vec4(world.xyz + normal * uShadowNormalOffset, 1.0);
    gl_Position = uViewProjection * world;
}
)";

// GLSL ES gives fragment stages no default precision for float, nor any stage one for
// sampler2DShadow, so the body would not compile without these lines.
inline constexpr const char* kLitFragmentHead = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
#define VARYING in
)";

// Needs kCommon ahead of it for ToLinear, FogAmount and ToScreen. A point light of range 10 has w
// = 0.01 in its colour: at distance 5, fade is 1 - 25 * 0.01 = 0.75 and reach 0.5625, and from 10
// on it is 0. A cone from cosine 0.8 to 0.9 has scale 10 and offset -8, so 0.85 gives 0.5. Points
// outside the shadow map count as lit, and the shadow dims only light 0, so the light that casts
// it must come first. Fog is mixed in before ToScreen because uFogColour is linear.
inline constexpr const char* kLitFragmentBody = R"(
const int kMaxLights = 8;
out vec4 fragColour;

uniform vec3 uBaseColour;           // linear
uniform vec3 uEmission;             // linear, black when the switch is off
uniform float uSpecular;
uniform sampler2D uAlbedo;
uniform vec3 uCameraPosition;
uniform vec3 uAmbient;              // linear
// Every kind of light goes down the same path. Position: w = 1 for point and spot; a directional
// light sends the way back to it with w = 0. Colour: linear colour times intensity, and w = 1 / range
// squared (0 for directional). Cone: the spot's direction and, in w and uLightConeEdge, the scale and
// offset that take the cosine of the angle off it to 0 at the cone's edge and to 1 where its softened
// rim ends (scale 0 and offset 1 for lights without a cone).
uniform vec4 uLightPosition[kMaxLights];
uniform vec4 uLightColour[kMaxLights];
uniform vec4 uLightCone[kMaxLights];
uniform float uLightConeEdge[kMaxLights];
// Built for each number of lights that reach a surface (LIGHT_COUNT, 0 to kMaxLights: a loop of known
// length, unrolled, reads its uniforms directly), with SHADOW_TAPS 0 (no shadow reaches the surface),
// 1 (one sample) or 4 (four samples, softer) for the first light, and with CONE_LIGHTS, how many of
// the first lights pay for a cone (spots come first, so lights without one skip it), and with or
// without FACE_NORMALS (see kLitVaryings): a software rasteriser pays for every path of a branch, taken
// or not, so each form pays only for its own.
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowSpread;                // the offset of four samples

#if SHADOW_TAPS > 0
float Lit() {
    vec3 p = vShadow.xyz * (1.0 / vShadow.w);  // one division, not three
    if (vShadow.w <= 0.0 || p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
#if SHADOW_TAPS == 1
    return texture(uShadowMap, p);
#else
    return 0.25 * (texture(uShadowMap, p + vec3(-uShadowSpread.x, -uShadowSpread.y, 0.0)) +
                   texture(uShadowMap, p + vec3(uShadowSpread.x, -uShadowSpread.y, 0.0)) +
                   texture(uShadowMap, p + vec3(-uShadowSpread.x, uShadowSpread.y, 0.0)) +
                   texture(uShadowMap, p + vec3(uShadowSpread.x, uShadowSpread.y, 0.0)));
#endif
}
#endif

void main() {
#if FACE_NORMALS
    vec3 normal = vNormal;
#else
    vec3 normal = normalize(vNormal);
#endif
    vec3 toCamera = uCameraPosition - vWorld;
    // One root for the distance and the direction both.
    float squaredDistance = max(dot(toCamera, toCamera), 1e-8);
    float inverseDistance = inversesqrt(squaredDistance);
    float distance = squaredDistance * inverseDistance;
    toCamera *= inverseDistance;
    float facingCamera = dot(normal, toCamera);
    vec3 albedo = uBaseColour * ToLinear(texture(uAlbedo, vUv).rgb);
#if SHADOW_TAPS > 0
    float lit = Lit();
#endif
    vec3 diffuse = uAmbient;
    vec3 highlight = vec3(0.0);
    for (int i = 0; i < LIGHT_COUNT; ++i) {
        vec4 position = uLightPosition[i];
        vec3 offset = position.xyz - vWorld * position.w;
        float squared = dot(offset, offset);
        vec3 toLight = offset * inversesqrt(max(squared, 1e-8));
        float fade = clamp(1.0 - squared * uLightColour[i].w, 0.0, 1.0);
        float reach = fade * fade;
        if (i < CONE_LIGHTS) {
            float cone = clamp(dot(-toLight, uLightCone[i].xyz) * uLightCone[i].w + uLightConeEdge[i], 0.0, 1.0);
            reach *= cone * cone * (3.0 - 2.0 * cone);
        }
#if SHADOW_TAPS > 0
        if (i == 0) reach *= lit;
#endif
        float facing = dot(normal, toLight);
        // The cosine to the half-way vector, squared, without making the vector or taking a root:
        // (facing + facingCamera)² / |toLight + toCamera|², where |toLight + toCamera|² = 2 + 2 toLight·toCamera.
        float halfway = max(facing + facingCamera, 0.0);
        float shine = halfway * halfway / max(2.0 + 2.0 * dot(toLight, toCamera), 1e-8);
        shine *= shine;
        shine *= shine;
        shine *= shine;
        shine *= shine;  // the cosine to the 32nd
        diffuse += uLightColour[i].rgb * (reach * max(facing, 0.0));
        highlight += uLightColour[i].rgb * (reach * shine * step(0.0, facing));
    }
    vec3 colour = albedo * diffuse + highlight * uSpecular + uEmission;
    colour = mix(colour, uFogColour, FogAmount(distance));
    fragColour = vec4(ToScreen(colour), 1.0);
}
)";

// Reads location 0 alone, the same slot as the lit stage's aPosition, so a mesh laid out for one
// can feed the other.
inline constexpr const char* kDepthVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
uniform mat4 uTransform;  // a view-projection (the light's or the camera's) times the model
void main() { gl_Position = uTransform * vec4(aPosition, 1.0); }
)";

// Empty because depth is written without the shader's help; the stage is still there since an ES
// program of the usual kind does not link without one.
inline constexpr const char* kDepthFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// What lies wholly in the fog shows the fog's colour and nothing else.
inline constexpr const char* kFlatFragment = R"(#version 300 es
precision mediump float;
uniform vec4 uColour;
out vec4 fragColour;
void main() { fragColour = uColour; }
)";

// The corner is added after the centre is in view space, so the square always faces the camera.
// Corners run from -1 to 1, hence the half: a size of 2 puts them 1 unit either side of the
// centre. View space looks down -z, so the negated z is positive in front. It is depth along the
// view, the same at all four corners, where the lit stage fogs by straight-line distance.
inline constexpr const char* kParticleVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;        // -1..1, per vertex
layout(location = 1) in vec4 aCentreSize;    // per particle
layout(location = 2) in vec4 aColour;        // per particle
uniform mat4 uView;
uniform mat4 uProjection;
out vec2 vCorner;
out vec4 vColour;
out float vDistance;
void main() {
    vec4 centre = uView * vec4(aCentreSize.xyz, 1.0);
    centre.xy += aCorner * aCentreSize.w * 0.5;
    vCorner = aCorner;
    vColour = aColour;
    vDistance = -centre.z;
    gl_Position = uProjection * centre;
}
)";

// Split from the body so that kCommon, and a FOG_MODE if wanted, can go between: the body calls
// FogAmount without declaring it.
inline constexpr const char* kParticleFragmentHead = R"(#version 300 es
precision mediump float;
)";

// Makes a round, soft spot out of the square: full at the centre, 0.75 squared or 0.5625 halfway
// out, and 0 from the rim on. The clamp matters, since at a corner 1 - 2 = -1 would square back to
// full strength. Fog lowers the alpha instead of mixing in its colour, and the colour is not
// multiplied by alpha here, so blending has to do that.
inline constexpr const char* kParticleFragmentBody = R"(
in vec2 vCorner;
in vec4 vColour;
in float vDistance;
out vec4 fragColour;
void main() {
    float spot = clamp(1.0 - dot(vCorner, vCorner), 0.0, 1.0);
    // Fog hides particles as it hides surfaces.
    fragColour = vec4(vColour.rgb, vColour.a * spot * spot * (1.0 - FogAmount(vDistance)));
}
)";

// Turns pixels into clip space and flips y, which runs down the screen but up in GL. On an 800 by
// 600 screen, (0, 0) becomes (-1, 1), (400, 300) the middle, and (800, 600) becomes (1, -1).
// uScreen must be in the same units as aPosition and not zero.
inline constexpr const char* kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;  // screen pixels from the top-left
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColour;
void main() {
    vUv = aUv;
    vColour = aColour;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// The vertex colour multiplies all four channels, so white shows the texture unchanged and a lower
// alpha fades it.
inline constexpr const char* kUiFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTexture;
out vec4 fragColour;
void main() { fragColour = vColour * texture(uTexture, vUv); }
)";

// Plain rectangles: the colour alone, without a lookup of white.
inline constexpr const char* kUiPlainFragment = R"(#version 300 es
precision mediump float;
in vec4 vColour;
out vec4 fragColour;
void main() { fragColour = vColour; }
)";

}  // namespace engine::shaders
