#include "engine/render/gl/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Bounds.h"
#include "engine/render/ConeScreenRect.h"
#include "engine/render/CustomMesh.h"
#include "engine/render/Font.h"
#include "engine/render/FormPreparation.h"
#include "engine/render/LightSelection.h"
#include "engine/render/ProceduralTexture.h"
#include "engine/render/Projection.h"
#include "engine/render/StillGeometry.h"
#include "engine/render/gl/CompilerMemory.h"
#include "engine/render/gl/GpuMesh.h"
#include "engine/render/gl/NewTexture.h"
#include "engine/render/gl/ProgramPipeline.h"
#include "engine/render/gl/SceneTarget.h"
#include "engine/render/gl/ShaderProgram.h"
#include "engine/render/gl/Shaders.h"
#include "engine/render/gl/ShadowMap.h"

namespace engine {

namespace {
constexpr int kMaxLights = RenderFrame::kMaxLights;
constexpr int kShapeCount = kMeshShapeCount;
constexpr int kTextureKinds = kTextureKindCount;
constexpr int kAlbedoUnit = 0, kShadowUnit = 1;
static_assert(kMaxLights <= 32, "a drawable holds its lights as the bits of an unsigned");
static_assert(sizeof(Particle) == 8 * sizeof(float), "particles go to the GL as they are listed");

// As the shaders take it: a gamma of 2.
glm::vec3 ToLinear(const glm::vec3& colour) {
    return colour * colour;
}

GLuint MakeTexture(const Image& image, bool repeat) {
    GLuint id = NewTexture(GL_LINEAR_MIPMAP_NEAREST, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.pixels.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    return id;
}

// Coverage in the red channel, read by the shaders as white with that coverage as alpha.
GLuint MakeAtlasTexture(const GlyphAtlas& atlas) {
    GLuint id = NewTexture(GL_LINEAR, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width, atlas.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                 atlas.coverage.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    return id;
}

struct FogUniforms {
    int weights, colour, params;
    void Find(const ShaderProgram& p) {
        weights = p.Uniform("uFogWeights"), colour = p.Uniform("uFogColour"),
        params = p.Uniform("uFogParams");
    }
    void Set(const Fog& fog) const {
        glUniform4f(weights, fog.mode == FogMode::Linear ? 1.0f : 0.0f, 0,
                    fog.mode == FogMode::ExponentialSquared ? 1.0f : 0.0f,
                    fog.mode == FogMode::Off ? 0.0f : 1.0f);
        glm::vec3 linear = ToLinear(fog.colour);
        glUniform3fv(colour, 1, glm::value_ptr(linear));
        glUniform3f(params, fog.start, 1.0f / std::max(fog.end - fog.start, 1e-4f),
                    std::max(0.0f, fog.density));
    }
};

// What both stages of a lit form are built for: one normal a triangle or blended ones (see
// HasFaceNormals).
std::string StageDefines(bool faceNormals) {
    return "#define FACE_NORMALS " + std::to_string(int(faceNormals)) + "\n";
}

std::string LitVertexSource(bool faceNormals) {
    using namespace shaders;
    return std::string(kLitVertexHead) + StageDefines(faceNormals) + kLitVaryings + kLitVertexBody;
}

// The lit program in one of its forms (number of lights, shadow, fog, normals), with where its
// uniforms are: the form's program with the vertex stage linked in, or its fragment stage alone, drawn
// through `stages` with the vertex stage the forms of its normals share (the uniforms of which are then
// in that one).
struct LitProgram {
    std::unique_ptr<ShaderProgram> program;
    std::unique_ptr<ProgramPipeline> stages;
    const ShaderProgram* vertex = nullptr;  // where the vertex stage's uniforms are
    int model, normalMatrix, viewProjection, shadowMatrix, shadowNormalOffset, tiling, baseColour, emission,
        specular, cameraPosition, ambient, lightPosition, lightCone, lightColour, lightConeEdge, shadowSpread;
    FogUniforms fog;
    std::uint64_t givenFrame = 0;  // the camera pass whose camera, lights and fog it was given

    bool tried = false;  // built, or failed to build (said once)
    bool drawn = false;  // drawn once, so that the driver has compiled it

    // With `sharedVertex` null the vertex stage is linked in.
    bool Build(int lights, int shadowTaps, int coneLights, FogMode fogMode, bool faceNormals, bool desktop,
               const ShaderProgram* sharedVertex) {
        using namespace shaders;
        tried = true;
        std::string defines = StageDefines(faceNormals) + "#define LIGHT_COUNT " + std::to_string(lights) +
                              "\n#define SHADOW_TAPS " + std::to_string(shadowTaps) +
                              "\n#define CONE_LIGHTS " + std::to_string(coneLights) + "\n#define FOG_MODE " +
                              std::to_string(int(fogMode)) + "\n";
        const std::string fragment =
            std::string(kLitFragmentHead) + defines + kLitVaryings + kCommon + kLitFragmentBody;
        program = sharedVertex ? ShaderProgram::BuildStage("lit", false, fragment)
                               : ShaderProgram::Build("lit", LitVertexSource(faceNormals), fragment, desktop);
        if (!program) return false;
        if (sharedVertex) stages = std::make_unique<ProgramPipeline>(*sharedVertex, *program);
        vertex = sharedVertex ? sharedVertex : program.get();
        const ShaderProgram &v = *vertex, &p = *program;
        model = v.Uniform("uModel"), normalMatrix = v.Uniform("uNormalMatrix");
        viewProjection = v.Uniform("uViewProjection"), shadowMatrix = v.Uniform("uShadowMatrix");
        shadowNormalOffset = v.Uniform("uShadowNormalOffset"), tiling = v.Uniform("uTiling");
        baseColour = p.Uniform("uBaseColour"), emission = p.Uniform("uEmission");
        specular = p.Uniform("uSpecular"), cameraPosition = p.Uniform("uCameraPosition");
        ambient = p.Uniform("uAmbient");
        lightPosition = p.Uniform("uLightPosition"), lightColour = p.Uniform("uLightColour");
        lightCone = p.Uniform("uLightCone"), lightConeEdge = p.Uniform("uLightConeEdge");
        shadowSpread = p.Uniform("uShadowSpread");
        fog.Find(p);
        p.Use();
        glUniform1i(p.Uniform("uAlbedo"), kAlbedoUnit);
        glUniform1i(p.Uniform("uShadowMap"), kShadowUnit);
        return true;
    }

    void Use() const { stages ? stages->Use() : program->Use(); }
    // The glUniform calls that follow set the vertex stage's uniforms, or the fragment stage's.
    void ToVertexUniforms() const {
        if (stages) stages->SetUniformsOf(*vertex);
    }
    void ToFragmentUniforms() const {
        if (stages) stages->SetUniformsOf(*program);
    }
};
enum LitForm { kUnshadowed, kOneTap, kFourTaps, kLitForms };
constexpr int kShadowTaps[kLitForms] = {0, 1, 4};
// Which of a surface's lights have a cone: none, the first alone (the usual torch), or any of them.
enum ConeKind { kNoCones, kFirstCone, kAllCones, kConeKinds };
int ConeLights(int kind, int lights) {
    return kind == kNoCones ? 0 : kind == kFirstCone ? std::min(1, lights) : lights;
}
// The cone kind of lights in their drawing order, `spots` of them with a cone, `spotFirst` if the first does.
int ConeKindOf(int spots, bool spotFirst) {
    return spots == 0 ? kNoCones : spots == 1 && spotFirst ? kFirstCone : kAllCones;
}
// The cone kind of lights once one without a cone is put in front of them.
int KindLedByNothing(int kind) {
    return kind == kNoCones ? kNoCones : kAllCones;
}
// The kind a round shape's `count` lights are drawn with: the form that pays for the first one's cone
// serves lights with none as well, the cone of each letting all its light through.
int RoundKind(int kind, int count) {
    return kind == kNoCones && count > 0 ? kFirstCone : kind;
}
// The numbers of lights a form is made for. A surface reached by a number between two is drawn by the
// next one up, the lights it lacks giving nothing. A driver that compiles forms on the CPU keeps over a
// megabyte for each; few surfaces have five lights or seven, so leaving out their forms costs no frame
// time, where drawing three by the form of four would cost the test room a twentieth.
constexpr int kFormLightCounts[] = {0, 1, 2, 3, 4, 6, kMaxLights};
int FormLights(int lights) {
    for (int count : kFormLightCounts)
        if (count >= lights) return count;
    return kMaxLights;
}
// A set of cone kinds, a bit each, each put through `change`.
template <class Change>
unsigned EachKind(unsigned kinds, Change change) {
    unsigned changed = 0;
    for (int kind = 0; kind < kConeKinds; ++kind)
        if (kinds >> kind & 1u) changed |= 1u << change(kind);
    return changed;
}
// While the world is covered: on a driver whose shader cache is empty each form takes a tenth of a
// second or more to make, so that a few a frame keep every frame of the fade short.
constexpr int kFormsPerCoveredFrame = 2;
constexpr std::chrono::steady_clock::duration kPreparationBudget = std::chrono::milliseconds(40);

// A form to make ready: with or without the shadow (its taps as the quality of the moment asks), its
// cone kind, its number of lights, and for meshes with a normal a face or blended ones.
struct FormToPrepare {
    bool shadowed;
    int cones, lights;
    bool faceNormals;
};
constexpr int kFogModes = int(FogMode::ExponentialSquared) + 1;

// A fog mode from bad data draws with no fog.
FogMode DrawnFogMode(const Fog& fog) {
    return int(fog.mode) >= 0 && int(fog.mode) < kFogModes ? fog.mode : FogMode::Off;
}

// How the opaque world is drawn: nearest surfaces win, back faces are skipped, nothing is blended.
void UseOpaqueState(bool mirrored) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(mirrored ? GL_CW : GL_CCW);
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0 + kAlbedoUnit);
}

// The lights of the frame as the lit program takes them, packed once a frame.
struct PackedLights {
    std::array<glm::vec4, kMaxLights> positions, colours, cones;
    std::array<float, kMaxLights> edges;
    std::array<bool, kMaxLights> spot;
};

// The lights one surface is drawn with, in the order the lit program takes them.
struct SurfaceLights {
    glm::vec4 positions[kMaxLights], colours[kMaxLights], cones[kMaxLights];
    float edges[kMaxLights];
    int count = 0;
    bool shadowed = false;
    bool split = false;  // the light drawn only where its cone can light is among them
    int coneKind = kNoCones;

    // A light that gives nothing: no colour, and no cone (the program's cone of it lets all through).
    void SetNothing(int i) {
        positions[i] = {0, 0, 0, 1}, colours[i] = cones[i] = glm::vec4(0), edges[i] = 1;
    }
    // Lights that give nothing after these, up to `total`: the cone kind stays.
    void PadTo(int total) {
        for (; count < total; ++count) SetNothing(count);
    }
    // One that gives nothing in front of these (fewer than kMaxLights), as the shadow's light.
    void LeadWithNothing() {
        for (int i = count; i > 0; --i)
            positions[i] = positions[i - 1], colours[i] = colours[i - 1], cones[i] = cones[i - 1],
            edges[i] = edges[i - 1];
        SetNothing(0);
        ++count;
        shadowed = true;
        coneKind = KindLedByNothing(coneKind);
    }
};

// One thing to draw in the camera pass: a run of parts of a still piece or a moving shape.
struct Drawable {
    float order;       // squared, from the camera to the centre of its box: the nearest drawn first
    int piece;         // into the still pieces, or -1
    int mesh;          // into the frame's meshes when not a piece
    int first, count;  // a piece's vertices drawn
    Bounds bounds;
    unsigned lights;   // the chosen lights that reach it, a bit each
    bool faceNormals;  // see HasFaceNormals
    bool fogged;       // wholly in the fog: drawn in its colour alone
    bool operator<(const Drawable& other) const { return order < other.order; }
};

// The box grown to the rasteriser's blocks of 4 x 4 pixels, which it shades whole: a scissor's edge
// across a block would have it shaded by the draws on both sides.
PixelBox WholeBlocks(const PixelBox& box) {
    constexpr int kBlock = 4;
    auto down = [](int v) { return v - ((v % kBlock) + kBlock) % kBlock; };
    return {down(box.x0), down(box.y0), down(box.x1 + kBlock - 1), down(box.y1 + kBlock - 1)};
}

// A running hash of what a cached picture depends on.
struct Hash {
    std::size_t value = 1469598103934665603ull;
    void Add(float f) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        Add(std::size_t(bits));
    }
    void Add(std::size_t n) { value = (value ^ n) * 1099511628211ull; }
    void Add(const glm::mat4& m) {
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) Add(m[c][r]);
    }
    void Add(const MeshDraw& draw) {
        Add(std::size_t(draw.shape));
        Add(std::size_t(draw.custom ? draw.custom->Id() : 0));
        Add(draw.model);
        const Material& m = draw.material;
        for (int i = 0; i < 4; ++i) Add(m.baseColour[i]);
        for (int i = 0; i < 3; ++i) Add(m.emissionColour[i]);
        Add(std::size_t(m.emission) | std::size_t(draw.castsShadows) << 1 | std::size_t(m.texture.kind) << 2);
        Add(m.specular), Add(m.texture.tiling.x), Add(m.texture.tiling.y);
    }
};

struct UiVertex {
    glm::vec2 position, uv;
    glm::vec4 colour;
};

struct UiBatch {
    GLuint texture;
    int first, count;
};
}  // namespace

struct Renderer::State {
    // By fog mode, normals (blended, a face's), shadow form, cone kind and number of lights; made on
    // first use.
    template <class T, int N>
    using Array = std::array<T, N>;
    // Where the context has separate stages, the lit forms of one kind of normals share a vertex stage,
    // by that; made on first use.
    bool separateStages = false;
    Array<std::unique_ptr<ShaderProgram>, 2> litVertices;
    Array<Array<Array<Array<Array<LitProgram, kMaxLights + 1>, kConeKinds>, kLitForms>, 2>, kFogModes> lit;
    template <class Visit>
    void ForEachLit(Visit visit) {
        for (auto& fog : lit)
            for (auto& normals : fog)
                for (auto& form : normals)
                    for (auto& cones : form)
                        for (LitProgram& program : cones) visit(program);
    }
    bool desktop = false;
    bool canReleaseCompiler = false;
    bool formsBuiltThisFrame = false;  // see GiveBackCompilerMemory
    std::unique_ptr<ShaderProgram> depth, flat, particle, ui, uiPlain;
    int depthTransform = -1, flatTransform = -1, flatColour = -1;
    struct {
        int view, projection;
        FogUniforms fog;
    } particleAt;
    int uiScreen = -1, uiPlainScreen = -1;

    std::array<std::unique_ptr<GpuMesh>, kShapeCount> meshes;
    std::array<Bounds, kShapeCount> shapeBounds;
    std::unordered_map<std::uint64_t, std::unique_ptr<GpuMesh>> customMeshes;  // by the mesh's id
    std::vector<std::uint64_t> releasedMeshes;

    // The still shapes joined, kept until the set of them changes.
    std::unique_ptr<GpuMesh> stillMesh;
    std::vector<StillPiece> stillPieces;
    std::vector<StillPart> stillParts;
    std::size_t stillSignature = 0;
    // What the shadow map holds, so that it is drawn again only when its light or a caster moves.
    std::size_t shadowSignature = 0;
    GLuint white = 0;
    struct ProceduralSlot {
        GLuint id = 0;
        int size = 0;
    };
    std::array<ProceduralSlot, kTextureKinds> procedural;
    std::map<int, GLuint> atlasTextures;  // by the atlas's pixel size
    std::unique_ptr<Font> font;
    ShadowMap shadowMap;
    SceneTarget sceneTarget;

    GLuint particleArray = 0, cornerBuffer = 0, instanceBuffer = 0;
    GLuint uiArray = 0, uiBuffer = 0;

    // This frame's camera and shadow, worked out once.
    glm::ivec2 screen{0}, scene{0};  // the world is drawn at the scene's size
    glm::mat4 projection{1}, viewProjection{1}, shadowMatrix{1};
    glm::vec3 cameraPosition{0};
    int shadowSlot = -1;
    // The spot drawn only where its cone can light (see DrawMeshes): the map's light when the map is a
    // spot's, or with no map the spot that would cast it (the player's torch).
    int splitSlot = -1;
    float shadowNormalOffset = 0;
    glm::vec2 shadowSpread{0};
    bool drawn = false;

    // Scratch lists, kept so that a frame allocates nothing once they have grown.
    std::vector<const MeshDraw*> stillDraws;
    std::vector<int> movingDraws;
    std::vector<Drawable> drawables;
    PackedLights packed;
    // The camera passes drawn, and what this one has bound, so that it is bound again only when it
    // changes.
    std::uint64_t cameraPass = 1;
    const GpuMesh* boundMesh = nullptr;
    const LitProgram* usedLit = nullptr;
    GLuint boundTexture = ~0u;
    std::vector<int> chosenLights;
    std::vector<std::pair<float, int>> order;
    std::vector<Particle> sortedParticles;
    std::vector<int> layerOrder;
    std::vector<GlyphQuad> glyphQuads;
    std::vector<UiVertex> uiVertices;
    std::vector<UiBatch> uiBatches;
    std::vector<Bounds> shapeBoxes;

    // What is left to make ready of the forms the scene can need: from `nextForm` on.
    std::vector<FormToPrepare> formsToPrepare;
    int nextForm = 0;
    float lastCover = -1;  // how opaque the interface's cover over the world was the frame before
    // The lights a round shape (one without a normal a face) is drawn with, those it lacks giving
    // nothing, so that all of them share a form or two: as many as can reach one of them in the scene,
    // as its forms were listed.
    int roundLights = kMaxLights;
    std::chrono::steady_clock::duration preparationBudget = kPreparationBudget;

    GLuint ProceduralTexture(TextureKind kind, int divisor) {
        // A kind from bad data shows plain, as no texture does.
        if (kind <= TextureKind::None || int(kind) >= kTextureKinds) return white;
        ProceduralSlot& slot = procedural[int(kind)];
        int size = ProceduralTextureSize(divisor);
        if (slot.size != size) {
            glDeleteTextures(1, &slot.id);
            slot.id = MakeTexture(MakeProceduralTexture(kind, size), true);
            slot.size = size;
        }
        return slot.id;
    }

    // Null for a shape from bad data, which is then not drawn.
    const GpuMesh* Mesh(MeshShape shape) const {
        return int(shape) >= 0 && int(shape) < kShapeCount ? meshes[int(shape)].get() : nullptr;
    }

    // The mesh a draw shows: its own when it brings one, else its shape's.
    const GpuMesh* MeshOf(const MeshDraw& draw) {
        if (!draw.custom) return Mesh(draw.shape);
        auto& slot = customMeshes[draw.custom->Id()];
        if (!slot) slot = std::make_unique<GpuMesh>(draw.custom->Data());
        return slot.get();
    }
    Bounds BoundsOf(const MeshDraw& draw) const {
        if (!draw.custom) return shapeBounds[int(draw.shape)].Transformed(draw.model);
        Bounds own;
        own.Add(draw.custom->Low());
        own.Add(draw.custom->High());
        return own.Transformed(draw.model);
    }
    // Copies of custom meshes whose holders have all let go are of no more use.
    void ReleaseDroppedMeshes() {
        CustomMesh::TakeReleased(releasedMeshes);
        for (std::uint64_t id : releasedMeshes) customMeshes.erase(id);
    }

    void PackLights(const RenderFrame& frame);
    // Which of the chosen lights among `among` reach the box, a bit each.
    unsigned LightsReaching(const RenderFrame& frame, const Bounds& box, unsigned among) const;
    // A drawable's lights, the map's light first (the shadowed form looks its shadow up for the first
    // light alone), with the split light or without it (see splitSlot); made up to the number of lights
    // of a form, a round shape's to those round shapes are drawn with.
    void GatherLights(const Drawable& d, bool withSplitLight, SurfaceLights& out) const;
    // This frame's splitSlot, once the shadow map's light is known.
    int SplitSlot(const RenderFrame& frame) const {
        if (shadowSlot >= 0)
            return frame.lights[chosenLights[shadowSlot]].type == LightType::Spot ? shadowSlot : -1;
        for (int i = 0; i < int(chosenLights.size()); ++i) {
            const RenderLight& light = frame.lights[chosenLights[i]];
            if (light.castsShadows && light.type == LightType::Spot && glm::length(light.direction) > 0)
                return i;
        }
        return -1;
    }
    // A round shape's lights made up to the form all of them share (see roundLights).
    void AsRoundShapeTakesThem(SurfaceLights& lights) const;
    // The visible parts of a still piece, in runs of parts reached by the same lights.
    void ConsiderPiece(const RenderFrame& frame, int index, const Frustum& seen, float hidden);
    // A drawable from its box, put in fog when it lies wholly beyond `hidden` (squared).
    void AddDrawable(int piece, int mesh, int first, int count, const Bounds& bounds, unsigned lights,
                     bool faceNormals, float hidden);
    void DrawLit(const RenderFrame& frame, const Drawable& d, const SurfaceLights& lights, FogMode fogMode);
    void UseLit(const RenderFrame& frame, LitProgram& lit);
    // The lit program in that form, built the first time it is asked for; its program is null when
    // it does not build (said once).
    LitProgram& Lit(FogMode fogMode, bool faceNormals, int form, int cones, int lights) {
        LitProgram& lit = this->lit[int(fogMode)][faceNormals][form][cones][lights];
        if (lit.tried) return lit;
        formsBuiltThisFrame = true;
        if (!lit.Build(lights, kShadowTaps[form], ConeLights(cones, lights), fogMode, faceNormals, desktop,
                       LitVertex(faceNormals)))
            Log::Error("Renderer: a lit program did not build; what needs it is not drawn.");
        return lit;
    }

    // The vertex stage of the forms with these normals, null (each form then links its own) where the
    // context has no separate stages or it does not build.
    const ShaderProgram* LitVertex(bool faceNormals) {
        if (!separateStages) return nullptr;
        std::unique_ptr<ShaderProgram>& stage = litVertices[faceNormals];
        if (!stage) stage = ShaderProgram::BuildStage("lit vertex", true, LitVertexSource(faceNormals));
        return stage.get();
    }

    // The lit program of a listed form, built the first time.
    LitProgram& Listed(const RenderFrame& frame, const FormToPrepare& form) {
        const int shadowForm = frame.shadows == ShadowQuality::High ? kFourTaps : kOneTap;
        return Lit(DrawnFogMode(frame.fog), form.faceNormals, form.shadowed ? shadowForm : kUnshadowed,
                   form.cones, form.lights);
    }

    // The forms an earlier scene made that this one does not list are let go, with what the driver
    // compiled for each (over a megabyte where it compiles on the CPU); one asked for later is made again.
    void LetGoOfFormsNotListed(const RenderFrame& frame) {
        std::vector<const LitProgram*> listed;
        for (const FormToPrepare& form : formsToPrepare) listed.push_back(&Listed(frame, form));
        bool letGo = false;
        ForEachLit([&](LitProgram& program) {
            if (program.tried && std::find(listed.begin(), listed.end(), &program) == listed.end())
                program = {}, letGo = true;
        });
        if (letGo) ReturnFreedPages();
    }

    // The driver compiles a form as it is first drawn: what that freed goes back to the system then, so
    // that the next form's compiling does not leave the last one's in pages between what they keep;
    // and once a frame that built forms ends, the compiler lets go of its own tables (some 6 MB),
    // made again should a later frame build one.
    void Drawn(LitProgram& lit) {
        if (lit.drawn) return;
        lit.drawn = true;
        ReturnFreedPages();
    }
    void GiveBackCompilerMemory() {
        if (canReleaseCompiler) glReleaseShaderCompiler();
        ReturnFreedPages();
    }

    // The glyphs of the sizes the last scene showed (a title a megabyte large) are made again as asked.
    void ForgetAtlases() {
        for (auto& [size, id] : atlasTextures) glDeleteTextures(1, &id);
        atlasTextures.clear();
        if (font) font->ForgetAtlases();
    }

    GLuint AtlasTexture(const GlyphAtlas& atlas) {
        auto found = atlasTextures.find(atlas.pixelSize);
        if (found != atlasTextures.end()) return found->second;
        return atlasTextures[atlas.pixelSize] = MakeAtlasTexture(atlas);
    }

    ~State() {
        // The driver lets go of the program in use and of a bound pipeline only once they are unbound:
        // left bound, their stages outlive the context.
        glUseProgram(0);
        if (separateStages) glBindProgramPipeline(0);
        glDeleteTextures(1, &white);
        for (ProceduralSlot& slot : procedural) glDeleteTextures(1, &slot.id);
        for (auto& [size, id] : atlasTextures) glDeleteTextures(1, &id);
        glDeleteVertexArrays(1, &particleArray);
        glDeleteBuffers(1, &cornerBuffer);
        glDeleteBuffers(1, &instanceBuffer);
        glDeleteVertexArrays(1, &uiArray);
        glDeleteBuffers(1, &uiBuffer);
    }
};

std::unique_ptr<Renderer> Renderer::Create(const GraphicsContext& context, const std::string& fontPath) {
    if (!context.IsCurrent()) {
        Log::Error("Renderer: no GL context is current; open the window first.");
        return nullptr;
    }
    bool desktop = epoxy_is_desktop_gl();
    auto s = std::make_unique<State>();
    SetAllocatorThresholds();
    using namespace shaders;
    s->depth = ShaderProgram::Build("shadow", kDepthVertex, kDepthFragment, desktop);
    s->flat = ShaderProgram::Build("fogged", kDepthVertex, kFlatFragment, desktop);
    s->particle =
        ShaderProgram::Build("particle", kParticleVertex,
                             std::string(kParticleFragmentHead) + kCommon + kParticleFragmentBody, desktop);
    s->ui = ShaderProgram::Build("interface", kUiVertex, kUiFragment, desktop);
    s->uiPlain = ShaderProgram::Build("plain interface", kUiVertex, kUiPlainFragment, desktop);
    if (!s->depth || !s->flat || !s->particle || !s->ui || !s->uiPlain) return nullptr;
    s->desktop = desktop;
    // Where the context has separate stages, the lit forms share their vertex stages: the driver compiles
    // and keeps each once, not once a form.
    s->separateStages = !desktop && epoxy_gl_version() >= 31;
    // The simplest lit form shows the sources build, and is let go: a scene makes the forms it uses.
    LitProgram& simplest = s->lit[0][0][kUnshadowed][kNoCones][0];
    if (!simplest.Build(0, 0, 0, FogMode::Off, false, desktop, s->LitVertex(false))) return nullptr;
    simplest = {};
    s->canReleaseCompiler =
        !desktop || epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_ES2_compatibility");
    s->GiveBackCompilerMemory();

    s->depthTransform = s->depth->Uniform("uTransform");
    s->flatTransform = s->flat->Uniform("uTransform");
    s->flatColour = s->flat->Uniform("uColour");
    s->particleAt.view = s->particle->Uniform("uView");
    s->particleAt.projection = s->particle->Uniform("uProjection");
    s->particleAt.fog.Find(*s->particle);
    s->ui->Use();
    s->uiScreen = s->ui->Uniform("uScreen");
    glUniform1i(s->ui->Uniform("uTexture"), kAlbedoUnit);
    s->uiPlainScreen = s->uiPlain->Uniform("uScreen");

    for (int shape = 0; shape < kShapeCount; ++shape) {
        MeshData data = BuildMesh(MeshShape(shape));
        for (const MeshVertex& v : data.vertices) s->shapeBounds[shape].Add(v.position);
        s->meshes[shape] = std::make_unique<GpuMesh>(data);
    }
    // Plain surfaces sample white made as the patterns are made (a power of two with its smaller
    // sizes, wrapped), so that the driver compiles one variant of a form for plain and patterned alike.
    Image white;
    white.width = white.height = 2;
    white.pixels.assign(4 * 4, 255);
    s->white = MakeTexture(white, true);

    const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    glGenVertexArrays(1, &s->particleArray);
    glGenBuffers(1, &s->cornerBuffer);
    glGenBuffers(1, &s->instanceBuffer);
    glBindVertexArray(s->particleArray);
    glBindBuffer(GL_ARRAY_BUFFER, s->cornerBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, s->instanceBuffer);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Particle), nullptr);
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Particle),
                          reinterpret_cast<void*>(offsetof(Particle, colour)));
    glVertexAttribDivisor(2, 1);

    glGenVertexArrays(1, &s->uiArray);
    glGenBuffers(1, &s->uiBuffer);
    glBindVertexArray(s->uiArray);
    glBindBuffer(GL_ARRAY_BUFFER, s->uiBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, colour)));
    glBindVertexArray(0);

    s->font = Font::Load(fontPath);
    if (GLenum error = glGetError(); error != GL_NO_ERROR)
        Log::Warning("Renderer: the GL reported error " + std::to_string(error) + " while setting up.");
    return std::unique_ptr<Renderer>(new Renderer(std::move(s)));
}

Renderer::Renderer(std::unique_ptr<State> state) : state(std::move(state)) {}
Renderer::~Renderer() = default;

void Renderer::Draw(const RenderFrame& frame, glm::ivec2 screen) {
    if (screen.x <= 0 || screen.y <= 0) return;
    State& s = *state;
    s.ReleaseDroppedMeshes();
    s.screen = screen;
    s.shadowSlot = s.splitSlot = -1;
    if (frame.camera.enabled) {
        s.projection = ProjectionMatrix(frame.camera, screen);
        s.viewProjection = s.projection * frame.camera.view;
        s.cameraPosition = CameraPosition(frame.camera);
        SelectLights(frame.lights, s.cameraPosition, kMaxLights, s.chosenLights);
        GatherShapes(frame);
        DrawShadowMap(frame);
        s.splitSlot = s.SplitSlot(frame);
    }
    // The world at the frame's render scale, stretched over the screen; the interface at full size.
    const float scale = std::clamp(frame.renderScale, 0.25f, 1.0f);
    const glm::ivec2 scene = glm::max(glm::ivec2(glm::round(glm::vec2(screen) * scale)), glm::ivec2(1));
    const bool scaled = frame.camera.enabled && scene != screen;
    s.scene = scaled ? scene : screen;
    if (scaled) {
        s.sceneTarget.BeginDrawing(scene);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, screen.x, screen.y);
    }
    if (frame.prepareForms) {
        s.ForgetAtlases();
        s.formsToPrepare.clear(), s.nextForm = 0, s.lastCover = -1;
        if (frame.camera.enabled) ListFormsToPrepare(frame);
        // Every listed form is linked at once (a few milliseconds each), before the driver compiles any
        // as it is first drawn: what the links keep then lies together, not among what each compile frees.
        for (const FormToPrepare& form : s.formsToPrepare) s.Listed(frame, form);
        s.LetGoOfFormsNotListed(frame);
    }
    // Into the target the world is drawn to, before the clear wipes what it leaves: a few forms a frame
    // while the world is covered, and more while the frame has time to spare (a driver whose cache
    // holds them makes them all at once), all that are left before a frame shows it.
    const int left = int(s.formsToPrepare.size()) - s.nextForm;
    if (left > 0 && frame.camera.enabled) {
        const auto started = std::chrono::steady_clock::now();
        const float cover = WorldCover(frame.ui, screen);
        int last = s.nextForm + FormsToPrepareNow(left, cover, s.lastCover, kFormsPerCoveredFrame);
        PrepareForms(frame, scene, s.nextForm, last);
        while (last < int(s.formsToPrepare.size()) &&
               std::chrono::steady_clock::now() - started < s.preparationBudget) {
            PrepareForms(frame, scene, last, last + 1);
            ++last;
        }
        s.nextForm = last, s.lastCover = cover;
    }
    glClearColor(frame.clearColour.r, frame.clearColour.g, frame.clearColour.b, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (frame.camera.enabled) {
        DrawMeshes(frame);
        DrawParticles(frame);
    }
    if (scaled) s.sceneTarget.Present(screen);
    DrawInterface(frame);
    s.drawn = true;
    if (s.formsBuiltThisFrame) s.formsBuiltThisFrame = false, s.GiveBackCompilerMemory();
}

// Which lights reach a shape, and so the form it is drawn with, changes as the camera moves: every
// number of lights that can reach one shape of this world, with and without its shadow, with as many
// spots among them as it can give, is listed, so that the driver has finished each form before play
// starts. That is for the shapes with a normal a face; round ones share a form or two (see below).
void Renderer::ListFormsToPrepare(const RenderFrame& frame) {
    State& s = *state;
    int spots = 0, spotCasters = 0, sunCasters = 0;
    for (const RenderLight& l : frame.lights) {
        spots += l.type == LightType::Spot;
        spotCasters += l.castsShadows && l.type == LightType::Spot;
        sunCasters += l.castsShadows && l.type == LightType::Directional;
    }
    const int others = int(frame.lights.size()) - spots;
    const bool spotShadow = frame.shadows != ShadowQuality::Off && spotCasters > 0;
    const bool sunShadow = frame.shadows != ShadowQuality::Off && sunCasters > 0;
    // The one spot that casts the shadow (the player's torch) is never drawn without it.
    const int unshadowedSpots = spots - (spotShadow && spotCasters == 1 && !sunShadow);
    // The cone kinds of `n` lights taken from `spots` and `others`, after the shadow's light when it
    // leads them (a spot or not): the spots come next, so only how many there are matters.
    enum Lead { kNoLead, kSunLead, kSpotLead };
    auto kinds = [](Lead lead, int n, int spots, int others) {
        unsigned found = 0;
        for (int s = std::max(0, n - others); s <= std::min(n, spots); ++s)
            found |= 1u << ConeKindOf(s + (lead == kSpotLead), lead == kNoLead ? s > 0 : lead == kSpotLead);
        return found;
    };
    // The most lights that can reach one shape of those with a normal a face, or of the others.
    auto mostLights = [&](bool faceNormals) {
        s.shapeBoxes.clear();
        for (const MeshDraw* draw : s.stillDraws)
            if (HasFaceNormals(*draw) == faceNormals) s.shapeBoxes.push_back(s.BoundsOf(*draw));
        for (int index : s.movingDraws)
            if (HasFaceNormals(frame.meshes[index]) == faceNormals)
                s.shapeBoxes.push_back(s.BoundsOf(frame.meshes[index]));
        for (const StillPiece& piece : s.stillPieces)
            if (piece.faceNormals == faceNormals) s.shapeBoxes.push_back(piece.bounds);
        return s.shapeBoxes.empty() ? -1 : MostLightsOnOneDrawable(frame.lights, s.shapeBoxes);
    };
    auto needed = [&](bool shadowed, int n) {
        unsigned found = 0;
        if (!shadowed) found = kinds(kNoLead, n, unshadowedSpots, others);
        if (shadowed && spotShadow) found |= kinds(kSpotLead, n - 1, spots - 1, others);
        if (shadowed && sunShadow) found |= kinds(kSunLead, n - 1, spots, others - 1);
        return found;
    };
    const bool anyShadow = spotShadow || sunShadow;
    const int mostOnFaces = mostLights(true);
    for (bool shadowed : {false, true}) {
        if (shadowed && !anyShadow) break;
        unsigned kindsAt[kMaxLights + 1] = {};
        for (int n = shadowed ? 1 : 0; n <= mostOnFaces; ++n) kindsAt[FormLights(n)] |= needed(shadowed, n);
        for (int n = 0; n <= kMaxLights; ++n)
            for (int cones = 0; cones < kConeKinds; ++cones)
                if (kindsAt[n] & 1u << cones) s.formsToPrepare.push_back({shadowed, cones, n, true});
    }
    // Round shapes are few and small on the screen: lights that give nothing cost them little, and a
    // form for each count would cost the driver a second set. They are drawn with as many lights as
    // reach one of them, by the shadow's form where there is a map, in the cone kinds any fewer take
    // (see AsRoundShapeTakesThem).
    s.roundLights = std::max(mostLights(false), 0);
    if (s.shapeBoxes.empty()) return;
    const int count = std::max(s.roundLights, anyShadow ? 1 : 0);
    unsigned roundKinds = 0;
    for (int n = 0; n <= s.roundLights; ++n) {
        if (!anyShadow) {
            roundKinds |= needed(false, n);
            continue;
        }
        if (n > 0) roundKinds |= needed(true, n);
        roundKinds |= EachKind(needed(false, n), KindLedByNothing);  // the map's light not reaching
    }
    roundKinds = EachKind(roundKinds, [count](int kind) { return RoundKind(kind, count); });
    for (int cones = 0; cones < kConeKinds; ++cones)
        if (roundKinds & 1u << cones) s.formsToPrepare.push_back({anyShadow, cones, count, false});
}

// Each listed form from `first` to before `last` is built and drawn once, so that the driver has
// finished it for this target and the world's textures; with the automatic scale for the other
// target too.
void Renderer::PrepareForms(const RenderFrame& frame, glm::ivec2 scene, int first, int last) {
    State& s = *state;
    PrepareForms(frame, first, last);
    if (!frame.renderScaleVaries) return;
    // The driver finishes each form for a kind of target: the other one is made ready too (a small
    // scaled target, stretched once, stands for any), and the one in use bound again.
    if (scene != s.screen) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, s.screen.x, s.screen.y);
        PrepareForms(frame, first, last);
        s.sceneTarget.BeginDrawing(scene);
    } else {
        s.sceneTarget.BeginDrawing(glm::min(s.screen, glm::ivec2(64)));
        PrepareForms(frame, first, last);
        s.sceneTarget.Present(s.screen);
    }
}

void Renderer::PrepareForms(const RenderFrame& frame, int first, int last) {
    State& s = *state;
    // Plain and patterned surfaces share each form's variant (see the white texture): one serves.
    GLuint texture = s.white;
    for (const MeshDraw& draw : frame.meshes)
        if (draw.material.texture.kind > TextureKind::None) {
            texture = s.ProceduralTexture(draw.material.texture.kind, frame.textureDivisor);
            break;
        }
    UseOpaqueState(frame.camera.mirrored);
    const GpuMesh& mesh = *s.meshes[0];  // any shape will do: the clear that follows wipes it
    mesh.Bind();
    for (int i = first; i < last; ++i) {
        LitProgram& lit = s.Listed(frame, s.formsToPrepare[i]);
        if (!lit.program) continue;
        s.UseLit(frame, lit);
        glBindTexture(GL_TEXTURE_2D, texture);
        mesh.Draw();
        s.Drawn(lit);
    }
    s.flat->Use();
    mesh.Draw();
}

void Renderer::DrawShadowMap(const RenderFrame& frame) {
    State& s = *state;
    if (frame.shadows == ShadowQuality::Off) return;
    int slot = -1;
    for (int i = 0; i < int(s.chosenLights.size()) && slot < 0; ++i) {
        const RenderLight& light = frame.lights[s.chosenLights[i]];
        if (light.castsShadows && light.type != LightType::Point && glm::length(light.direction) > 0)
            slot = i;
    }
    if (slot < 0) return;
    const RenderLight& light = frame.lights[s.chosenLights[slot]];
    // A spot's cone spans about the screen's height, where a sun's map covers tens of metres: half the
    // texels across give the spot edges as fine as the screen shows, at a quarter of the drawing.
    const int size =
        (frame.shadows == ShadowQuality::High ? 2048 : 1024) / (light.type == LightType::Spot ? 2 : 1);
    const glm::vec3 direction = glm::normalize(light.direction);
    const glm::vec3 up = std::abs(direction.y) > 0.99f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    glm::mat4 lightViewProjection;
    if (light.type == LightType::Directional) {
        // A box around the stretch of world in front of the camera, moved in whole texels so that
        // shadow edges stay still while the camera moves.
        float radius = std::max(frame.shadowDistance, 1.0f) * 0.5f;
        float texel = 2 * radius / float(size);
        glm::vec3 centre = s.cameraPosition + CameraForward(frame.camera) * radius;
        glm::mat4 turn = glm::lookAt(glm::vec3(0), direction, up);
        glm::vec3 inLight = glm::vec3(turn * glm::vec4(centre, 1));
        inLight.x = std::floor(inLight.x / texel) * texel;
        inLight.y = std::floor(inLight.y / texel) * texel;
        centre = glm::vec3(glm::inverse(turn) * glm::vec4(inLight, 1));
        glm::mat4 view = glm::lookAt(centre - direction * radius * 4.0f, centre, up);
        lightViewProjection = glm::ortho(-radius, radius, -radius, radius, 0.0f, radius * 8) * view;
        s.shadowNormalOffset = texel * 1.5f;
    } else {
        float range = std::max(light.range, 0.1f);
        float angle = std::clamp(light.spotAngle + 5, 2.0f, 170.0f);
        glm::mat4 view = glm::lookAt(light.position, light.position + direction, up);
        lightViewProjection =
            glm::perspective(glm::radians(angle), 1.0f, std::max(0.05f, range * 0.005f), range) * view;
        s.shadowNormalOffset = range * std::tan(glm::radians(angle) * 0.5f) / float(size) * 1.5f;
    }

    const glm::mat4 toTexture =
        glm::translate(glm::mat4(1), glm::vec3(0.5f)) * glm::scale(glm::mat4(1), glm::vec3(0.5f));
    s.shadowMatrix = toTexture * lightViewProjection;
    s.shadowSlot = slot;
    s.shadowSpread = frame.shadows == ShadowQuality::High ? glm::vec2(1.0f / float(size)) : glm::vec2(0);

    // The map is drawn again only when its light, its size or a caster has changed.
    Hash signature;
    signature.Add(lightViewProjection);
    signature.Add(std::size_t(size));
    signature.Add(s.stillSignature);
    for (int index : s.movingDraws)
        if (frame.meshes[index].castsShadows) signature.Add(frame.meshes[index]);
    if (signature.value == s.shadowSignature && s.shadowMap.Size() == size) return;
    s.shadowSignature = signature.value;

    s.shadowMap.BeginDrawing(size);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    s.depth->Use();
    const Frustum seen(lightViewProjection);
    // The light sees the front of a closed shape first: its back faces need not be drawn.
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    auto cullBackFaces = [](bool closed) { closed ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE); };
    if (s.stillMesh) {
        s.stillMesh->Bind();
        glUniformMatrix4fv(s.depthTransform, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
        for (const StillPiece& piece : s.stillPieces) {
            if (!piece.castsShadows || !seen.MayContain(piece.bounds)) continue;
            cullBackFaces(piece.closed);
            s.stillMesh->DrawRange(piece.first, piece.count);
        }
    }
    for (int index : s.movingDraws) {
        const MeshDraw& draw = frame.meshes[index];
        if (!draw.castsShadows || !seen.MayContain(s.BoundsOf(draw))) continue;
        cullBackFaces(IsClosed(draw));
        const GpuMesh* mesh = s.MeshOf(draw);
        mesh->Bind();
        glm::mat4 lightModel = lightViewProjection * draw.model;
        glUniformMatrix4fv(s.depthTransform, 1, GL_FALSE, glm::value_ptr(lightModel));
        mesh->Draw();
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_CULL_FACE);
}

void Renderer::GatherShapes(const RenderFrame& frame) {
    State& s = *state;
    s.stillDraws.clear();
    s.movingDraws.clear();
    for (int i = 0; i < int(frame.meshes.size()); ++i) {
        const MeshDraw& draw = frame.meshes[i];
        if (!draw.enabled || !s.MeshOf(draw)) continue;
        if (draw.still)
            s.stillDraws.push_back(&draw);
        else
            s.movingDraws.push_back(i);
    }
    Hash signature;
    for (const MeshDraw* draw : s.stillDraws) signature.Add(*draw);
    if (signature.value == s.stillSignature && (s.stillMesh || s.stillDraws.empty())) return;
    s.stillSignature = signature.value;
    s.stillMesh.reset();  // of no more use: not held beside the new one while that is built
    StillGeometry still = BuildStillGeometry(s.stillDraws);
    s.stillMesh = still.triangles.empty() ? nullptr : std::make_unique<GpuMesh>(still.triangles);
    s.stillPieces = std::move(still.pieces);
    s.stillParts = std::move(still.parts);
}

void Renderer::DrawMeshes(const RenderFrame& frame) {
    State& s = *state;
    // What the camera can see, nearest first, so that hidden surfaces are rejected before they are
    // shaded; what lies wholly in the fog is drawn last in the fog's colour, with no lighting.
    const Frustum seen(s.viewProjection);
    const float fogEnd = FogEnd(frame.fog);
    const float hidden = fogEnd * fogEnd;  // infinite with no fog
    s.drawables.clear();
    for (int i = 0; i < int(s.stillPieces.size()); ++i) s.ConsiderPiece(frame, i, seen, hidden);
    for (int index : s.movingDraws) {
        const Bounds bounds = s.BoundsOf(frame.meshes[index]);
        if (seen.MayContain(bounds))
            s.AddDrawable(-1, index, 0, 0, bounds, s.LightsReaching(frame, bounds, ~0u),
                          HasFaceNormals(frame.meshes[index]), hidden);
    }
    std::sort(s.drawables.begin(), s.drawables.end());
    auto firstFogged =
        std::find_if(s.drawables.begin(), s.drawables.end(), [](const Drawable& d) { return d.fogged; });

    s.PackLights(frame);
    ++s.cameraPass;
    const FogMode fogMode = DrawnFogMode(frame.fog);
    UseOpaqueState(frame.camera.mirrored);
    s.boundMesh = nullptr, s.usedLit = nullptr, s.boundTexture = ~0u;
    // The player's torch (the spot with the shadow map, or with none the spot that would cast it) lights
    // only the part of the picture its cone reaches, and costs most of what a pixel pays: a surface is
    // drawn with it there, and without it nor its shadow over the rest of its own pixels. A round shape,
    // a small thing, is drawn once.
    const RenderLight* spot = s.splitSlot >= 0 ? &frame.lights[s.chosenLights[s.splitSlot]] : nullptr;
    const ConeScreenRect cone(spot ? *spot : RenderLight{}, s.viewProjection, frame.camera.nearPlane,
                              s.scene);
    SurfaceLights lights, rest;
    for (auto it = s.drawables.begin(); it != firstFogged; ++it) {
        s.GatherLights(*it, true, lights);
        if (!lights.split || !it->faceNormals) {
            s.DrawLit(frame, *it, lights, fogMode);
            continue;
        }
        const PixelBox covered = cone.Covered(it->bounds);
        const PixelBox lit = WholeBlocks(cone.Lit(it->bounds)).Intersection(covered);
        // Each further draw holds the rasteriser's memory for the triangles it sets up again: a surface
        // whose rectangle leaves little of it unlit is drawn once.
        if (lit.Contains(covered) || (!lit.Empty() && (covered.Area() - lit.Area()) * 4 < covered.Area())) {
            s.DrawLit(frame, *it, lights, fogMode);
            continue;
        }
        s.GatherLights(*it, false, rest);
        if (lit.Empty()) {
            s.DrawLit(frame, *it, rest, fogMode);
            continue;
        }
        const PixelBox outside[4] = {{covered.x0, covered.y0, covered.x1, lit.y0},
                                     {covered.x0, lit.y1, covered.x1, covered.y1},
                                     {covered.x0, lit.y0, lit.x0, lit.y1},
                                     {lit.x1, lit.y0, covered.x1, lit.y1}};
        auto scissor = [](const PixelBox& b) { glScissor(b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0); };
        glEnable(GL_SCISSOR_TEST);
        scissor(lit);
        s.DrawLit(frame, *it, lights, fogMode);
        for (const PixelBox& part : outside)
            if (!part.Empty()) scissor(part), s.DrawLit(frame, *it, rest, fogMode);
        glDisable(GL_SCISSOR_TEST);
    }
    if (firstFogged == s.drawables.end()) return;
    s.flat->Use();
    glm::vec4 fog(glm::clamp(frame.fog.colour, glm::vec3(0), glm::vec3(1)), 1);
    glUniform4fv(s.flatColour, 1, glm::value_ptr(fog));
    for (auto it = firstFogged; it != s.drawables.end(); ++it) {
        const StillPiece* piece = it->piece >= 0 ? &s.stillPieces[it->piece] : nullptr;
        const GpuMesh* mesh = piece ? s.stillMesh.get() : s.MeshOf(frame.meshes[it->mesh]);
        if (mesh != s.boundMesh) mesh->Bind(), s.boundMesh = mesh;
        glm::mat4 transform = piece ? s.viewProjection : s.viewProjection * frame.meshes[it->mesh].model;
        glUniformMatrix4fv(s.flatTransform, 1, GL_FALSE, glm::value_ptr(transform));
        if (piece)
            mesh->DrawRange(it->first, it->count);
        else
            mesh->Draw();
    }
}

void Renderer::State::ConsiderPiece(const RenderFrame& frame, int index, const Frustum& seen, float hidden) {
    State& s = *this;
    const StillPiece& piece = s.stillPieces[index];
    if (!seen.MayContain(piece.bounds)) return;
    const unsigned pieceLights = LightsReaching(frame, piece.bounds, ~0u);
    int start = -1, end = -1;
    unsigned runLights = 0;
    Bounds run;
    auto finish = [&] {
        const StillPart &first = s.stillParts[start], &last = s.stillParts[end];
        s.AddDrawable(index, -1, first.first, last.first + last.count - first.first, run, runLights,
                      piece.faceNormals, hidden);
    };
    for (int p = piece.firstPart; p < piece.firstPart + piece.partCount; ++p) {
        const StillPart& part = s.stillParts[p];
        // A part out of sight shows no pixel: it goes with the run around it, or with none.
        if (!seen.MayContain(part.bounds)) continue;
        const unsigned lights = LightsReaching(frame, part.bounds, pieceLights);
        if (start >= 0 && lights != runLights) finish(), start = -1;
        if (start < 0) start = p, runLights = lights, run = {};
        end = p;
        run.Add(part.bounds.min), run.Add(part.bounds.max);
    }
    if (start >= 0) finish();
}

void Renderer::State::AddDrawable(int piece, int mesh, int first, int count, const Bounds& bounds,
                                  unsigned lights, bool faceNormals, float hidden) {
    // The centre of a box stands nearer to where its pixels lie than its nearest point (a wall's comes
    // as near as its end), so that fewer hidden pixels are shaded before what covers them is drawn.
    const glm::vec3 toCentre = 0.5f * (bounds.min + bounds.max) - cameraPosition;
    drawables.push_back({glm::dot(toCentre, toCentre), piece, mesh, first, count, bounds, lights, faceNormals,
                         bounds.SquaredDistanceTo(cameraPosition) >= hidden});
}

unsigned Renderer::State::LightsReaching(const RenderFrame& frame, const Bounds& box, unsigned among) const {
    unsigned reaching = 0;
    for (int i = 0; i < int(chosenLights.size()); ++i)
        if ((among >> i & 1u) && LightReaches(frame.lights[chosenLights[i]], box)) reaching |= 1u << i;
    return reaching;
}

void Renderer::State::GatherLights(const Drawable& d, bool withSplitLight, SurfaceLights& out) const {
    const unsigned reaching = d.lights;
    const State& s = *this;
    const int leftOut = withSplitLight ? -1 : s.splitSlot;
    out.count = 0, out.shadowed = false;
    out.split = s.splitSlot >= 0 && s.splitSlot != leftOut && (reaching >> s.splitSlot & 1u);
    int spots = 0;
    bool spotFirst = false;
    auto take = [&](int i) {
        if (out.count == 0) spotFirst = s.packed.spot[i];
        out.positions[out.count] = s.packed.positions[i], out.colours[out.count] = s.packed.colours[i];
        out.cones[out.count] = s.packed.cones[i], out.edges[out.count] = s.packed.edges[i];
        spots += s.packed.spot[i];
        ++out.count;
    };
    if (s.shadowSlot >= 0 && s.shadowSlot != leftOut && (reaching >> s.shadowSlot & 1u))
        take(s.shadowSlot), out.shadowed = true;
    // The other spots next and the lights without a cone last, which the program spares the cone.
    int rest[kMaxLights], restCount = 0;
    for (int i = 0; i < int(s.chosenLights.size()); ++i) {
        if (i == s.shadowSlot || i == leftOut || !(reaching >> i & 1u)) continue;
        if (s.packed.spot[i])
            take(i);
        else
            rest[restCount++] = i;
    }
    for (int r = 0; r < restCount; ++r) take(rest[r]);
    out.coneKind = ConeKindOf(spots, spotFirst);
    if (d.faceNormals)
        out.PadTo(FormLights(out.count));
    else
        AsRoundShapeTakesThem(out);
}

void Renderer::State::AsRoundShapeTakesThem(SurfaceLights& lights) const {
    // Where the map's light does not reach, one that gives nothing leads in its place (its shadow looked
    // up for nothing): a round shape is drawn by the shadow's form whenever there is a map.
    if (shadowSlot >= 0 && !lights.shadowed && lights.count < kMaxLights) lights.LeadWithNothing();
    lights.PadTo(std::max(lights.count, roundLights));
    lights.coneKind = RoundKind(lights.coneKind, lights.count);
}

void Renderer::State::DrawLit(const RenderFrame& frame, const Drawable& d, const SurfaceLights& lights,
                              FogMode fogMode) {
    State& s = *this;
    const StillPiece* piece = d.piece >= 0 ? &s.stillPieces[d.piece] : nullptr;
    const MeshDraw* draw = piece ? nullptr : &frame.meshes[d.mesh];
    const Material& material = piece ? piece->material : draw->material;
    int form = !lights.shadowed ? kUnshadowed : s.shadowSpread.x > 0 ? kFourTaps : kOneTap;
    LitProgram& lit = s.Lit(fogMode, d.faceNormals, form, lights.coneKind, lights.count);
    if (!lit.program) return;
    if (&lit != s.usedLit) {
        s.UseLit(frame, lit);
        s.usedLit = &lit;
    }
    const GpuMesh* mesh = piece ? s.stillMesh.get() : s.MeshOf(*draw);
    if (mesh != s.boundMesh) mesh->Bind(), s.boundMesh = mesh;
    GLuint texture = s.ProceduralTexture(material.texture.kind, frame.textureDivisor);
    if (texture != s.boundTexture) glBindTexture(GL_TEXTURE_2D, texture), s.boundTexture = texture;
    glm::mat3 normalMatrix = piece ? glm::mat3(1) : glm::transpose(glm::inverse(glm::mat3(draw->model)));
    glm::vec3 base = ToLinear(glm::vec3(material.baseColour));
    glm::vec3 emission = material.emission ? ToLinear(material.emissionColour) : glm::vec3(0);
    lit.ToVertexUniforms();
    glUniformMatrix4fv(lit.model, 1, GL_FALSE, glm::value_ptr(piece ? glm::mat4(1) : draw->model));
    glUniformMatrix3fv(lit.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform2fv(lit.tiling, 1, glm::value_ptr(material.texture.tiling));
    lit.ToFragmentUniforms();
    glUniform3fv(lit.baseColour, 1, glm::value_ptr(base));
    glUniform3fv(lit.emission, 1, glm::value_ptr(emission));
    glUniform1f(lit.specular, std::max(0.0f, material.specular));
    if (lights.count > 0) {
        glUniform4fv(lit.lightPosition, lights.count, glm::value_ptr(lights.positions[0]));
        glUniform4fv(lit.lightColour, lights.count, glm::value_ptr(lights.colours[0]));
        glUniform4fv(lit.lightCone, lights.count, glm::value_ptr(lights.cones[0]));
        glUniform1fv(lit.lightConeEdge, lights.count, lights.edges);
    }
    if (piece)
        mesh->DrawRange(d.first, d.count);
    else
        mesh->Draw();
    s.Drawn(lit);
}

void Renderer::State::PackLights(const RenderFrame& frame) {
    State& s = *this;
    for (int i = 0; i < int(s.chosenLights.size()); ++i) {
        const RenderLight& light = frame.lights[s.chosenLights[i]];
        glm::vec3 direction =
            glm::length(light.direction) > 0 ? glm::normalize(light.direction) : glm::vec3(0, 0, -1);
        glm::vec3 colour = ToLinear(light.colour) * std::max(0.0f, light.intensity) * frame.brightness;
        float range = std::max(light.range, 1e-3f);
        if (light.type == LightType::Directional) {
            s.packed.positions[i] = glm::vec4(-direction, 0);
            s.packed.colours[i] = glm::vec4(colour, 0);
        } else {
            s.packed.positions[i] = glm::vec4(light.position, 1);
            s.packed.colours[i] = glm::vec4(colour, 1 / (range * range));
        }
        s.packed.spot[i] = light.type == LightType::Spot;
        if (light.type == LightType::Spot) {
            // The cone's light softens over its outer quarter: from the cosine at its edge to the
            // cosine a quarter of the way in, as a scale and an offset of the cosine.
            float halfAngle = glm::radians(std::clamp(light.spotAngle, 1.0f, 179.0f) * 0.5f);
            float edge = std::cos(halfAngle), rim = std::cos(halfAngle * 0.75f);
            float scale = 1 / (rim - edge);
            s.packed.cones[i] = glm::vec4(direction, scale);
            s.packed.edges[i] = -edge * scale;
        } else {
            // Wide open: a sun whose map makes it the first light is given a cone letting all through.
            s.packed.cones[i] = glm::vec4(0);
            s.packed.edges[i] = 1;
        }
    }
}

// The lit program in the given form, with this frame's camera, light, shadow and fog the first time.
void Renderer::State::UseLit(const RenderFrame& frame, LitProgram& lit) {
    State& s = *this;
    lit.Use();
    if (lit.givenFrame == s.cameraPass) return;
    lit.givenFrame = s.cameraPass;
    lit.ToVertexUniforms();
    glUniformMatrix4fv(lit.viewProjection, 1, GL_FALSE, glm::value_ptr(s.viewProjection));
    glUniformMatrix4fv(lit.shadowMatrix, 1, GL_FALSE, glm::value_ptr(s.shadowMatrix));
    glUniform1f(lit.shadowNormalOffset, s.shadowSlot >= 0 ? s.shadowNormalOffset : 0);
    lit.ToFragmentUniforms();
    glUniform3fv(lit.cameraPosition, 1, glm::value_ptr(s.cameraPosition));
    glm::vec3 ambient = ToLinear(frame.ambientColour) * frame.brightness;
    glUniform3fv(lit.ambient, 1, glm::value_ptr(ambient));
    lit.fog.Set(frame.fog);
    glUniform2fv(lit.shadowSpread, 1, glm::value_ptr(s.shadowSpread));
    s.shadowMap.BindTexture(kShadowUnit);
    glActiveTexture(GL_TEXTURE0 + kAlbedoUnit);
}

void Renderer::DrawParticles(const RenderFrame& frame) {
    State& s = *state;
    bool any = std::any_of(frame.particles.begin(), frame.particles.end(),
                           [](const ParticleBatch& b) { return !b.particles.empty(); });
    if (!any) return;
    s.particle->Use();
    glUniformMatrix4fv(s.particleAt.view, 1, GL_FALSE, glm::value_ptr(frame.camera.view));
    glUniformMatrix4fv(s.particleAt.projection, 1, GL_FALSE, glm::value_ptr(s.projection));
    s.particleAt.fog.Set(frame.fog);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBindVertexArray(s.particleArray);
    glBindBuffer(GL_ARRAY_BUFFER, s.instanceBuffer);
    for (const ParticleBatch& batch : frame.particles) {
        if (batch.particles.empty()) continue;
        const Particle* data = batch.particles.data();
        if (batch.blend == ParticleBlend::Alpha) {
            // Far to near, so that nearer smoke covers further smoke.
            s.order.clear();
            for (int i = 0; i < int(batch.particles.size()); ++i) {
                glm::vec3 offset = batch.particles[i].position - s.cameraPosition;
                s.order.push_back({-glm::dot(offset, offset), i});
            }
            std::sort(s.order.begin(), s.order.end());
            s.sortedParticles.clear();
            for (const auto& [distance, index] : s.order) s.sortedParticles.push_back(batch.particles[index]);
            data = s.sortedParticles.data();
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        } else {
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        }
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(batch.particles.size() * sizeof(Particle)), data,
                     GL_STREAM_DRAW);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(batch.particles.size()));
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void Renderer::DrawInterface(const RenderFrame& frame) {
    State& s = *state;
    if (frame.ui.empty()) return;
    s.layerOrder.clear();
    for (int i = 0; i < int(frame.ui.size()); ++i) s.layerOrder.push_back(i);
    std::stable_sort(s.layerOrder.begin(), s.layerOrder.end(),
                     [&](int a, int b) { return frame.ui[a].sortingOrder < frame.ui[b].sortingOrder; });

    s.uiVertices.clear();
    s.uiBatches.clear();
    auto addQuad = [&s](glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
                        const glm::vec4& colour, GLuint texture) {
        if (s.uiBatches.empty() || s.uiBatches.back().texture != texture)
            s.uiBatches.push_back({texture, int(s.uiVertices.size()), 0});
        UiVertex a{min, uvMin, colour}, b{{max.x, min.y}, {uvMax.x, uvMin.y}, colour}, c{max, uvMax, colour},
            d{{min.x, max.y}, {uvMin.x, uvMax.y}, colour};
        s.uiVertices.insert(s.uiVertices.end(), {a, b, c, a, c, d});
        s.uiBatches.back().count += 6;
    };
    for (int layerIndex : s.layerOrder) {
        for (const UIElement& element : frame.ui[layerIndex].elements) {
            glm::vec4 colour = element.colour;
            colour.a *= std::clamp(element.alpha, 0.0f, 1.0f);
            if (colour.a <= 0) continue;
            const PixelRect& r = element.rect;
            if (element.kind == UIElementKind::Rectangle) {
                if (r.width <= 0 || r.height <= 0) continue;
                addQuad({r.x, r.y}, {r.x + r.width, r.y + r.height}, {0, 0}, element.texture.tiling, colour,
                        s.ProceduralTexture(element.texture.kind, frame.textureDivisor));
            } else if (s.font && !element.text.empty()) {
                const GlyphAtlas& atlas =
                    s.font->Layout(element.text, element.fontSize, r, element.horizontal, element.vertical,
                                   element.wrap, s.glyphQuads);
                GLuint texture = s.AtlasTexture(atlas);
                for (const GlyphQuad& q : s.glyphQuads)
                    addQuad(q.min, q.max, q.uvMin, q.uvMax, colour, texture);
            }
        }
    }
    if (s.uiVertices.empty()) return;

    s.uiPlain->Use();
    glUniform2f(s.uiPlainScreen, float(s.screen.x), float(s.screen.y));
    s.ui->Use();
    glUniform2f(s.uiScreen, float(s.screen.x), float(s.screen.y));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glBindVertexArray(s.uiArray);
    glBindBuffer(GL_ARRAY_BUFFER, s.uiBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(s.uiVertices.size() * sizeof(UiVertex)), s.uiVertices.data(),
                 GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0 + kAlbedoUnit);
    // What shows white needs no lookup: the plain program draws it.
    const ShaderProgram* used = s.ui.get();
    for (const UiBatch& batch : s.uiBatches) {
        const ShaderProgram* program = batch.texture == s.white ? s.uiPlain.get() : s.ui.get();
        if (program != used) program->Use(), used = program;
        glBindTexture(GL_TEXTURE_2D, batch.texture);
        glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
    }
    glDisable(GL_BLEND);
}

bool Renderer::CaptureFrame(Image& image) const {
    const State& s = *state;
    if (!s.drawn) {
        Log::Error("Renderer: no frame has been drawn to capture.");
        return false;
    }
    image.width = s.screen.x;
    image.height = s.screen.y;
    image.pixels.resize(std::size_t(image.width) * image.height * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    // The GL hands rows from the bottom; pictures keep them from the top.
    const std::size_t row = std::size_t(image.width) * 4;
    std::vector<std::uint8_t> swap(row);
    for (int y = 0; y < image.height / 2; ++y) {
        std::uint8_t* top = &image.pixels[y * row];
        std::uint8_t* bottom = &image.pixels[(image.height - 1 - y) * row];
        std::memcpy(swap.data(), top, row);
        std::memcpy(top, bottom, row);
        std::memcpy(bottom, swap.data(), row);
    }
    // What is on screen is opaque, whatever the surface kept in its alpha.
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
    return true;
}

void Renderer::SetPreparationBudget(std::chrono::steady_clock::duration budget) {
    state->preparationBudget = budget;
}

bool Renderer::SharesLitVertexStage() const {
    return state->litVertices[false] != nullptr;
}

int Renderer::LitFormsBuilt() const {
    int built = 0;
    state->ForEachLit([&](const LitProgram& lit) { built += lit.drawn; });
    return built;
}

bool Renderer::Screenshot(const std::string& path) const {
    Image image;
    return CaptureFrame(image) && WritePng(image, path);
}

}  // namespace engine
