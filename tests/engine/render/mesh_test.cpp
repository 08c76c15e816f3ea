/*
 * Builds meshes with the engine's shape makers and judges them by geometry rather than by stored
 * vertex lists. Cross products of each triangle's corners give its facing and its area, which are
 * held against the vertex normals and against areas worked out by hand. The parameterised suite
 * runs one facing check over a table of shapes. The separate tests sum areas to show that
 * triangulation, extrusion caps and box tiles cover their surface without gaps or overlaps, and
 * that appended parts index only their own vertices.
 */
#include "engine/render/mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>

namespace {

using engine::MeshData;

// The arrow-like outline of a ship seen from above, concave at the tail; given clockwise, as an
// artist may, so the extrusion has to turn it round.
const std::vector<glm::vec2> kArrow = {{0, 2}, {1, -1}, {0, -0.3f}, {-1, -1}};
// The same four points in reverse order, so counter-clockwise. SignedArea2 is positive for this
// order: 0.3 + 0.3 + 2 + 2 = 4.6, twice the arrow's area of 2.3.
const std::vector<glm::vec2> kArrowTurned = {{-1, -1}, {0, -0.3f}, {1, -1}, {0, 2}};

// The cross product's length is the parallelogram's area, hence the half. The length drops the
// sign, so triangles facing up and down both count as positive.
float TriangleArea(glm::vec3 a, glm::vec3 b, glm::vec3 c) { return 0.5f * glm::length(glm::cross(b - a, c - a)); }

struct ShapeCase {
    std::string name;
    std::function<MeshData()> make;
    glm::vec3 inside;  // a point inside the solid, or below a flat shape
    // Only for convex shapes does every outward face point away from one inner point, so `inside`
    // is read only when this is true. The vase and the arrow are checked against their normals
    // alone.
    bool convex;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in a failure instead of
// the struct's raw bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class MeshShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(MeshShapes, EveryTriangleFacesAlongItsNormalsAndOutward) {
    const MeshData m = GetParam().make();
    ASSERT_GT(m.TriangleCount(), 0u);
    ASSERT_EQ(m.indices.size() % 3, 0u);
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        const auto& a = m.vertices.at(m.indices[t]);
        const auto& b = m.vertices.at(m.indices[t + 1]);
        const auto& c = m.vertices.at(m.indices[t + 2]);
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        // A collapsed triangle has no facing, and its zero cross product would fail the strict
        // comparisons below.
        if (glm::length(face) < 1e-9f) continue;  // a sphere's pole
        SCOPED_TRACE("triangle " + std::to_string(t / 3));
        // Above zero means less than 90 degrees apart, so smooth normals that lean away from the
        // flat face still pass, while a reversed winding fails at all three corners.
        for (const auto* v : {&a, &b, &c}) EXPECT_GT(glm::dot(face, v->normal), 0.0f);
        if (GetParam().convex) {
            const glm::vec3 centre = (a.position + b.position + c.position) / 3.0f;
            // The line from the inner point to the triangle's centre leads outward, and the face
            // has to agree with it. This catches a shape whose winding and normals are both turned
            // inward, which the check above would let through.
            EXPECT_GT(glm::dot(face, centre - GetParam().inside), 0.0f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, MeshShapes,
    ::testing::Values(ShapeCase{"box", [] { return engine::MakeBox({2, 1, 3}); }, {0, 0, 0}, true},
                      ShapeCase{"disc", [] { return engine::MakeDisc(1.5f, 24); }, {0, -1, 0}, true},
                      ShapeCase{"sphere", [] { return engine::MakeSphere(1.0f, 8, 12); }, {0, 0, 0}, true},
                      ShapeCase{"cone", [] { return engine::MakeLathe({{0, 0}, {1, 0}, {0, 2}}, 16); }, {0, 0.5f, 0}, true},
                      ShapeCase{"vase", [] { return engine::MakeLathe({{0.5f, 0}, {1, 1}, {0.4f, 2}}, 16); }, {0, 1, 0}, false},
                      ShapeCase{"square prism", [] { return engine::MakeExtrusion({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}, 1); }, {0, 0.5f, 0}, true},
                      ShapeCase{"clockwise square prism", [] { return engine::MakeExtrusion({{-1, 1}, {1, 1}, {1, -1}, {-1, -1}}, 1); }, {0, 0.5f, 0}, true},
                      ShapeCase{"arrow", [] { return engine::MakeExtrusion(kArrow, 0.5f); }, {0, 0.25f, 0}, false}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "square
        // prism" becomes "square_prism".
        std::string n = info.param.name;
        for (auto& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST(MeshTriangulation, ConcaveOutlinesAreCoveredExactlyOnce) {
    // An L and the arrow: the ears must not cut across the notch.
    const std::vector<std::vector<glm::vec2>> outlines = {
        kArrowTurned, {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}, {{0, 0}, {1, 0}, {0, 1}}};
    for (const auto& outline : outlines) {
        const auto tris = engine::TriangulatePolygon(outline);
        // A simple polygon of n corners splits into n - 2 triangles: the arrow gives 2, the
        // six-cornered L gives 4 and so 12 indices.
        ASSERT_EQ(tris.size(), (outline.size() - 2) * 3);
        float sum = 0.0f;
        for (std::size_t t = 0; t < tris.size(); t += 3) {
            const glm::vec2 a = outline[tris[t]], b = outline[tris[t + 1]], c = outline[tris[t + 2]];
            const float area2 = engine::SignedArea2({a, b, c});
            EXPECT_GT(area2, 0.0f);
            // Each piece is positive, so a flipped triangle cannot cancel out an overlap in the
            // sum. For the L the doubled areas must come to 10.
            sum += area2;
        }
        EXPECT_NEAR(sum, engine::SignedArea2(outline), 1e-4f);
    }
    EXPECT_TRUE(engine::TriangulatePolygon({{0, 0}, {1, 0}}).empty());
}

TEST(MeshTriangulation, AnExtrusionsCapsHoldTheOutlinesArea) {
    const MeshData m = engine::MakeExtrusion(kArrow, 0.5f);
    float up = 0.0f, down = 0.0f;
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        const auto& a = m.vertices[m.indices[t]];
        const float area = TriangleArea(a.position, m.vertices[m.indices[t + 1]].position, m.vertices[m.indices[t + 2]].position);
        // The first corner's normal sorts the triangle: caps point straight up or down, and the
        // side walls, with a level normal, fall into neither sum.
        if (a.normal.y > 0.5f) up += area;
        if (a.normal.y < -0.5f) down += area;
    }
    const float area = 0.5f * engine::SignedArea2(kArrowTurned);
    // Guards the comparison below: were the reference outline clockwise, the expected area would
    // be negative.
    ASSERT_GT(area, 0.0f);
    EXPECT_NEAR(up, area, 1e-4f);
    EXPECT_NEAR(down, area, 1e-4f);
}

TEST(MeshTriangulation, AppendedPartsKeepTheirOwnIndices) {
    MeshData m = engine::MakeBox({1, 1, 1});
    const std::size_t first = m.vertices.size();
    m.Append(engine::MakeDisc(1.0f, 6), {0, 2, 0});
    EXPECT_EQ(m.vertices.size(), first + 7);
    EXPECT_FLOAT_EQ(m.vertices[first].position.y, 2.0f);
    // A box has 6 faces of 2 triangles, so its indices fill places 0 to 35 and the disc's begin at
    // 36. Each must have been shifted past the box's vertices.
    for (std::size_t i = 36; i < m.indices.size(); ++i) EXPECT_GE(m.indices[i], first);
}

// Cut into pieces, a box must still be the same box seen from outside: the same top area, the
// same outer sides, and no edge where two pieces meet at different coordinates (a crack).
TEST(MeshTiles, PiecesCoverTheBoxOnceAndMeetAtTheSameEdges) {
    const glm::vec3 size{124, 1, 84};
    const auto tiles = engine::MakeBoxTiles(size, 5, 4);
    ASSERT_EQ(tiles.size(), 20u);
    float top = 0, sides = 0;
    // Exact floats as keys are intended: if two neighbours computed a shared cut even slightly
    // differently, the map would hold an extra key and the counts below would fail.
    std::map<float, int> xs, zs;  // the x and z of every top corner
    for (const auto& t : tiles)
        for (std::size_t i = 0; i < t.indices.size(); i += 3) {
            const auto& a = t.vertices[t.indices[i]];
            const float area = TriangleArea(a.position, t.vertices[t.indices[i + 1]].position, t.vertices[t.indices[i + 2]].position);
            if (a.normal.y > 0.5f) {
                top += area;
                for (std::size_t k = 0; k < 3; ++k) {
                    const glm::vec3 p = t.vertices[t.indices[i + k]].position;
                    ++xs[p.x];
                    ++zs[p.z];
                }
            } else if (a.normal.y == 0.0f) {
                // Bottom faces point down and are left out, so only upright walls are summed: 2 *
                // (124 + 84) * 1 = 416. A wall between two pieces would push it higher.
                sides += area;
            }
        }
    EXPECT_NEAR(top, size.x * size.z, 0.01f);
    EXPECT_NEAR(sides, 2.0f * (size.x + size.z) * size.y, 0.01f) << "only the outer sides, none between pieces";
    EXPECT_EQ(xs.size(), 6u) << "five columns meet on four shared cuts";
    EXPECT_EQ(zs.size(), 5u);
    EXPECT_EQ(xs.begin()->first, -62.0f);
    EXPECT_EQ(xs.rbegin()->first, 62.0f);
    EXPECT_EQ(engine::MakeBoxTiles(size, 0, -3).size(), 1u) << "fewer than one piece is the whole box";
}

}  // namespace
