/*
 * Builds triangle meshes on the CPU: boxes, discs, spheres, turned and extruded profiles, quads
 * and ribbons facing an eye. Each builder fills a vertex list and an index list, and winds its
 * triangles so that cross(b - a, c - a) points the same way as the normal. Flat faces go through a
 * shared quad helper that corrects the winding itself; the others order their indices by
 * construction or test them. Extrusion first makes its outline run counter-clockwise, because both
 * the ear clipping and the side normals depend on that.
 */
#include "engine/render/mesh.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Twice the signed area of triangle o, a, b: positive when it turns counter-clockwise with x right
// and y up, zero when the three are in line.
float Cross2(glm::vec2 o, glm::vec2 a, glm::vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Expects a, b, c counter-clockwise. Points on an edge or a corner count as inside.
bool InsideTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return Cross2(a, b, p) >= 0.0f && Cross2(b, c, p) >= 0.0f && Cross2(c, a, p) >= 0.0f;
}

// `normal` decides which side is the front, so callers may pass the corners in either direction
// round, but not crosswise. Each quad gets four vertices of its own, which keeps its edges hard.
void AddQuad(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 normal) {
    // a-b-c-d go round the quad; flip the order when it would face the other way.
    if (glm::dot(glm::cross(b - a, c - a), normal) < 0.0f) std::swap(b, d);
    // Taken after the swap and before the pushes: the indices count from the first of the four new
    // vertices, and the texture corners follow the final order, not the caller's.
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({a, normal, {0, 0}});
    m.vertices.push_back({b, normal, {1, 0}});
    m.vertices.push_back({c, normal, {1, 1}});
    m.vertices.push_back({d, normal, {0, 1}});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace

void MeshData::Append(const MeshData& other, glm::vec3 offset) {
    // The other mesh's indices start at 0, so they shift by the vertices already here: appended to
    // 24 vertices, its index 3 becomes 27. This has to be read before the loop adds any.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    for (Vertex v : other.vertices) {
        v.position += offset;
        vertices.push_back(v);
    }
    for (auto i : other.indices) indices.push_back(base + i);
}

MeshData MakeBox(glm::vec3 size) {
    const glm::vec3 h = size * 0.5f;
    MeshData m;
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            glm::vec3 n(0.0f);
            n[axis] = sign;
            // The two axes across the face, taken cyclically so that u cross v points along +axis.
            // The +1 faces therefore come out wound correctly, and AddQuad flips the -1 ones.
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            auto corner = [&](float su, float sv) {
                glm::vec3 p = n * h;
                p[u] = su * h[u];
                p[v] = sv * h[v];
                return p;
            };
            AddQuad(m, corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1), n);
        }
    }
    return m;
}

// Cuts a box into a grid of tiles over x and z, returned row by row: tile (r, c) is at r * columns
// + c. Tiles keep the whole box's coordinates, so drawing them all with one transform gives the
// box back. Walls are made only on the outer border, never between neighbours.
std::vector<MeshData> MakeBoxTiles(glm::vec3 size, int columns, int rows) {
    columns = std::max(columns, 1);
    rows = std::max(rows, 1);
    const glm::vec3 h = size * 0.5f;
    // Every edge is computed once, so two neighbours meet at the very same coordinate.
    auto cuts = [](float half, int count) {
        std::vector<float> at(static_cast<std::size_t>(count) + 1);
        // The last cut is `half` itself, so rounding cannot move the outer edge. A half size of 2
        // in 4 parts gives -2, -1, 0, 1, 2.
        for (int i = 0; i <= count; ++i) at[static_cast<std::size_t>(i)] = i == count ? half : -half + 2.0f * half * static_cast<float>(i) / static_cast<float>(count);
        return at;
    };
    const std::vector<float> xs = cuts(h.x, columns), zs = cuts(h.z, rows);
    std::vector<MeshData> tiles;
    for (std::size_t r = 0; r < zs.size() - 1; ++r) {
        for (std::size_t c = 0; c < xs.size() - 1; ++c) {
            const float x0 = xs[c], x1 = xs[c + 1], z0 = zs[r], z1 = zs[r + 1];
            MeshData m;
            for (float y : {h.y, -h.y}) AddQuad(m, {x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}, {0, y > 0 ? 1.0f : -1.0f, 0});
            if (c == 0) AddQuad(m, {x0, -h.y, z0}, {x0, h.y, z0}, {x0, h.y, z1}, {x0, -h.y, z1}, {-1, 0, 0});
            // There is one more cut than there are tiles, so c + 2 == xs.size() is the last
            // column. With a single column this and the c == 0 test both hold, and the tile gets
            // both walls.
            if (c + 2 == xs.size()) AddQuad(m, {x1, -h.y, z0}, {x1, h.y, z0}, {x1, h.y, z1}, {x1, -h.y, z1}, {1, 0, 0});
            if (r == 0) AddQuad(m, {x0, -h.y, z0}, {x1, -h.y, z0}, {x1, h.y, z0}, {x0, h.y, z0}, {0, 0, -1});
            if (r + 2 == zs.size()) AddQuad(m, {x0, -h.y, z1}, {x1, -h.y, z1}, {x1, h.y, z1}, {x0, h.y, z1}, {0, 0, 1});
            tiles.push_back(std::move(m));
        }
    }
    return tiles;
}

MeshData MakeDisc(float radius, int segments) {
    segments = std::max(segments, 3);
    MeshData m;
    const glm::vec3 up(0, 1, 0);
    m.vertices.push_back({{0, 0, 0}, up, {0.5f, 0.5f}});
    for (int i = 0; i < segments; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        const glm::vec2 d(std::sin(a), std::cos(a));
        m.vertices.push_back({{d.x * radius, 0, d.y * radius}, up, {0.5f + 0.5f * d.x, 0.5f + 0.5f * d.y}});
    }
    for (int i = 0; i < segments; ++i) {
        // Vertex 0 is the centre, so the rim starts at 1. The remainder closes the ring: with 8
        // segments the last triangle joins rim vertices 8 and 1.
        const auto a = static_cast<std::uint32_t>(1 + i), b = static_cast<std::uint32_t>(1 + (i + 1) % segments);
        // Angles run clockwise seen from above (+z towards +x), so (centre, a, b) faces +y.
        m.indices.insert(m.indices.end(), {0u, a, b});
    }
    return m;
}

MeshData MakeSphere(float radius, int rings, int segments) {
    rings = std::max(rings, 2);
    segments = std::max(segments, 3);
    MeshData m;
    for (int r = 0; r <= rings; ++r) {
        const float polar = glm::pi<float>() * static_cast<float>(r) / static_cast<float>(rings);
        // One vertex more than there are segments: the first and last share a position but have u
        // = 0 and u = 1, so a texture does not run backwards across the seam.
        for (int s = 0; s <= segments; ++s) {
            const float az = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
            const glm::vec3 n(std::sin(polar) * std::sin(az), std::cos(polar), std::sin(polar) * std::cos(az));
            m.vertices.push_back({n * radius, n, {static_cast<float>(s) / segments, static_cast<float>(r) / rings}});
        }
    }
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            // Rows are segments + 1 vertices apart, counting the doubled seam. At the poles a
            // whole row falls on one point, so the triangle with two corners there is left out: 2
            // rings of 3 segments give 12 vertices and 6 triangles.
            const auto a = static_cast<std::uint32_t>(r) * row + static_cast<std::uint32_t>(s);
            const auto b = a + row;  // one ring further down
            // Going down the rings and clockwise round (seen from above) faces outwards in this order.
            if (r != 0) m.indices.insert(m.indices.end(), {a, b, a + 1});
            if (r != rings - 1) m.indices.insert(m.indices.end(), {a + 1, b, b + 1});
        }
    }
    return m;
}

// Turns a profile of (radius, height) points round the y axis. The direction of the profile
// decides the outside: going up faces away from the axis, going down faces towards it. Fewer than
// two points give an empty mesh.
MeshData MakeLathe(const std::vector<glm::vec2>& profile, int segments) {
    segments = std::max(segments, 3);
    MeshData m;
    if (profile.size() < 2) return m;
    for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
        const glm::vec2 p0 = profile[i], p1 = profile[i + 1];
        // The profile's outward normal in (radius, height); flat shading per band keeps edges crisp.
        const glm::vec2 along = p1 - p0;
        // From (1, 0) up to (1, 2), `along` is (0, 2) and `out` is (2, 0), straight away from the
        // axis. Repeated points have no direction, so their band is skipped before the normalize
        // could divide by zero.
        glm::vec2 out(along.y, -along.x);
        if (glm::length(out) < 1e-6f) continue;
        out = glm::normalize(out);
        for (int s = 0; s < segments; ++s) {
            const float a0 = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
            const float a1 = glm::two_pi<float>() * static_cast<float>(s + 1) / static_cast<float>(segments);
            const float am = 0.5f * (a0 + a1);
            auto at = [](glm::vec2 p, float a) { return glm::vec3(p.x * std::sin(a), p.y, p.x * std::cos(a)); };
            // The normal is taken at the middle angle, since the flat facet between a0 and a1
            // faces that way.
            const glm::vec3 n = glm::normalize(glm::vec3(out.x * std::sin(am), out.y, out.x * std::cos(am)));
            const glm::vec3 q[4] = {at(p0, a0), at(p0, a1), at(p1, a1), at(p1, a0)};
            if (p0.x <= 1e-6f || p1.x <= 1e-6f) {
                // A band that closes on the axis is a fan of triangles, not quads.
                const auto base = static_cast<std::uint32_t>(m.vertices.size());
                const bool bottomOnAxis = p0.x <= 1e-6f;
                // Two of the four corners coincide on the axis; one of them is dropped, the upper
                // or lower pair depending on which end closes.
                const glm::vec3 t[3] = {q[0], bottomOnAxis ? q[2] : q[1], bottomOnAxis ? q[3] : q[2]};
                for (const auto& p : t) m.vertices.push_back({p, n, {0, 0}});
                if (glm::dot(glm::cross(t[1] - t[0], t[2] - t[0]), n) >= 0.0f)
                    m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
                else
                    m.indices.insert(m.indices.end(), {base, base + 2, base + 1});
                continue;
            }
            AddQuad(m, q[0], q[1], q[2], q[3], n);
        }
    }
    return m;
}

MeshData MakeQuad(glm::vec2 size) {
    const glm::vec2 h = size * 0.5f;
    MeshData m;
    const glm::vec3 n(0, 0, -1);
    m.vertices = {{{-h.x, -h.y, 0}, n, {0, 0}}, {{h.x, -h.y, 0}, n, {1, 0}}, {{h.x, h.y, 0}, n, {1, 1}}, {{-h.x, h.y, 0}, n, {0, 1}}};
    // cross(b - a, c - a) must point along -z.
    m.indices = {0, 2, 1, 0, 3, 2};
    return m;
}

// Builds a strip through `points` that is turned towards `eye`, with two vertices a point shared
// by the quads on either side. It fits that eye position only, so a moved camera needs a new mesh.
MeshData MakeRibbon(const std::vector<glm::vec3>& points, const std::vector<float>& widths,
                    const std::vector<glm::vec4>& colors, glm::vec3 eye) {
    MeshData m;
    if (points.size() < 2) return m;
    // Short lists repeat their last entry and empty ones use the fallback: widths {0.2, 0.4} over
    // five points give 0.2, then 0.4 four times.
    auto at = [](const auto& list, std::size_t i, auto fallback) { return list.empty() ? fallback : list[std::min(i, list.size() - 1)]; };
    for (std::size_t i = 0; i < points.size(); ++i) {
        const glm::vec3 p = points[i];
        // The direction runs from the previous point to the next, which smooths the bends; the two
        // ends have only one neighbour and use themselves for the other.
        const glm::vec3 along = points[std::min(i + 1, points.size() - 1)] - points[i == 0 ? 0 : i - 1];
        const glm::vec3 toEye = eye - p;
        glm::vec3 side = glm::cross(along, toEye);
        // The cross product vanishes when the strip runs straight at the eye or its points
        // coincide. World up is tried next, then a fixed axis, so the normalize never sees a zero
        // vector.
        if (glm::length(side) < 1e-6f) side = glm::cross(along, glm::vec3(0, 1, 0));
        if (glm::length(side) < 1e-6f) side = glm::vec3(1, 0, 0);
        side = glm::normalize(side) * (0.5f * at(widths, i, 0.1f));
        const glm::vec3 n = glm::length(toEye) > 1e-6f ? glm::normalize(toEye) : glm::vec3(0, 1, 0);
        const glm::vec4 c = at(colors, i, glm::vec4(1.0f));
        const float v = static_cast<float>(i) / static_cast<float>(points.size() - 1);
        m.vertices.push_back({p - side, n, {0, v}, c});
        m.vertices.push_back({p + side, n, {1, v}, c});
    }
    for (std::uint32_t i = 0; i + 1 < points.size(); ++i) {
        const std::uint32_t a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
        // Face the eye: flip each quad whose winding points away from it.
        const glm::vec3 face = glm::cross(m.vertices[b].position - m.vertices[a].position, m.vertices[c].position - m.vertices[a].position);
        if (glm::dot(face, m.vertices[a].normal) >= 0.0f)
            m.indices.insert(m.indices.end(), {a, b, c, b, d, c});
        else
            m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
    }
    return m;
}

// Twice the area by the shoelace sum, positive for a counter-clockwise outline: the unit square
// gives 2, and -2 when reversed.
float SignedArea2(const std::vector<glm::vec2>& outline) {
    float sum = 0.0f;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const glm::vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

// Expects a counter-clockwise outline and returns triples of indices into it, wound the same way.
// A simple outline of n points gives up to n - 2 triangles.
std::vector<std::uint32_t> TriangulatePolygon(const std::vector<glm::vec2>& outline) {
    std::vector<std::uint32_t> out;
    if (outline.size() < 3) return out;
    std::vector<std::uint32_t> left(outline.size());
    for (std::size_t i = 0; i < left.size(); ++i) left[i] = static_cast<std::uint32_t>(i);
    // Ear clipping: O(n^2) is fine for the hand-made outlines of ships and icons.
    std::size_t guard = left.size() * left.size();
    std::size_t i = 0;
    while (left.size() > 3 && guard-- > 0) {
        const std::size_t n = left.size();
        const auto ia = left[(i + n - 1) % n], ib = left[i % n], ic = left[(i + 1) % n];
        const glm::vec2 a = outline[ia], b = outline[ib], c = outline[ic];
        // An ear needs a strictly left-turning corner with no other remaining point in its
        // triangle. In the L (0,0) (2,0) (2,1) (1,1) (1,2) (0,2), corner 0 fails because (1,1)
        // lies on the line from (0,2) to (2,0); corner 1 passes and gives 0, 1, 2.
        bool ear = Cross2(a, b, c) > 0.0f;
        for (std::size_t k = 0; ear && k < n; ++k) {
            const auto ik = left[k];
            if (ik == ia || ik == ib || ik == ic) continue;
            if (InsideTriangle(outline[ik], a, b, c)) ear = false;
        }
        if (ear) {
            out.insert(out.end(), {ia, ib, ic});
            // `i` stays put, since the erase moves the following corner into its place.
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i % n));
        } else {
            ++i;
        }
    }
    // When no ear can be found, as with a crossing outline, the guard ends the loop with more than
    // three points left, and only the triangles cut so far are returned.
    if (left.size() == 3) out.insert(out.end(), {left[0], left[1], left[2]});
    return out;
}

// Raises an outline in (x, z) from y = 0 to `height`, which must be positive for the upper cap to
// face up. The outline may run either way round.
MeshData MakeExtrusion(const std::vector<glm::vec2>& given, float height) {
    MeshData m;
    if (given.size() < 3) return m;
    std::vector<glm::vec2> outline = given;
    // Without this a clockwise outline would yield no ears and side normals pointing inwards.
    if (SignedArea2(outline) < 0.0f) std::reverse(outline.begin(), outline.end());
    const auto tris = TriangulatePolygon(outline);

    // Caps: a positive-area (x, z) triangle's cross product points down (-y).
    for (float y : {0.0f, height}) {
        const bool top = y > 0.0f;
        const glm::vec3 n(0, top ? 1.0f : -1.0f, 0);
        const auto base = static_cast<std::uint32_t>(m.vertices.size());
        // The caps have their own vertices, apart from the sides', because their normals differ.
        // Texture coordinates are the outline's own units, not 0 to 1.
        for (auto p : outline) m.vertices.push_back({{p.x, y, p.y}, n, {p.x, p.y}});
        for (std::size_t t = 0; t < tris.size(); t += 3) {
            if (top)
                m.indices.insert(m.indices.end(), {base + tris[t], base + tris[t + 2], base + tris[t + 1]});
            else
                m.indices.insert(m.indices.end(), {base + tris[t], base + tris[t + 1], base + tris[t + 2]});
        }
    }
    // Sides, flat-shaded per edge.
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const glm::vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
        const glm::vec2 e = b - a;
        if (glm::length(e) < 1e-6f) continue;
        // Outward for a positive-area outline is to the right of the edge: (e.z, -e.x).
        const glm::vec3 n = glm::normalize(glm::vec3(e.y, 0.0f, -e.x));
        AddQuad(m, {a.x, 0, a.y}, {b.x, 0, b.y}, {b.x, height, b.y}, {a.x, height, a.y}, n);
    }
    return m;
}

}  // namespace engine
