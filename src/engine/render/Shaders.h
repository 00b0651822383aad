/*
 * Holds the GLSL text for lit surfaces, the shadow map's depth pass, particles and the interface.
 * The lit and particle fragment shaders come as a head and a body so that kCommon can go between
 * them: the version line must come first, and the bodies call kCommon's functions. Lit surfaces
 * are computed in linear light and converted for the screen as the last step. Varying names and
 * types must agree between each vertex shader and its fragment shader.
 */
#pragma once

// The renderer's shader sources, in the OpenGL ES 3.0 shading language.
namespace engine::shaders {

// Shared by the lit surfaces and the particles: fog by distance, and the conversions between the
// colours the game gives (as shown on screen) and linear light.
inline constexpr const char* kCommon = R"(
uniform int uFogMode;        // 0 off, 1 linear, 2 exponential, 3 exponential squared
uniform vec3 uFogColour;     // linear
uniform vec3 uFogParams;     // start, end, density

float FogAmount(float distance) {
    if (uFogMode == 1) return clamp((distance - uFogParams.x) / max(uFogParams.y - uFogParams.x, 1e-4), 0.0, 1.0);
    if (uFogMode == 2) return 1.0 - exp(-uFogParams.z * distance);
    if (uFogMode == 3) { float d = uFogParams.z * distance; return 1.0 - exp(-d * d); }
    return 0.0;
}
vec3 ToLinear(vec3 c) { return pow(c, vec3(2.2)); }
vec3 ToScreen(vec3 c) { return pow(clamp(c, 0.0, 1.0), vec3(1.0 / 2.2)); }
)";

// The shadow lookup starts from a point moved along the unit world normal, so the offset is in
// true metres: 0.02 on a floor looks up 2 cm above it. Lighting still uses the unmoved position.
// The normal has its own matrix because uneven scaling would tilt it if uModel were used.
inline constexpr const char* kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform float uShadowNormalOffset;  // world metres: pushes the lookup off the surface against acne
uniform vec2 uTiling;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vShadow;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = normalize(uNormalMatrix * aNormal);
    vUv = aUv * uTiling;
    vShadow = uShadowMatrix * vec4(world.xyz + vNormal * uShadowNormalOffset, 1.0);
    gl_Position = uViewProjection * world;
}
)";

// ES fragment shaders have no default precision for floats or for sampler2DShadow, so both must be
// declared before any code uses them.
inline constexpr const char* kLitFragmentHead = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
)";

// Adds up each light's diffuse and highlight, then mixes in fog. Point and spot lights fade by the
// square of 1 - d²/range²: at 5 m with range 10 that is 0.75² = 0.5625, and 0 at the range itself.
// Directional lights do not fade. Surfaces facing away are skipped before the shadow map is
// sampled. Points outside the map count as lit. uLightCount must not exceed kMaxLights, the size
// of the arrays.
inline constexpr const char* kLitFragmentBody = R"(
const int kMaxLights = 8;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vShadow;
out vec4 fragColour;

uniform vec3 uBaseColour;           // linear
uniform vec3 uEmission;             // linear, black when the switch is off
uniform float uSpecular;
uniform sampler2D uAlbedo;
uniform vec3 uCameraPosition;
uniform vec3 uAmbient;              // linear
uniform int uLightCount;
uniform vec4 uLightPosition[kMaxLights];   // w: 0 directional, 1 point, 2 spot
uniform vec4 uLightDirection[kMaxLights];  // where it shines; w: cosine of the cone's edge
uniform vec4 uLightColour[kMaxLights];     // linear colour times intensity; w: range
uniform float uLightInner[kMaxLights];     // cosine where the cone starts to soften
uniform int uShadowLight;                  // which light the map belongs to, -1 for none
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowSpread;                // 0 for one sample, else the offset of four

float Lit() {
    vec3 p = vShadow.xyz / vShadow.w;
    if (vShadow.w <= 0.0 || p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    if (uShadowSpread.x == 0.0) return texture(uShadowMap, p);
    return 0.25 * (texture(uShadowMap, p + vec3(-uShadowSpread.x, -uShadowSpread.y, 0.0)) +
                   texture(uShadowMap, p + vec3(uShadowSpread.x, -uShadowSpread.y, 0.0)) +
                   texture(uShadowMap, p + vec3(-uShadowSpread.x, uShadowSpread.y, 0.0)) +
                   texture(uShadowMap, p + vec3(uShadowSpread.x, uShadowSpread.y, 0.0)));
}

void main() {
    vec3 normal = normalize(vNormal);
    vec3 toCamera = uCameraPosition - vWorld;
    float distance = length(toCamera);
    toCamera /= max(distance, 1e-4);
    vec3 albedo = uBaseColour * ToLinear(texture(uAlbedo, vUv).rgb);
    vec3 diffuse = uAmbient;
    vec3 highlight = vec3(0.0);
    for (int i = 0; i < uLightCount; ++i) {
        vec4 position = uLightPosition[i];
        vec3 toLight;
        float reach = 1.0;
        if (position.w < 0.5) {
            toLight = -uLightDirection[i].xyz;
        } else {
            vec3 offset = position.xyz - vWorld;
            float squared = dot(offset, offset);
            toLight = offset * inversesqrt(max(squared, 1e-8));
            float range = uLightColour[i].w;
            float fade = clamp(1.0 - squared / (range * range), 0.0, 1.0);
            reach = fade * fade;
            if (position.w > 1.5)
                reach *= smoothstep(uLightDirection[i].w, uLightInner[i], dot(-toLight, uLightDirection[i].xyz));
        }
        float facing = dot(normal, toLight);
        if (facing <= 0.0 || reach <= 0.0) continue;
        if (i == uShadowLight) reach *= Lit();
        vec3 light = uLightColour[i].rgb * reach;
        diffuse += light * facing;
        vec3 halfway = normalize(toLight + toCamera);
        highlight += light * pow(max(dot(normal, halfway), 0.0), 32.0);
    }
    vec3 colour = albedo * diffuse + highlight * uSpecular + uEmission;
    colour = mix(colour, uFogColour, FogAmount(distance));
    fragColour = vec4(ToScreen(colour), 1.0);
}
)";

// Reads only the position, at the same location as kLitVertex, so the same vertex layout serves
// both. The matrices arrive already multiplied, which leaves one product per vertex.
inline constexpr const char* kDepthVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightModel;  // light's view-projection times the model
void main() { gl_Position = uLightModel * vec4(aPosition, 1.0); }
)";

// Writes no colour because the depth is stored without the shader's help, but an ES program still
// needs a fragment stage to link.
inline constexpr const char* kDepthFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// The corner is added after the centre is moved into view space, so the square always faces the
// camera. Size is the full width, hence the half: size 0.2 puts the corners 0.1 from the centre
// along each axis. vDistance is depth along the view direction, not the straight-line distance the
// lit shader uses for fog.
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

// Sets the float precision that kCommon's functions rely on when they follow it.
inline constexpr const char* kParticleFragmentHead = R"(#version 300 es
precision mediump float;
)";

// Draws a soft round dot inside the square: halfway to an edge the falloff is (1 - 0.25)² =
// 0.5625, and it reaches 0 at the edge, leaving the corners empty. Fog lowers the alpha instead of
// mixing in the fog colour, so whatever is already behind the particle shows through.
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

// Maps pixels to clip space and flips y, since clip space points up: on a 1920 by 1080 screen,
// pixel (960, 270) lands at (0, 0.5). uScreen must be in the same pixels as the positions and not
// zero.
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

// The texture scales both colour and alpha, so a white opaque texel leaves the vertex colour as it
// is. Nothing is converted to or from linear light here.
inline constexpr const char* kUiFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTexture;
out vec4 fragColour;
void main() { fragColour = vColour * texture(uTexture, vUv); }
)";

}  // namespace engine::shaders
