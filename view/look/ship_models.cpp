/*
 * Builds ship meshes in code from a top-view outline for each character. MakeShip extrudes that
 * outline twice, as a wide rim in the trim colour and as the hull, then adds a cockpit and the
 * character's accent parts. Each part is coloured in its vertices before it is appended, so the
 * whole ship stays one mesh.
 */
#include "view/look/ship_models.h"

#include <cmath>

namespace Velkor {
namespace {

constexpr glm::vec4 kCockpit{0.10f, 0.16f, 0.24f, 1.0f};

// Takes the mesh by value, so a freshly made part can be coloured and handed on in one expression.
engine::MeshData Colored(engine::MeshData mesh, glm::vec4 color) {
    for (auto& v : mesh.vertices) v.color = color;
    return mesh;
}

std::vector<glm::vec2> Scaled(std::vector<glm::vec2> outline, float k) {
    for (auto& p : outline) p *= k;
    return outline;
}

std::vector<glm::vec2> Ellipse(float rx, float rz, int n) {
    std::vector<glm::vec2> out;
    for (int i = 0; i < n; ++i) {
        // The angle is measured from +z towards +x: point 0 is the nose at (0, rz), and with 16
        // points number 4 lies at (rx, 0).
        const float a = 6.2831853f * float(i) / float(n);
        out.push_back({rx * std::sin(a), rz * std::cos(a)});
    }
    return out;
}

}  // namespace

// The points run from the nose side towards +x and round to -x, in the same direction as Ellipse,
// and are mirrored about x = 0. A new outline should keep that order, since MakeShip extrudes them
// all the same way. An unlisted character gets a plain eight-sided shape.
std::vector<glm::vec2> ShipOutline(CharacterId character) {
    switch (character) {
        case CharacterId::Bomber: return Ellipse(2.0f, 1.9f, 16);
        case CharacterId::Defender:
            return {{-1.2f, 2.3f}, {1.2f, 2.3f}, {2.4f, 1.4f}, {2.0f, -0.9f}, {0.0f, -2.3f}, {-2.0f, -0.9f}, {-2.4f, 1.4f}};
        case CharacterId::Cruiser:
            return {{0.0f, 3.2f}, {0.7f, 1.6f}, {0.8f, -2.0f}, {0.4f, -2.8f}, {-0.4f, -2.8f}, {-0.8f, -2.0f}, {-0.7f, 1.6f}};
        case CharacterId::Fighter:
            return {{0.0f, 3.0f}, {0.6f, 0.9f}, {2.8f, -1.9f}, {2.3f, -2.3f}, {0.5f, -1.3f}, {0.0f, -1.7f}, {-0.5f, -1.3f}, {-2.3f, -2.3f}, {-2.8f, -1.9f}, {-0.6f, 0.9f}};
        case CharacterId::Stealth:
            return {{0.0f, 2.8f}, {2.6f, -0.2f}, {1.0f, -1.2f}, {0.0f, -0.7f}, {-1.0f, -1.2f}, {-2.6f, -0.2f}};
        case CharacterId::Jumper:
            return {{0.0f, 1.7f}, {1.3f, 1.1f}, {1.5f, -1.2f}, {-1.5f, -1.2f}, {-1.3f, 1.1f}};
        default: return Ellipse(1.6f, 1.6f, 8);
    }
}

engine::MeshData MakeShip(CharacterId character, glm::vec4 hull, glm::vec4 trim) {
    const auto outline = ShipOutline(character);
    // The stealth ship gets a lower hull, a thinner rim and a smaller cockpit set further forward.
    const bool flat = character == CharacterId::Stealth;
    const float height = flat ? 0.45f : 0.8f;
    engine::MeshData ship;
    // The rim: a slightly larger, lower copy of the outline, so the team colour rings the hull.
    ship.Append(Colored(engine::MakeExtrusion(Scaled(outline, flat ? 1.08f : 1.14f), height * 0.55f), trim));
    // At the usual height of 0.8 the rim is 0.44 high, so the hull stands clear of it; the small
    // lift also keeps their bottom faces apart.
    ship.Append(Colored(engine::MakeExtrusion(outline, height), hull), {0.0f, 0.05f, 0.0f});
    // The flat ship's cockpit takes the trim colour instead of the dark glass.
    const glm::vec4 glass = flat ? trim : kCockpit;
    ship.Append(Colored(engine::MakeSphere(flat ? 0.45f : 0.7f, 6, 10), glass), {0.0f, height, flat ? 0.6f : 0.3f});
    // The accent part tells the characters apart beyond their outline, and paired parts are
    // mirrored in x. An unlisted character keeps just rim, hull and cockpit.
    switch (character) {
        case CharacterId::Bomber:
            for (float x : {-2.3f, 2.3f}) ship.Append(Colored(engine::MakeSphere(0.75f, 6, 10), trim), {x, 0.5f, -0.2f});
            break;
        case CharacterId::Defender:
            ship.Append(Colored(engine::MakeBox({3.6f, 0.5f, 0.5f}), trim), {0.0f, height + 0.1f, 1.9f});
            break;
        case CharacterId::Cruiser:
            for (float x : {-0.9f, 0.9f}) ship.Append(Colored(engine::MakeBox({0.25f, 1.1f, 1.2f}), trim), {x, 0.8f, -2.1f});
            break;
        case CharacterId::Fighter:
            ship.Append(Colored(engine::MakeBox({0.25f, 0.25f, 1.6f}), trim), {0.0f, height + 0.1f, 2.4f});
            break;
        case CharacterId::Stealth:
            ship.Append(Colored(engine::MakeBox({5.0f, 0.12f, 0.12f}), trim), {0.0f, height + 0.06f, -0.2f});
            break;
        case CharacterId::Jumper:
            for (float x : {-0.9f, 0.9f}) ship.Append(Colored(engine::MakeBox({1.1f, 1.0f, 1.4f}), trim), {x, 0.5f, -1.6f});
            break;
        default: break;
    }
    return ship;
}

}  // namespace Velkor
