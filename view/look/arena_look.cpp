/*
 * Turns the arena's measurements into meshes centred on the origin, with the floor's top at y = 0,
 * and hangs them under one scene object. BuildArenaLook runs the builders in turn and gives each
 * mesh its own child object. Colours are written into the vertices, which lets the floor, its
 * markings and the walls share the lit material, while the edges take the unlit one.
 */
#include "view/look/arena_look.h"

#include "engine/scene/game_object.h"
#include "engine/scene_render/mesh_renderer.h"
#include "view/look/palette.h"
#include "view/look/view_assets.h"

#include <algorithm>
#include <cmath>

namespace Velkor {
namespace {

// The box is painted before it is appended, because inside `into` its vertices can no longer be
// told from those of earlier parts.
void AddBox(engine::MeshData& into, glm::vec3 size, glm::vec3 at, glm::vec4 color) {
    engine::MeshData box = engine::MakeBox(size);
    for (auto& v : box.vertices) v.color = color;
    into.Append(box, at);
}

}  // namespace

std::vector<engine::MeshData> MakeArenaFloorTiles(const ArenaLayout& l) {
    constexpr float kTile = 24.0f;  // twice the ball's light's reach
    const float margin = l.wallThickness * 2.0f + l.goalDepth;
    const glm::vec3 size{(l.halfLength + margin) * 2.0f, 1.0f, (l.halfWidth + margin) * 2.0f};
    // With the default layout the margin is 12, so the slab is 124 by 84 and splits into 5 by 4
    // tiles: 124 / 24 rounds to 5, and 84 / 24 = 3.5 rounds up. However small the arena, each axis
    // keeps at least one tile.
    auto tiles = engine::MakeBoxTiles(size, std::max(1, int(std::lround(size.x / kTile))), std::max(1, int(std::lround(size.z / kTile))));
    for (auto& tile : tiles) {
        engine::MeshData placed;
        // Lowering the slab by half its thickness puts its top face at y = 0, the level the
        // markings are laid on.
        placed.Append(tile, {0, -0.5f, 0});
        for (auto& v : placed.vertices) v.color = Palette::Floor;
        tile = std::move(placed);
    }
    return tiles;
}

engine::MeshData MakeArenaMarkings(const ArenaLayout& l) {
    engine::MeshData m;
    constexpr float kGrid = 5.0f, kLine = 0.12f;
    // The lines start one step in from one wall and stop before the other, so none lies along a
    // wall: by default x runs from -45 to 45.
    for (float x = -l.halfLength + kGrid; x < l.halfLength; x += kGrid)
        AddBox(m, {kLine, 0.02f, l.halfWidth * 2.0f}, {x, 0.0f, 0}, Palette::Grid);
    for (float z = -l.halfWidth + kGrid; z < l.halfWidth; z += kGrid)
        AddBox(m, {l.halfLength * 2.0f, 0.02f, kLine}, {0, 0.0f, z}, Palette::Grid);
    // Half-way line and centre circle.
    AddBox(m, {0.4f, 0.04f, l.halfWidth * 2.0f}, {0, 0.01f, 0}, Palette::Lines);
    engine::MeshData circle = MakeRing(8.6f, 9.0f, 48);
    for (auto& v : circle.vertices) v.color = Palette::Lines;
    m.Append(circle, {0, 0.03f, 0});
    if (l.goals) {
        for (float side : {-1.0f, 1.0f}) {
            const glm::vec4 mouth = Palette::TeamColor(side < 0 ? Team::Blue : Team::Red);
            AddBox(m, {l.goalDepth, 0.04f, l.goalHalfWidth * 2.0f}, {side * (l.halfLength + l.goalDepth * 0.5f), 0.01f, 0},
                   mouth * glm::vec4(0.55f, 0.55f, 0.55f, 1.0f));
            AddBox(m, {0.4f, 0.05f, l.goalHalfWidth * 2.0f}, {side * (l.halfLength - 0.2f), 0.02f, 0}, Palette::Lines);
        }
    }
    return m;
}

std::vector<engine::MeshData> MakeArenaWalls(const ArenaLayout& l) {
    std::vector<engine::MeshData> walls;
    auto wall = [&](glm::vec3 size, glm::vec3 at) { AddBox(walls.emplace_back(), size, at, Palette::WallTop); };
    const float h = 2.0f, t = l.wallThickness;
    // The long walls reach past the corners by a wall's thickness at each end, 108 units in all by
    // default, so the end walls fill no more than the inner width.
    const float spanX = (l.halfLength + t) * 2.0f;
    for (float side : {-1.0f, 1.0f}) wall({spanX, h, t}, {0, h * 0.5f, side * (l.halfWidth + t * 0.5f)});
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * (l.halfLength + t * 0.5f);
        if (!l.goals) {
            wall({t, h, l.halfWidth * 2.0f}, {x, h * 0.5f, 0});
            continue;
        }
        // Two posts either side of the goal mouth, and the back of the goal behind it.
        const float post = l.halfWidth - l.goalHalfWidth;
        // By default a post is 30 - 10 = 20 long and centred at z = 20, filling 10 to 30 and
        // leaving the mouth open from -10 to 10.
        for (float zs : {-1.0f, 1.0f}) wall({t, h, post}, {x, h * 0.5f, zs * (l.goalHalfWidth + post * 0.5f)});
        wall({t, h, l.goalHalfWidth * 2.0f}, {side * (l.halfLength + l.goalDepth + t * 0.5f), h * 0.5f, 0});
    }
    return walls;
}

engine::MeshData MakeArenaEdges(const ArenaLayout& l, std::optional<glm::vec4> oneColor, float width) {
    engine::MeshData m;
    // The strips sit at the walls' top, 2.0 high, and widen outwards from the inner face, so a
    // larger `width` does not reach into the field.
    const float y = 2.02f, w = width;
    auto sideColor = [&](float x) {
        if (oneColor) return *oneColor;
        return !l.goals ? Palette::Lines : Palette::TeamColor(x < 0 ? Team::Blue : Team::Red);
    };
    for (float side : {-1.0f, 1.0f})
        for (float half : {-1.0f, 1.0f})
            AddBox(m, {l.halfLength, 0.05f, w}, {half * l.halfLength * 0.5f, y, side * (l.halfWidth + w * 0.5f)}, sideColor(half));
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * (l.halfLength + w * 0.5f);
        if (!l.goals) {
            AddBox(m, {w, 0.05f, l.halfWidth * 2.0f}, {x, y, 0}, sideColor(side));
            continue;
        }
        const float post = l.halfWidth - l.goalHalfWidth;
        for (float zs : {-1.0f, 1.0f}) AddBox(m, {w, 0.05f, post}, {x, y, zs * (l.goalHalfWidth + post * 0.5f)}, sideColor(side));
    }
    return m;
}

engine::GameObject* BuildArenaLook(const ArenaLayout& layout, engine::GameObject* parent) {
    auto& assets = ViewAssets::Get();
    auto* arena = engine::GameObject::Create("ArenaLook", parent);
    auto add = [&](const char* name, engine::MeshData mesh, std::shared_ptr<engine::Material> material) {
        auto* o = engine::GameObject::Create(name, arena);
        o->AddComponent<engine::MeshRenderer>(std::make_shared<engine::MeshData>(std::move(mesh)), std::move(material));
    };
    for (auto& tile : MakeArenaFloorTiles(layout)) add("FloorTile", std::move(tile), assets.lit);
    add("Floor", MakeArenaMarkings(layout), assets.lit);
    for (auto& wall : MakeArenaWalls(layout)) add("Wall", std::move(wall), assets.lit);
    // GameManagerView::MakeDodgeBallWall finds this object by its name, so the two must change
    // together.
    add("WallEdges", MakeArenaEdges(layout), assets.unlit);
    return arena;
}

}  // namespace Velkor
