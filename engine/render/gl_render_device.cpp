/*
 * Draws a frame with OpenGL: the scene's batches, optional glow and vignette, then the 2-D canvas.
 * Create builds the programs and shared buffers, after which meshes and textures are uploaded and
 * named by 1-based handles into State's vectors. Draw renders to the window, choosing for each run
 * of instances a cheap sun-lit program, the full one with its point lights, or both, and hands
 * over to PostProcess; DrawCanvas then draws on top. Pass timing runs through both, with MarkPass
 * closing each stretch. A current GL context is needed throughout, the destructor included.
 */
#include "engine/render/gl_render_device.h"

#include "engine/render/gl_api.h"
#include "engine/render/light_reach.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>

namespace engine {
namespace {

// Has to match the size of the uPoint arrays in kFragmentShader, since useLights uploads up to
// this many entries.
constexpr int kMaxPointLights = 8;

// What every scene program reads of a vertex and of its instance.
constexpr const char* kSceneInputs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 iModel;   // 4 to 7
layout(location = 8) in vec4 iTint;
uniform mat4 uViewProjection;
invariant gl_Position;  // two programs drawing one face must land on the same depths
)";

// Normals go through the inverse transpose so that they stay perpendicular to the surface when an
// instance is scaled unevenly: on a 45 degree slope stretched by 2 along x, the plain matrix would
// tilt them the wrong way. Their length can change on the way, so the fragment shader normalizes
// them again.
constexpr const char* kVertexShader = R"(
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vTint;
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = transpose(inverse(mat3(iModel))) * aNormal;
    vUv = aUv;
    vTint = iTint * aColor;
    gl_Position = uViewProjection * world;
}
)";

// Dissolving works on cells a quarter of a unit wide: each hashes to a fixed number in [0, 1), and
// with uDissolve at 0.3 the cells below 0.3 vanish while those up to 0.38 glow. The sky leaves
// early with its own colour. A point light fades with the square of the remaining range, so at
// half its range it gives a quarter of its strength, and nothing at the range or beyond.
constexpr const char* kFragmentShader = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vTint;
uniform int uShader;  // 0 lit, 1 unlit, 2 sky
uniform vec3 uEye;
uniform vec4 uSky[4];  // top, horizon, then the second sky's
uniform float uBlend;
uniform vec4 uColor;
uniform vec4 uTintColor;
uniform vec4 uEmission;
uniform float uDissolve;
uniform vec3 uAmbient;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform int uPointCount;
uniform vec3 uPointPosition[8];
uniform vec3 uPointColor[8];
uniform float uPointRange[8];
out vec4 fragColor;
float Hash(vec2 p) { return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453); }
void main() {
    vec4 base = uColor * uTintColor * vTint;
    if (uDissolve > 0.0) {
        float n = Hash(floor(vWorld.xz * 4.0) + floor(vWorld.y * 4.0));
        if (n < uDissolve) discard;
        if (n < uDissolve + 0.08) base.rgb += vec3(1.0, 0.6, 0.2);  // the burning edge
    }
    vec3 rgb = base.rgb;
    if (uShader == 2) {
        // Straight up is the top colour, the horizon and below the horizon colour; a few stars
        // come out near the top.
        vec3 d = normalize(vWorld - uEye);
        float up = clamp(d.y, 0.0, 1.0);
        vec3 a = mix(uSky[1].rgb, uSky[0].rgb, sqrt(up));
        vec3 b = mix(uSky[3].rgb, uSky[2].rgb, sqrt(up));
        vec3 sky = mix(a, b, uBlend);
        float star = step(0.998, Hash(floor(d.xz / max(d.y, 0.05) * 60.0))) * up;
        fragColor = vec4(sky + vec3(star * 0.8), 1.0);
        return;
    }
    if (uShader == 0) {
        vec3 n = normalize(vNormal);
        vec3 light = uAmbient + uSunColor * max(dot(n, -uSunDirection), 0.0);
        for (int i = 0; i < uPointCount; ++i) {
            vec3 d = uPointPosition[i] - vWorld;
            float fall = clamp(1.0 - length(d) / uPointRange[i], 0.0, 1.0);
            light += uPointColor[i] * fall * fall * max(dot(n, normalize(d)), 0.0);
        }
        rgb = base.rgb * light;
    }
    fragColor = vec4(rgb + uEmission.rgb * uEmission.a, base.a);
}
)";

// Flat faces under the sun alone: their light is the same at every point of a face, so their
// whole colour is worked out at the corners and the fragments only pass it on. Unlit draws take
// it too, their light one everywhere.
constexpr const char* kSunLitVertexShader = R"(
uniform bool uUnlit;
uniform vec3 uAmbient;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec4 uColor;
uniform vec4 uTintColor;
uniform vec4 uEmission;
out vec4 vColor;
void main() {
    vec3 n = normalize(transpose(inverse(mat3(iModel))) * aNormal);
    vec3 light = uUnlit ? vec3(1.0) : uAmbient + uSunColor * max(dot(n, -uSunDirection), 0.0);
    vec4 base = uColor * uTintColor * iTint * aColor;
    vColor = vec4(base.rgb * light + uEmission.rgb * uEmission.a, base.a);
    gl_Position = uViewProjection * (iModel * vec4(aPosition, 1.0));
}
)";

constexpr const char* kSunLitFragmentShader = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Pixels count down from the top and clip space counts up from the bottom, so y is flipped: on an
// 800 by 600 target, (0, 0) lands at (-1, 1) and (800, 600) at (1, -1). The clip rectangle is flat
// because the vertices of a quad carry the same one and it must arrive without interpolation.
constexpr const char* kCanvasVertexShader = R"(
layout(location = 0) in vec2 aPosition;  // pixels from the top-left
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aClip;
uniform vec2 uTarget;
out vec2 vUv;
out vec4 vColor;
out vec2 vPixel;
flat out vec4 vClip;
void main() {
    vUv = aUv;
    vColor = aColor;
    vPixel = aPosition;
    vClip = aClip;
    gl_Position = vec4(aPosition.x / uTarget.x * 2.0 - 1.0, 1.0 - aPosition.y / uTarget.y * 2.0, 0.0, 1.0);
}
)";

// The clip test runs per fragment on the interpolated pixel position, which is why quads with
// different clips can share a draw call. The rectangle includes its left and top edges and leaves
// out the right and bottom ones, so two rectangles side by side do not both claim a pixel on the
// shared edge.
constexpr const char* kCanvasFragmentShader = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vPixel;
flat in vec4 vClip;
uniform sampler2D uTexture;
uniform bool uCoverage;  // a one-channel texture: white, with its channel as the alpha
out vec4 fragColor;
void main() {
    if (vPixel.x < vClip.x || vPixel.y < vClip.y || vPixel.x >= vClip.z || vPixel.y >= vClip.w) discard;
    vec4 texel = texture(uTexture, vUv);
    if (uCoverage) texel = vec4(1.0, 1.0, 1.0, texel.r);
    fragColor = texel * vColor;
}
)";

// Vertex ids 0, 1 and 2 give p of (0, 0), (2, 0) and (0, 2), which become the clip corners (-1,
// -1), (3, -1) and (-1, 3). The part of that triangle on screen has vUv running from 0 to 1.
constexpr const char* kFullScreenVertexShader = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);  // one triangle over the whole target
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The bright pass and the first, horizontal blur in one: each of the five quarter-size texels the
// blur weighs is one linear tap of the half-size scene (its 4x4 block's average), kept where it is
// bright. Every pass the glow saves is a change of target the driver has to finish first.
constexpr const char* kBrightBlurShader = R"(
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uStep;  // one quarter-size texel along x
out vec4 fragColor;
vec3 Bright(vec2 uv) {
    vec3 c = texture(uSource, uv).rgb;
    return c * smoothstep(0.7, 0.95, max(c.r, max(c.g, c.b)));
}
void main() {
    vec3 c = Bright(vUv) * 0.422;
    c += (Bright(vUv + uStep) + Bright(vUv - uStep)) * 0.2465;
    c += (Bright(vUv + 2.0 * uStep) + Bright(vUv - 2.0 * uStep)) * 0.043;
    fragColor = vec4(c, 1.0);
}
)";

// Nine taps of weights 0.227, 0.195, 0.122, 0.054, 0.016 half a texel apart (the glow as wide as
// it was at half size) add up to five texels weighted 0.043, 0.2465, 0.422, 0.2465, 0.043; the
// linear filter reads each outer pair in one tap, between them. Three taps a pixel, not nine.
constexpr const char* kBlurShader = R"(
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uStep;  // one texel along the blur's direction
out vec4 fragColor;
void main() {
    const float side = 0.2895, reach = 1.0 + 0.043 / 0.2895;
    vec3 c = texture(uSource, vUv).rgb * 0.422;
    c += (texture(uSource, vUv + uStep * reach).rgb + texture(uSource, vUv - uStep * reach).rgb) * side;
    fragColor = vec4(c, 1.0);
}
)";

// The vignette's darkening is smooth, so a coarse grid carries it in its corners and the fragments
// only interpolate it (less than a step of 8-bit colour from working it out per pixel).
constexpr const char* kVignetteVertexShader = R"(
layout(location = 0) in vec2 aUv;
layout(location = 1) in float aKeep;
out float vKeep;
void main() {
    vKeep = aKeep;
    gl_Position = vec4(aUv * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Drawn blended over the finished scene (source one, destination by this alpha): the scene comes out
// as (scene + glow * strength) * vignette without a full-size copy of it. One triangle over the
// whole target: the driver shades whole tiles of it fastest.
constexpr const char* kCompositeShader = R"(
in vec2 vUv;
uniform sampler2D uBloom;
uniform float uBloomStrength;
uniform float uVignette;
out vec4 fragColor;
void main() {
    float d = distance(vUv, vec2(0.5));
    float keep = 1.0 - uVignette * smoothstep(0.35, 0.8, d);
    fragColor = vec4(texture(uBloom, vUv).rgb * uBloomStrength * keep, keep);
}
)";

// Without the glow, only the edges change: the vignette alone is drawn on the cells of a grid that
// darken, and the middle of the picture, where nothing does, is left out.
constexpr const char* kVignetteShader = R"(
in float vKeep;
out vec4 fragColor;
void main() {
    fragColor = vec4(0.0, 0.0, 0.0, vKeep);
}
)";

constexpr float kVignette = 0.35f;
constexpr int kVignetteColumns = 32, kVignetteRows = 18;

// The same curve as in kCompositeShader, so the vignette looks alike with and without the glow;
// change the two together. The centre of the picture keeps 1. A corner lies 0.707 from it, which
// gives a t of about 0.79 and a keep of about 0.69.
float VignetteKeep(glm::vec2 uv) {
    const float d = glm::distance(uv, glm::vec2(0.5f));
    const float t = std::clamp((d - 0.35f) / (0.8f - 0.35f), 0.0f, 1.0f);
    return 1.0f - kVignette * t * t * (3.0f - 2.0f * t);
}

struct CanvasVertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 color;
    glm::vec4 clip;
};

// `prelude` goes between the version header and the source: declarations programs share.
GLuint Compile(GLenum kind, const char* source, std::string& error, const char* prelude = "") {
    GLuint shader = glCreateShader(kind);
    // The header comes first because GLSL wants #version ahead of other code.
    const char* parts[] = {kShaderHeader, prelude, source};
    glShaderSource(shader, 3, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("shader did not compile: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint Link(const char* vertex, const char* fragment, std::string& error, const char* vertexPrelude = "") {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error, vertexPrelude);
    // The fragment shader is tried only after the vertex shader compiled, so error holds the first
    // failure.
    const GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragment, error) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // GL keeps an attached shader until its program is deleted, so the names can be given up now
    // whether or not the link succeeded.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        error = "shader program did not link";
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// One float vertex attribute from the bound array buffer; a divisor of 1 makes it per instance.
void FloatAttribute(GLuint index, GLint count, std::size_t stride, std::size_t offset, GLuint divisor = 0) {
    glEnableVertexAttribArray(index);
    // The vertex array records the buffer bound at this moment along with the layout, so both the
    // vertex array and the right GL_ARRAY_BUFFER have to be bound before the call.
    glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride), reinterpret_cast<void*>(offset));
    if (divisor) glVertexAttribDivisor(index, divisor);
}

// A vao of 0 marks a slot whose mesh was destroyed; Draw and UpdateMesh pass over it.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    std::size_t triangles = 0;
    Box3 bounds;        // in the mesh's own space
    bool flat = false;  // every triangle's corners share one normal
};

// Compares normals exactly, so corners must carry the very same value to count as one face. An
// empty mesh counts as flat, and indices left over after the last full triangle are ignored. The
// result decides whether Draw may light the mesh at its corners.
bool FlatShaded(const MeshData& mesh) {
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const glm::vec3 n = mesh.vertices[mesh.indices[t]].normal;
        if (mesh.vertices[mesh.indices[t + 1]].normal != n || mesh.vertices[mesh.indices[t + 2]].normal != n) return false;
    }
    return true;
}

// Which of the frame's first 32 point lights reach one instance.
using LightMask = std::uint32_t;
// One bit of LightMask per light, so this cannot grow without a wider mask type.
constexpr std::size_t kMaskedLights = 32;

// Copied as it stands into the instance buffer: CreateMesh reads the matrix columns at offsets 0,
// 16, 32 and 48 and the tint at 64.
struct Instance {
    glm::mat4 model;
    glm::vec4 tint;
};

}  // namespace

bool GlVersionIsEnough(std::string& offered) {
#ifdef __EMSCRIPTEN__
    GLint major = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    offered = "OpenGL ES " + std::to_string(major);
    return major >= 3;
#else
    offered = std::to_string(epoxy_gl_version() / 10) + "." + std::to_string(epoxy_gl_version() % 10);
    return epoxy_gl_version() >= 33;
#endif
}

// A colour texture to draw into.
struct Target {
    GLuint fbo = 0, color = 0;
    int width = 0, height = 0;

    void Resize(int w, int h) {
        // Cheap to call each frame, since nothing happens while the size stays the same. A
        // released target has fbo 0 and is built again.
        if (w == width && h == height && fbo) return;
        Release();
        width = w;
        height = h;
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glGenTextures(1, &color);
        glBindTexture(GL_TEXTURE_2D, color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // No mipmaps are made, so the minifying filter must be one that does not want them;
        // clamping stops the blur's taps near an edge from fetching the opposite side.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    void Release() {
        if (color) glDeleteTextures(1, &color);
        if (fbo) glDeleteFramebuffers(1, &fbo);
        fbo = color = 0;
        width = height = 0;
    }
};

// The device's GL names and the scratch vectors it reuses from frame to frame. Names start at 0
// for not made yet, which lets the destructor clean up after a Create that stopped halfway. The
// slots in textures and meshes are not erased, because a handle is a position in them.
struct GlRenderDevice::State {
    GLuint program = 0;
    GLuint sunLit = 0;
    struct {
        // Filled by position in Create, so a new field needs its lookup at the same place in the
        // list there; the same goes for u below.
        GLint viewProjection, ambient, sunDirection, sunColor, color, tint, emission, unlit;
    } sunLitU{};
    GLuint brightBlur = 0, blur = 0, composite = 0, vignette = 0, emptyVao = 0;
    GLuint vignetteVao = 0, vignetteBuffer = 0, vignetteIndices = 0;
    GLsizei vignetteEdges = 0;         // indices of the grid's cells that darken
    Target bloomHalf, bloomA, bloomB;  // the scene at half size, then the glow at a quarter
    GLuint canvasProgram = 0, canvasVao = 0, canvasBuffer = 0, whiteTexture = 0;
    GLint canvasTarget = -1, canvasCoverage = -1;
    struct Texture {
        GLuint name = 0;
        bool coverage = false;  // one channel: the canvas's shader reads it as white with that alpha
    };
    std::vector<Texture> textures;  // by id - 1
    std::vector<CanvasVertex> canvasScratch;
    GLuint instanceBuffer = 0;
    std::vector<GpuMesh> meshes;  // by id - 1; a destroyed one keeps its slot empty
    std::vector<Instance> scratch;
    std::vector<PointLight> lights;                        // this frame's, each colour already scaled by its intensity
    std::vector<std::pair<LightMask, std::size_t>> reach;  // a batch's instances with the lights reaching each
    int width = 0, height = 0;                             // of the last frame
    bool timing = false;                                   // this frame is timed by pass
    std::chrono::steady_clock::time_point passStart;
    struct {
        GLint viewProjection, shader, eye, sky, blend, color, tint, emission, dissolve, ambient, sunDirection, sunColor, pointCount,
            pointPosition, pointColor, pointRange;
    } u{};
};

// Needs a current GL context. On failure the half-filled device is destroyed on the way out,
// taking whatever was already made with it, and error says what went wrong.
std::unique_ptr<GlRenderDevice> GlRenderDevice::Create(std::string& error) {
    std::unique_ptr<GlRenderDevice> device(new GlRenderDevice());
    device->s_ = std::make_unique<State>();
    State& s = *device->s_;
    if (std::string offered; !GlVersionIsEnough(offered)) {
        error = "OpenGL 3.3 or OpenGL ES 3.0 is needed; this context offers " + offered;
        return nullptr;
    }
    s.program = Link(kVertexShader, kFragmentShader, error, kSceneInputs);
    if (!s.program) return nullptr;
    s.sunLit = Link(kSunLitVertexShader, kSunLitFragmentShader, error, kSceneInputs);
    if (!s.sunLit) return nullptr;
    {
        auto at = [&](const char* name) { return glGetUniformLocation(s.sunLit, name); };
        s.sunLitU = {at("uViewProjection"), at("uAmbient"), at("uSunDirection"), at("uSunColor"), at("uColor"), at("uTintColor"), at("uEmission"), at("uUnlit")};
    }
    s.canvasProgram = Link(kCanvasVertexShader, kCanvasFragmentShader, error);
    if (!s.canvasProgram) return nullptr;
    auto loc = [&](const char* name) { return glGetUniformLocation(s.program, name); };
    s.u = {loc("uViewProjection"), loc("uShader"), loc("uEye"), loc("uSky"),
           loc("uBlend"), loc("uColor"), loc("uTintColor"),
           loc("uEmission"), loc("uDissolve"), loc("uAmbient"), loc("uSunDirection"),
           loc("uSunColor"), loc("uPointCount"), loc("uPointPosition"), loc("uPointColor"),
           loc("uPointRange")};
    // Made before any mesh exists, because each mesh's vertex array records this buffer's name.
    glGenBuffers(1, &s.instanceBuffer);
    s.canvasTarget = glGetUniformLocation(s.canvasProgram, "uTarget");
    s.canvasCoverage = glGetUniformLocation(s.canvasProgram, "uCoverage");
    // Each link is tried only if the one before it worked, so one test of the last program covers
    // all four and error keeps the first message.
    s.brightBlur = Link(kFullScreenVertexShader, kBrightBlurShader, error);
    s.blur = s.brightBlur ? Link(kFullScreenVertexShader, kBlurShader, error) : 0;
    s.composite = s.blur ? Link(kFullScreenVertexShader, kCompositeShader, error) : 0;
    s.vignette = s.composite ? Link(kVignetteVertexShader, kVignetteShader, error) : 0;
    if (!s.vignette) return nullptr;
    {
        struct Corner {
            glm::vec2 uv;
            float keep;
        };
        std::vector<Corner> corners;
        for (int r = 0; r <= kVignetteRows; ++r)
            for (int c = 0; c <= kVignetteColumns; ++c) {
                const glm::vec2 uv(float(c) / kVignetteColumns, float(r) / kVignetteRows);
                corners.push_back({uv, VignetteKeep(uv)});
            }
        std::vector<std::uint32_t> edges;
        for (int r = 0; r < kVignetteRows; ++r)
            for (int c = 0; c < kVignetteColumns; ++c) {
                // Index of a corner of cell (r, c), with 33 corners to a row. For r 1 and c 2 the
                // four corners are 35, 36, 69 and 68, and the cell is cut into the triangles 35,
                // 36, 69 and 35, 69, 68.
                const auto at = [&](int dr, int dc) { return std::uint32_t((r + dr) * (kVignetteColumns + 1) + c + dc); };
                const std::uint32_t cell[6] = {at(0, 0), at(0, 1), at(1, 1), at(0, 0), at(1, 1), at(1, 0)};
                // The darkening grows outwards, so a cell whose corners all keep everything keeps it all.
                bool darkens = false;
                for (std::uint32_t i : cell) darkens = darkens || corners[i].keep < 1.0f;
                if (darkens) edges.insert(edges.end(), cell, cell + 6);
            }
        s.vignetteEdges = GLsizei(edges.size());
        glGenVertexArrays(1, &s.vignetteVao);
        glBindVertexArray(s.vignetteVao);
        glGenBuffers(1, &s.vignetteBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, s.vignetteBuffer);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(corners.size() * sizeof(Corner)), corners.data(), GL_STATIC_DRAW);
        FloatAttribute(0, 2, sizeof(Corner), offsetof(Corner, uv));
        FloatAttribute(1, 1, sizeof(Corner), offsetof(Corner, keep));
        glGenBuffers(1, &s.vignetteIndices);
        // The element buffer binding belongs to the vertex array, so it is made while vignetteVao
        // is bound and is still there when PostProcess binds it again.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.vignetteIndices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(edges.size() * sizeof(std::uint32_t)), edges.data(), GL_STATIC_DRAW);
        glBindVertexArray(0);
    }
    // Core GL refuses to draw without a vertex array bound, even when the shader reads no
    // attributes.
    glGenVertexArrays(1, &s.emptyVao);  // the full-screen passes make their vertices from their ids

    glGenVertexArrays(1, &s.canvasVao);
    glBindVertexArray(s.canvasVao);
    glGenBuffers(1, &s.canvasBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, s.canvasBuffer);
    FloatAttribute(0, 2, sizeof(CanvasVertex), offsetof(CanvasVertex, position));
    FloatAttribute(1, 2, sizeof(CanvasVertex), offsetof(CanvasVertex, uv));
    FloatAttribute(2, 4, sizeof(CanvasVertex), offsetof(CanvasVertex, color));
    FloatAttribute(3, 4, sizeof(CanvasVertex), offsetof(CanvasVertex, clip));
    glBindVertexArray(0);

    // Texture 0 of the canvas is plain white, so untextured rectangles share the textured path.
    Image white;
    white.width = white.height = 1;
    white.rgba = {255, 255, 255, 255};
    // Kept apart from textures, so no handle names it and DestroyTexture cannot delete it;
    // DrawCanvas falls back to it for unknown handles too.
    s.whiteTexture = device->Upload(0, white);
    return device;
}

GlRenderDevice::~GlRenderDevice() {
    if (!s_) return;
    for (std::size_t i = 0; i < s_->meshes.size(); ++i) DestroyMesh(MeshHandle{static_cast<std::uint32_t>(i + 1)});
    for (const auto& t : s_->textures)
        if (t.name) glDeleteTextures(1, &t.name);
    if (s_->whiteTexture) glDeleteTextures(1, &s_->whiteTexture);
    if (s_->instanceBuffer) glDeleteBuffers(1, &s_->instanceBuffer);
    if (s_->canvasBuffer) glDeleteBuffers(1, &s_->canvasBuffer);
    if (s_->canvasVao) glDeleteVertexArrays(1, &s_->canvasVao);
    if (s_->program) glDeleteProgram(s_->program);
    if (s_->sunLit) glDeleteProgram(s_->sunLit);
    if (s_->canvasProgram) glDeleteProgram(s_->canvasProgram);
    if (s_->vignetteVao) glDeleteVertexArrays(1, &s_->vignetteVao);
    for (GLuint b : {s_->vignetteBuffer, s_->vignetteIndices})
        if (b) glDeleteBuffers(1, &b);
    for (GLuint p : {s_->brightBlur, s_->blur, s_->composite, s_->vignette})
        if (p) glDeleteProgram(p);
    if (s_->emptyVao) glDeleteVertexArrays(1, &s_->emptyVao);
    s_->bloomHalf.Release();
    s_->bloomA.Release();
    s_->bloomB.Release();
}

std::string GlRenderDevice::DriverName() const {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(renderer ? renderer : "?") + " / " + (version ? version : "?");
}

MeshHandle GlRenderDevice::CreateMesh(const MeshData& mesh) {
    GpuMesh m;
    m.indexCount = static_cast<GLsizei>(mesh.indices.size());
    m.triangles = mesh.TriangleCount();
    m.bounds = BoundsOf(mesh);
    m.flat = FlatShaded(mesh);
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)), mesh.vertices.data(),
                 GL_STATIC_DRAW);
    FloatAttribute(0, 3, sizeof(Vertex), offsetof(Vertex, position));
    FloatAttribute(1, 3, sizeof(Vertex), offsetof(Vertex, normal));
    FloatAttribute(2, 2, sizeof(Vertex), offsetof(Vertex, uv));
    FloatAttribute(3, 4, sizeof(Vertex), offsetof(Vertex, color));
    glGenBuffers(1, &m.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    // Per-instance data comes from the one shared instance buffer, refilled for every batch.
    glBindBuffer(GL_ARRAY_BUFFER, s_->instanceBuffer);
    for (GLuint c = 0; c < 4; ++c)  // a matrix takes four attributes, one column each
        FloatAttribute(4 + c, 4, sizeof(Instance), offsetof(Instance, model) + sizeof(glm::vec4) * c, 1);
    FloatAttribute(8, 4, sizeof(Instance), offsetof(Instance, tint), 1);
    glBindVertexArray(0);
    s_->meshes.push_back(m);
    // The size after the push is the new slot's index plus one, which keeps id 0 free to mean no
    // mesh.
    return MeshHandle{static_cast<std::uint32_t>(s_->meshes.size())};
}

// Refills the mesh's buffers in place, so its handle and the layout recorded in its vertex array
// stay good. An unknown or destroyed handle is ignored. Bounds and flatness are worked out again
// because Draw picks lights and programs by them.
void GlRenderDevice::UpdateMesh(MeshHandle handle, const MeshData& data) {
    if (!handle.valid() || handle.id > s_->meshes.size() || !s_->meshes[handle.id - 1].vao) return;
    GpuMesh& m = s_->meshes[handle.id - 1];
    m.indexCount = static_cast<GLsizei>(data.indices.size());
    m.triangles = data.TriangleCount();
    m.bounds = BoundsOf(data);
    m.flat = FlatShaded(data);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)), data.vertices.data(),
                 GL_DYNAMIC_DRAW);
    // Goes to the mesh's own index buffer, which came with binding its vertex array.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_DYNAMIC_DRAW);
    glBindVertexArray(0);
}

// The slot stays behind as an empty GpuMesh, so later ids keep their places and the destroyed one
// is not handed out again.
void GlRenderDevice::DestroyMesh(MeshHandle handle) {
    if (!handle.valid() || handle.id > s_->meshes.size()) return;
    GpuMesh& m = s_->meshes[handle.id - 1];
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.ibo) glDeleteBuffers(1, &m.ibo);
    m = GpuMesh{};
}

// Clears the window, sets the uniforms that hold for the whole frame, then walks the batches. A
// batch is split into runs of instances reached by the same lights, and a run becomes one or two
// instanced draws. The lambdas remember what each program already has, so uniforms are sent again
// only on a change. The blending state depends on the order of list.batches(): opaque batches must
// come first.
RenderStats GlRenderDevice::Draw(const FrameSetup& setup, const DrawList& list) {
    State& s = *s_;
    s.width = setup.width;
    s.height = setup.height;
    // A request for timing covers one frame, through the canvas pass at the end of DrawCanvas.
    s.timing = timeNextFrame_;
    timeNextFrame_ = false;
    lastPassTimes_ = FramePassTimes{};
    if (s.timing) {
        glFinish();  // what earlier frames left queued is not this frame's
        s.passStart = std::chrono::steady_clock::now();
        lastPassTimes_.measured = true;
    }
    // The scene goes straight to the window; post-processing reads it back small and blends over it.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, setup.width, setup.height);
    // glClear leaves depth alone while depth writes are masked, and blended batches turn them off.
    glDepthMask(GL_TRUE);
    glClearColor(setup.clearColor.r, setup.clearColor.g, setup.clearColor.b, setup.clearColor.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // Equal depths pass, which the second, point-lit draw of a partly lit face relies on: it lands
    // exactly where the sun-lit draw already wrote.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the camera's handedness flip turns our outward triangles clockwise

    glUseProgram(s.program);
    const glm::mat4 viewProjection = setup.camera.ViewProjection();
    glUniformMatrix4fv(s.u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(s.u.eye, 1, glm::value_ptr(setup.camera.position));
    glUniform3fv(s.u.ambient, 1, glm::value_ptr(setup.ambient));
    const glm::vec3 sunDirection = glm::normalize(setup.sun.direction);
    const glm::vec3 sunColor = setup.sun.color * setup.sun.intensity;
    glUniform3fv(s.u.sunDirection, 1, glm::value_ptr(sunDirection));
    glUniform3fv(s.u.sunColor, 1, glm::value_ptr(sunColor));
    // Uniforms belong to a program, so the frame's values are set in this one as well.
    glUseProgram(s.sunLit);
    glUniformMatrix4fv(s.sunLitU.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(s.sunLitU.ambient, 1, glm::value_ptr(setup.ambient));
    glUniform3fv(s.sunLitU.sunDirection, 1, glm::value_ptr(sunDirection));
    glUniform3fv(s.sunLitU.sunColor, 1, glm::value_ptr(sunColor));
    glUseProgram(s.program);
    GLuint current = s.program;
    auto use = [&](GLuint program) {
        if (current == program) return;
        current = program;
        glUseProgram(program);
    };
    // Flat faces out of every point light's reach, and unlit draws, take the sun-lit program: the
    // same colours for far fewer instructions a fragment.
    const Material* sunLitBound = nullptr;
    // This remembers its own last material, apart from useMain's, because the two programs hold
    // separate uniforms.
    auto useSunLit = [&](const Material& mat) {
        use(s.sunLit);
        if (sunLitBound == &mat) return;
        sunLitBound = &mat;
        glUniform4fv(s.sunLitU.color, 1, glm::value_ptr(mat.GetColor("_Color")));
        glUniform4fv(s.sunLitU.tint, 1, glm::value_ptr(mat.GetColor("_TintColor")));
        glUniform4fv(s.sunLitU.emission, 1, glm::value_ptr(mat.GetColor("_Emission", glm::vec4(0.0f))));
        glUniform1i(s.sunLitU.unlit, mat.shader() == ShaderKind::Unlit ? 1 : 0);
    };
    s.lights.clear();
    for (const auto& p : setup.pointLights) {
        if (s.lights.size() == kMaskedLights) break;
        // The intensity is folded into the colour, and the range is kept above zero because the
        // fragment shader divides by it.
        s.lights.push_back(PointLight{p.position, p.color * p.intensity, std::max(p.range, 1e-3f), 1.0f});
    }
    // Each draw is given only the lights that reach it: most of the arena is out of every light's
    // range, and there its fragments skip the per-light loop altogether.
    std::optional<LightMask> uploaded;
    // Packs the lights named by the mask into the front of the arrays: mask 0b101 puts lights 0
    // and 2 in slots 0 and 1. When more than eight bits are set, the lights listed first win.
    // useMain has to run before this, because glUniform writes to the program in use. uploaded
    // starts empty rather than 0, so the first call sends a count even if no light reaches.
    auto useLights = [&](LightMask mask) {
        if (uploaded == mask) return;
        uploaded = mask;
        glm::vec3 position[kMaxPointLights], color[kMaxPointLights];
        float range[kMaxPointLights];
        int count = 0;
        for (std::size_t i = 0; i < s.lights.size() && count < kMaxPointLights; ++i) {
            if (!(mask & (LightMask{1} << i))) continue;
            position[count] = s.lights[i].position;
            color[count] = s.lights[i].color;
            range[count] = s.lights[i].range;
            ++count;
        }
        glUniform1i(s.u.pointCount, count);
        if (count == 0) return;
        glUniform3fv(s.u.pointPosition, count, glm::value_ptr(position[0]));
        glUniform3fv(s.u.pointColor, count, glm::value_ptr(color[0]));
        glUniform1fv(s.u.pointRange, count, range);
    };

    RenderStats stats;
    RenderQueue currentQueue = RenderQueue::Opaque;
    glDisable(GL_BLEND);
    const Material* bound = nullptr;
    // Stays bound through the loop: binding a vertex array does not change GL_ARRAY_BUFFER, so the
    // glBufferData below fills this buffer.
    glBindBuffer(GL_ARRAY_BUFFER, s.instanceBuffer);
    // While timing, a wait per change of pass rather than per draw: each wait costs time of its own.
    FramePass drawing = FramePass::Arena;
    bool drawnAny = false;
    for (const auto& batch : list.batches()) {
        const auto& head = list.items()[batch.first];
        if (!head.mesh.valid() || head.mesh.id > s.meshes.size() || !s.meshes[head.mesh.id - 1].vao) continue;
        if (drawnAny && head.pass != drawing) MarkPass(drawing);
        drawing = head.pass;
        drawnAny = true;
        const GpuMesh& mesh = s.meshes[head.mesh.id - 1];
        const Material& mat = *head.material;
        // The loop starts in the opaque state and this switches to blending when the queue
        // changes. Blended surfaces still test against the scene's depth but do not write it, so
        // one does not hide another that is drawn after it.
        if (mat.renderQueue() != currentQueue) {
            currentQueue = mat.renderQueue();
            glEnable(GL_BLEND);
            glDepthMask(GL_FALSE);
            if (currentQueue == RenderQueue::Additive)
                glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            else
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        // The sky is seen from inside its sphere.
        if (mat.shader() == ShaderKind::Sky)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
        auto useMain = [&] {
            use(s.program);
            if (&mat == bound) return;
            bound = &mat;
            glUniform1i(s.u.shader, static_cast<int>(mat.shader()));
            if (mat.shader() == ShaderKind::Sky) {
                // A material without a second sky gets its first one twice, which makes the blend
                // change nothing whatever its value.
                const glm::vec4 sky[4] = {mat.GetColor("_SkyTop"), mat.GetColor("_SkyHorizon"),
                                          mat.GetColor("_SkyTop2", mat.GetColor("_SkyTop")),
                                          mat.GetColor("_SkyHorizon2", mat.GetColor("_SkyHorizon"))};
                glUniform4fv(s.u.sky, 4, glm::value_ptr(sky[0]));
                glUniform1f(s.u.blend, mat.GetFloat("_Blend"));
            }
            glUniform4fv(s.u.color, 1, glm::value_ptr(mat.GetColor("_Color")));
            glUniform4fv(s.u.tint, 1, glm::value_ptr(mat.GetColor("_TintColor")));
            const glm::vec4 emission = mat.GetColor("_Emission", glm::vec4(0.0f));
            glUniform4fv(s.u.emission, 1, glm::value_ptr(emission));
            glUniform1f(s.u.dissolve, mat.GetFloat("_DissolveAmount"));
        };
        // What the batch's material and mesh allow of the sun-lit program, the same for all its runs.
        const bool dissolving = mat.GetFloat("_DissolveAmount") > 0.0f;
        // The sun-lit program has no dissolve code and lights only at the corners, so a lit batch
        // qualifies when its mesh is flat and nothing is dissolving; point lights are weighed
        // later, run by run.
        const bool flatLit = mat.shader() == ShaderKind::Lit && mesh.flat && !dissolving;
        const bool unlitUndissolved = mat.shader() == ShaderKind::Unlit && !dissolving;
        // Only the lit shader reads the lights; a lit batch is drawn in runs of instances that
        // the same lights reach (opaque ones grouped, blended ones kept in their order).
        s.reach.clear();
        for (std::size_t i = 0; i < batch.count; ++i) {
            LightMask mask = 0;
            if (mat.shader() == ShaderKind::Lit) {
                // The mesh's box moved into the world for this instance. A light counts as soon as
                // it reaches the box, so the mask may include one that misses the mesh itself.
                const Box3 box = Transformed(mesh.bounds, list.items()[batch.first + i].model);
                for (std::size_t l = 0; l < s.lights.size(); ++l)
                    if (Reaches(s.lights[l], box)) mask |= LightMask{1} << l;
            }
            s.reach.emplace_back(mask, batch.first + i);
        }
        // Brings equal masks together: opaque masks 0, 1, 0, 1 become two runs of two, where a
        // blended queue would make four runs of one.
        if (currentQueue == RenderQueue::Opaque)
            std::stable_sort(s.reach.begin(), s.reach.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        glBindVertexArray(mesh.vao);
        for (std::size_t first = 0; first < s.reach.size();) {
            std::size_t end = first + 1;
            while (end < s.reach.size() && s.reach[end].first == s.reach[first].first) ++end;
            const LightMask mask = s.reach[first].first;
            const bool sunOnly = (flatLit && mask == 0) || unlitUndissolved;
            // An opaque flat draw the lights reach only in part is sun-lit all over, then drawn
            // again with its lights on just the pixels they can reach: a floor tile or a wall
            // beside the ball pays the per-light work on a patch, not on all of it.
            PixelRect litPixels;
            bool inPart = false;
            // Drawing twice works only for opaque surfaces; a blended one would be laid over the
            // scene two times.
            if (flatLit && mask != 0 && currentQueue == RenderQueue::Opaque) {
                PixelRect whole;
                for (std::size_t i = first; i < end; ++i) {
                    const Box3 box = Transformed(mesh.bounds, list.items()[s.reach[i].second].model);
                    whole = Union(whole, ScreenBounds(box, viewProjection, setup.width, setup.height));
                    for (std::size_t l = 0; l < s.lights.size(); ++l)
                        if (mask & (LightMask{1} << l))
                            litPixels = Union(litPixels, ScreenBounds(LitPart(s.lights[l], box), viewProjection, setup.width, setup.height));
                }
                // Two passes are used when the lit patch covers less than two thirds of the run's
                // rectangle. A 100 by 100 patch in a 300 by 100 whole gives 30000 against 60000
                // and is split. The 64-bit products keep large rectangles from overflowing. With
                // both rectangles empty, 0 < 0 is false and the run is drawn in one go.
                inPart = std::int64_t(litPixels.width) * litPixels.height * 3 < std::int64_t(whole.width) * whole.height * 2;
            }
            s.scratch.clear();
            for (std::size_t i = first; i < end; ++i) {
                const auto& item = list.items()[s.reach[i].second];
                s.scratch.push_back(Instance{item.model, item.tint});
            }
            // glBufferData gives the buffer new contents for each run, while draws already issued
            // keep the instances they were issued with.
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.scratch.size() * sizeof(Instance)), s.scratch.data(),
                         GL_STREAM_DRAW);
            const auto draw = [&] {
                glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(end - first));
                ++stats.drawCalls;
            };
            if (sunOnly || inPart) {
                useSunLit(mat);
                draw();
            }
            if (!sunOnly) {
                if (inPart) {
                    // The lights touch none of the screen's pixels here, so the sun-lit draw above
                    // is the finished result.
                    if (litPixels.empty()) {
                        first = end;
                        continue;
                    }
                    // The scissor limits the second draw to the patch and is switched off right
                    // after, since it would cut later draws too.
                    glEnable(GL_SCISSOR_TEST);
                    glScissor(litPixels.x, litPixels.y, litPixels.width, litPixels.height);
                }
                useMain();
                if (mat.shader() == ShaderKind::Lit) useLights(mask);
                draw();
                if (inPart) glDisable(GL_SCISSOR_TEST);
            }
            first = end;
        }
        // Counted per batch, so a run drawn in two passes adds to drawCalls twice but its
        // instances and triangles once.
        stats.instances += static_cast<int>(batch.count);
        stats.triangles += static_cast<std::int64_t>(mesh.triangles * batch.count);
    }
    if (drawnAny) MarkPass(drawing);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Reading the flag also resets it, so skipping lasts one frame, even when post-processing is
    // off anyway.
    const bool skipPost = std::exchange(skipPostNextFrame_, false);
    if (postQuality_ > 0 && !skipPost) {
        PostProcess(setup.width, setup.height);
        // The composite, after the glow's bright-and-wide pass and one blurring pass a round.
        stats.drawCalls += postQuality_ == 1 ? 1 : postQuality_ == 2 ? 3
                                                                     : 5;
    }
    return stats;
}

// Charges the time since passStart to this pass and starts the next stretch. glFinish waits until
// the GPU has done the work, since otherwise the clock would measure little more than the queuing
// of commands. Times add up, so a pass met several times in a frame gets the sum. Outside a timed
// frame it returns before the costly wait.
void GlRenderDevice::MarkPass(FramePass pass) {
    State& s = *s_;
    if (!s.timing) return;
    glFinish();
    const auto now = std::chrono::steady_clock::now();
    lastPassTimes_[pass] += std::chrono::duration<double, std::milli>(now - s.passStart).count();
    s.passStart = now;
}

// Quality 1 draws the vignette alone. From 2 upwards the scene is shrunk, its bright parts
// blurred, and the glow and vignette laid over the window in a single blended draw. Quality 3
// blurs a second time and adds the glow more strongly.
void GlRenderDevice::PostProcess(int width, int height) {
    State& s = *s_;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glBindVertexArray(s.emptyVao);
    glActiveTexture(GL_TEXTURE0);
    // Binds the source to texture unit 0 and fills the target with one triangle. uStep has to be
    // set beforehand with the same program in use, and source must not be the texture of into,
    // because GL leaves reading from the texture being drawn undefined.
    auto pass = [&](GLuint program, GLuint source, const Target& into) {
        glBindFramebuffer(GL_FRAMEBUFFER, into.fbo);
        glViewport(0, 0, into.width, into.height);
        glUseProgram(program);
        glBindTexture(GL_TEXTURE_2D, source);
        glUniform1i(glGetUniformLocation(program, "uSource"), 0);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    };
    const bool bloom = postQuality_ >= 2;
    if (bloom) {
        // A glow is soft, so a quarter of the size serves: a sixteenth of the pixels to blur. The
        // halving blit and the bright pass's one linear tap average each 4x4 block of the scene.
        s.bloomHalf.Resize(std::max(1, width / 2), std::max(1, height / 2));
        // A 1280 by 720 window gives a half-size target of 640 by 360 and glow targets of 320 by
        // 180. The lower bound of 1 keeps a tiny window from asking for an empty texture.
        const int bw = std::max(1, width / 4), bh = std::max(1, height / 4);
        s.bloomA.Resize(bw, bh);
        s.bloomB.Resize(bw, bh);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.bloomHalf.fbo);
        glBlitFramebuffer(0, 0, width, height, 0, 0, s.bloomHalf.width, s.bloomHalf.height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glUseProgram(s.brightBlur);
        glUniform2f(glGetUniformLocation(s.brightBlur, "uStep"), 1.0f / static_cast<float>(bw), 0.0f);
        pass(s.brightBlur, s.bloomHalf.color, s.bloomB);
        const GLint step = glGetUniformLocation(s.blur, "uStep");
        // Each round ends with a vertical blur from bloomB into bloomA. The bright pass has done
        // the first horizontal blur, so only the second round needs one of its own, from bloomA
        // back to bloomB. The result is in bloomA after one round or two, where the composite
        // looks for it.
        for (int i = 0; i < (postQuality_ == 3 ? 2 : 1); ++i) {
            if (i > 0) {
                glUseProgram(s.blur);
                glUniform2f(step, 1.0f / static_cast<float>(bw), 0.0f);
                pass(s.blur, s.bloomA.color, s.bloomB);
            }
            glUseProgram(s.blur);
            glUniform2f(step, 0.0f, 1.0f / static_cast<float>(bh));
            pass(s.blur, s.bloomB.color, s.bloomA);
        }
        MarkPass(FramePass::Bloom);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glEnable(GL_BLEND);
    // The result is the shader's colour plus the scene times the shader's alpha: a scene value of
    // 0.5, a glow term of 0.1 and a keep of 0.9 give 0.1 + 0.45 = 0.55.
    glBlendFuncSeparate(GL_ONE, GL_SRC_ALPHA, GL_ZERO, GL_ONE);  // the window's alpha stays
    if (bloom) {
        glUseProgram(s.composite);
        glUniform1i(glGetUniformLocation(s.composite, "uBloom"), 0);
        glUniform1f(glGetUniformLocation(s.composite, "uBloomStrength"), postQuality_ == 3 ? 1.2f : 0.8f);
        glUniform1f(glGetUniformLocation(s.composite, "uVignette"), kVignette);
        glBindTexture(GL_TEXTURE_2D, s.bloomA.color);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    } else {
        glBindVertexArray(s.vignetteVao);
        glUseProgram(s.vignette);
        glDrawElements(GL_TRIANGLES, s.vignetteEdges, GL_UNSIGNED_INT, nullptr);
    }
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    MarkPass(FramePass::Composite);
}

// Texture 0 asks for a new one; another name is refilled, and may change size or format, because
// glTexImage2D replaces the whole image. Returns the name and leaves the texture bound.
unsigned GlRenderDevice::Upload(unsigned texture, const Image& image) {
    if (!texture) glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Tells GL that rows have no padding. At its default alignment of 4, a one-channel image 5
    // pixels wide would be read as if each row took 8 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // One channel: the canvas's shader reads it as white with that alpha (WebGL has no swizzle).
    const bool coverage = image.format == Image::Format::WhiteAlpha8;
    if (coverage)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, image.width, image.height, 0, GL_RED, GL_UNSIGNED_BYTE, image.rgba.data());
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

TextureHandle GlRenderDevice::CreateTexture(const Image& image) {
    // An image with no area gets the invalid handle, which the canvas draws with the plain white
    // texture.
    if (image.width <= 0 || image.height <= 0) return {};
    s_->textures.push_back({Upload(0, image), image.format == Image::Format::WhiteAlpha8});
    return TextureHandle{static_cast<std::uint32_t>(s_->textures.size())};
}

void GlRenderDevice::UpdateTexture(TextureHandle texture, const Image& image) {
    if (!texture.valid() || texture.id > s_->textures.size() || image.width <= 0 || image.height <= 0) return;
    auto& t = s_->textures[texture.id - 1];
    // A destroyed slot holds name 0, so updating it makes a new texture and the old handle draws
    // again.
    t = {Upload(t.name, image), image.format == Image::Format::WhiteAlpha8};
}

void GlRenderDevice::DestroyTexture(TextureHandle texture) {
    if (!texture.valid() || texture.id > s_->textures.size()) return;
    GLuint& t = s_->textures[texture.id - 1].name;
    if (t) glDeleteTextures(1, &t);
    t = 0;
}

// Runs after Draw, which leaves the window's framebuffer bound, and draws over the finished scene.
// The quads become one list of triangles in a single upload, then neighbours with the same texture
// are drawn together, so a quad later in the list lies on top.
RenderStats GlRenderDevice::DrawCanvas(const Canvas& canvas, int width, int height) {
    State& s = *s_;
    RenderStats stats;
    if (canvas.quads().empty() || width <= 0 || height <= 0) return stats;
    s.passStart = std::chrono::steady_clock::now();  // the canvas was built on our side since the scene
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(s.canvasProgram);
    glUniform2f(s.canvasTarget, static_cast<float>(width), static_cast<float>(height));
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(s.canvasVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.canvasBuffer);

    // All quads go up at once; each batch is then one draw of its range.
    s.canvasScratch.clear();
    for (const auto& q : canvas.quads()) {
        if (q.shape >= 0 && static_cast<std::size_t>(q.shape) < canvas.shapes().size()) {
            const Canvas::Shape& f = canvas.shapes()[static_cast<std::size_t>(q.shape)];
            // Two triangles share the diagonal from corner 0 to corner 2. When a triangle is given
            // with its last corner repeated, the second one has no area and draws nothing.
            for (int k : {0, 1, 2, 0, 2, 3}) s.canvasScratch.push_back(CanvasVertex{f.corners[k], f.uv[k], q.color, q.clip});
            continue;
        }
        glm::vec2 corner[4] = {{q.min.x, q.min.y}, {q.max.x, q.min.y}, {q.max.x, q.max.y}, {q.min.x, q.max.y}};
        if (q.rotation != 0.0f) {
            const glm::vec2 c = 0.5f * (q.min + q.max);
            const float a = glm::radians(q.rotation), cs = std::cos(a), sn = std::sin(a);
            for (auto& p : corner) {
                const glm::vec2 d = p - c;
                p = c + glm::vec2(d.x * cs - d.y * sn, d.x * sn + d.y * cs);  // y points down: clockwise
            }
        }
        const glm::vec2 uv[4] = {{q.uvMin.x, q.uvMin.y}, {q.uvMax.x, q.uvMin.y}, {q.uvMax.x, q.uvMax.y}, {q.uvMin.x, q.uvMax.y}};
        // Six vertices again, as for a shape. The draws below count on it: a batch of quads 2 to 4
        // starts at vertex 12 and takes 18.
        for (int k : {0, 1, 2, 0, 2, 3}) s.canvasScratch.push_back(CanvasVertex{corner[k], uv[k], q.color, q.clip});
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.canvasScratch.size() * sizeof(CanvasVertex)),
                 s.canvasScratch.data(), GL_STREAM_DRAW);
    const auto& quads = canvas.quads();
    glUniform1i(s.canvasCoverage, 0);
    bool coverageBound = false;
    for (std::size_t first = 0; first < quads.size();) {
        std::size_t end = first + 1;
        while (end < quads.size() && quads[end].texture == quads[first].texture) ++end;
        const TextureHandle t = quads[first].texture;
        // Handle 0, an id out of range and a destroyed texture all count as unknown and take the
        // white texture.
        const bool known = t.valid() && t.id <= s.textures.size() && s.textures[t.id - 1].name;
        glBindTexture(GL_TEXTURE_2D, known ? s.textures[t.id - 1].name : s.whiteTexture);
        if (const bool coverage = known && s.textures[t.id - 1].coverage; coverage != coverageBound) {
            glUniform1i(s.canvasCoverage, coverage ? 1 : 0);
            coverageBound = coverage;
        }
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first * 6), static_cast<GLsizei>((end - first) * 6));
        ++stats.drawCalls;
        stats.instances += static_cast<int>(end - first);
        stats.triangles += static_cast<std::int64_t>((end - first) * 2);
        first = end;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    MarkPass(FramePass::Canvas);
    // The canvas is the last timed pass, so later MarkPass calls do nothing until Draw starts
    // another timed frame.
    s.timing = false;
    return stats;
}

void GlRenderDevice::Finish() { glFinish(); }

// Reads the frame from the window's back buffer, so it has to run before the window is presented,
// after which that buffer's content is undefined. Before a first frame there is no size, and it
// returns false.
bool GlRenderDevice::ReadPixels(Image& out) {
    if (s_->width <= 0 || s_->height <= 0) return false;
    out.width = s_->width;
    out.height = s_->height;
    const std::size_t row = static_cast<std::size_t>(out.width) * 4;
    std::vector<std::uint8_t> flipped(row * static_cast<std::size_t>(out.height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    out.rgba.resize(flipped.size());
    // GL's rows run bottom to top.
    for (int y = 0; y < out.height; ++y)
        std::copy_n(flipped.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(out.height - 1 - y)),
                    row, out.rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)));
    // glGetError reports errors recorded since it was last asked, so one from an earlier call
    // makes this false as well.
    return glGetError() == GL_NO_ERROR;
}

}  // namespace engine
