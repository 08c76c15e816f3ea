#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {

struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};  // multiplies the material's colour: fades along trails, per-part tints
};

// Triangles on the CPU. For every triangle (a, b, c), cross(b - a, c - a) points out of the
// surface, along its normals; the renderer maps this to its front faces.
struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;

    std::size_t TriangleCount() const { return indices.size() / 3; }
    // Appends `other` moved by `offset`, so a model's parts can share one draw call.
    void Append(const MeshData& other, glm::vec3 offset = glm::vec3(0.0f));
};

// Procedural shapes, centred on the origin unless said otherwise; y is up.
MeshData MakeBox(glm::vec3 size);
// The same box cut across x and z into columns × rows pieces, row by row from -z, each piece with
// its top and bottom and the box's outer sides; neighbours share their edges exactly, so no crack
// shows between them. A big floor in pieces lets each piece be drawn with only what reaches it.
std::vector<MeshData> MakeBoxTiles(glm::vec3 size, int columns, int rows);
// A flat disc in the x-z plane facing +y.
MeshData MakeDisc(float radius, int segments);
MeshData MakeSphere(float radius, int rings, int segments);
// Turns a profile of (radius, height) points about the y axis; the profile runs bottom to top.
MeshData MakeLathe(const std::vector<glm::vec2>& profile, int segments);
// Lifts a simple polygon of (x, z) points, in either winding, from y = 0 to y = height, with caps.
MeshData MakeExtrusion(const std::vector<glm::vec2>& outline, float height);

// A flat quad in the x-y plane facing -z (towards a camera looking along +z): billboards, particles.
MeshData MakeQuad(glm::vec2 size);

// A strip through `points`, `widths[i]` wide at each (the last width repeats when there are fewer),
// turned to face `eye`; colours fade along it the same way. Lines and trails are these.
MeshData MakeRibbon(const std::vector<glm::vec3>& points, const std::vector<float>& widths,
                    const std::vector<glm::vec4>& colors, glm::vec3 eye);

// Ear clipping of a simple polygon whose signed area is positive: index triples into `outline`,
// each with a positive signed area too. Empty for fewer than three points.
std::vector<std::uint32_t> TriangulatePolygon(const std::vector<glm::vec2>& outline);
// Twice the signed area of (x, z) points: the sum of x[i] * z[i+1] - x[i+1] * z[i].
float SignedArea2(const std::vector<glm::vec2>& outline);

}  // namespace engine
