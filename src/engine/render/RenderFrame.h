#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

namespace engine {

// What one frame shows, as plain data: the components fill it, the renderer draws it and keeps
// nothing of it. A frame kept between frames and refilled (lists cleared, not destroyed) costs no
// allocation once its lists have grown.
//
// Conventions:
// - World: metres, right-handed, +Y up. A camera looks down its own -Z with +Y as its up.
// - Screen: pixels of the drawable area from its top-left corner, y growing downwards.
// - Colours: RGBA 0..1 as they look on screen. Lighting works in linear light and converts back, so
//   a dim scene keeps its detail in the shadows.
//
// The types are named apart from the components that fill them (RenderLight from the Light
// component, RenderUILayer from UILayer), so both can be seen from one source file.

// Made once and cached. Sizes: box a 1 m cube; sphere 1 m across; cylinder and capsule 2 m tall and
// 1 m across, standing on Y; plane 10 x 10 m in XZ facing +Y; quad 1 x 1 m in XY facing +Z. All are
// centred on their origin. Plane and quad are seen from their front only. The eye pair is two such
// spheres 1.6 m apart along X.
enum class MeshShape { Box, Sphere, Cylinder, Capsule, Plane, Quad, EyePair };
constexpr int kMeshShapeCount = int(MeshShape::EyePair) + 1;

// Procedural textures are made once per kind at 256 pixels square divided by the frame's texture
// divisor, grey so that they multiply with the base colour.
enum class TextureKind { None, Checker, Noise, Bricks, Planks, ScreamFace };
constexpr int kTextureKindCount = int(TextureKind::ScreamFace) + 1;
struct ProceduralTexture {
    TextureKind kind = TextureKind::None;
    glm::vec2 tiling{1, 1};  // repeats over the mesh's texture space (each box face, the whole plane)
    bool operator==(const ProceduralTexture&) const = default;
};

struct Material {
    glm::vec4 baseColour{1};      // alpha is ignored: meshes are opaque
    glm::vec3 emissionColour{0};  // light the surface gives off by itself, not lighting anything else
    bool emission = false;        // the emission switch: off, the emission colour counts for nothing
    float specular = 0.2f;        // strength of the small highlight, 0 for a matte surface
    ProceduralTexture texture;
    bool operator==(const Material&) const = default;
};

class CustomMesh;

struct MeshDraw {
    MeshShape shape = MeshShape::Box;
    const CustomMesh* custom = nullptr;  // drawn in place of the shape when set; its holder keeps it alive
    glm::mat4 model{1};                  // local to world
    Material material;
    bool enabled = true;
    bool castsShadows = true;
    // It has not moved nor changed for a while: the renderer may join it to the other still shapes, and keeps
    // them as they are until one of them moves, changes or goes.
    bool still = false;
};

enum class LightType { Directional, Point, Spot };

struct RenderLight {
    LightType type = LightType::Point;
    glm::vec3 position{0};          // point and spot
    glm::vec3 direction{0, 0, -1};  // where it shines: directional and spot
    glm::vec3 colour{1};
    float intensity = 1;
    float range = 10;      // point and spot: the light fades out smoothly to zero here
    float spotAngle = 30;  // spot: full angle of the cone, degrees
    bool enabled = true;
    bool castsShadows = false;  // directional and spot; the most relevant such light gets the map
    // It stays where it is for the scene: it reaches only what its range and cone reach from here. A
    // light that may move (a torch carried by the player) may reach anything.
    bool fixed = false;
};

enum class FogMode { Off, Linear, Exponential, ExponentialSquared };

// Blends towards the fog colour with distance from the camera: linearly between start and end, or
// as exp(-density * d) and exp(-(density * d)^2).
struct Fog {
    FogMode mode = FogMode::Off;
    glm::vec3 colour{0};
    float start = 0, end = 50;
    float density = 0.05f;
};

// Off: no shadow map. Low: one 1024 map with hard-ish edges. High: one 2048 map with softened edges.
// A spot light's map is half as wide.
enum class ShadowQuality { Off, Low, High };

struct RenderCamera {
    bool enabled = true;     // off: no world is drawn, only the clear colour and the UI
    glm::mat4 view{1};       // world to camera; ViewMatrix() in Projection.h makes it from a pose
    float fieldOfView = 60;  // vertical, degrees; the aspect comes from the drawable size
    float nearPlane = 0.1f, farPlane = 100;
    // The view holds a reflection (a world of the other handedness seen through it), which turns
    // every triangle's winding around on screen: the camera pass then keeps the clockwise faces.
    bool mirrored = false;
};

// A camera-facing square of `size` metres across, a soft round spot of the colour.
struct Particle {
    glm::vec3 position{0};
    float size = 0.1f;
    glm::vec4 colour{1};
};

enum class ParticleBlend { Additive, Alpha };

struct ParticleBatch {
    ParticleBlend blend = ParticleBlend::Additive;
    std::vector<Particle> particles;  // alpha-blended batches are drawn far to near
};

struct PixelRect {
    float x = 0, y = 0, width = 0, height = 0;  // screen pixels, top-left corner
};

enum class UIElementKind { Rectangle, Text };
enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

// A rectangle (coloured, optionally textured) or a text laid out inside its rectangle.
struct UIElement {
    UIElementKind kind = UIElementKind::Rectangle;
    PixelRect rect;
    glm::vec4 colour{1};
    float alpha = 1;            // multiplier from the enclosing groups (a whole panel fading)
    ProceduralTexture texture;  // rectangle only; the tiling counts repeats across the rectangle
    std::string text;           // UTF-8; "\n" breaks a line
    float fontSize = 24;        // pixels from one line to the next, roughly
    HorizontalAlign horizontal = HorizontalAlign::Left;
    VerticalAlign vertical = VerticalAlign::Top;
    bool wrap = true;  // breaks lines between words to fit the rectangle's width
};

// Layers are drawn by ascending sorting order (equal orders keep their list order), each layer's
// elements in list order, later ones over earlier ones.
struct RenderUILayer {
    int sortingOrder = 0;
    std::vector<UIElement> elements;
};

struct RenderFrame {
    glm::vec4 clearColour{0, 0, 0, 1};
    RenderCamera camera;
    std::vector<MeshDraw> meshes;
    std::vector<RenderLight> lights;  // up to kMaxLights are used: the most relevant to the camera
    glm::vec3 ambientColour{0.04f};   // the light everything gets from nowhere in particular
    Fog fog;
    ShadowQuality shadows = ShadowQuality::Low;
    float shadowDistance = 30;  // a directional light's shadows reach this far from the camera
    int textureDivisor = 1;     // 1 full, 2 half, 4 quarter ... resolution of procedural textures
    float brightness = 1;       // the player's setting: scales every light and the ambient light
    // The share of the screen's resolution the world is drawn at (0.25 to 1), stretched over the
    // screen; the interface is drawn at the screen's own resolution.
    float renderScale = 1;
    // The automatic render scale: from one frame to the next the world may be drawn to the screen or
    // to the scaled target.
    bool renderScaleVaries = false;
    // A scene has just been entered, or the render scale chosen: every program form its world may need,
    // wherever the camera turns, is made ready behind the fade or the settings, a few a frame while
    // the interface covers the world and the rest before the first frame that shows it, rather than
    // on the frame that first draws with it.
    bool prepareForms = false;
    std::vector<ParticleBatch> particles;
    std::vector<RenderUILayer> ui;

    static constexpr int kMaxLights = 8;
};

}  // namespace engine
