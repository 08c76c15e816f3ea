/*
 * Shows where a skill will go: a straight line for a directional one, a disc with an optional arc
 * for an area one. Create builds the objects once and leaves them hidden; after that, showing
 * activates an object and rewrites its points, size and material, and hiding only deactivates it.
 * Both guides take their materials from one cache keyed by name, so repeated calls during aiming
 * reuse the same material objects.
 */
#include "controls/input_manager_view.h"

#include "engine/loop/app_local.h"
#include "engine/render/material.h"
#include "engine/scene/game_object.h"
#include "engine/scene_render/line_renderer.h"
#include "engine/scene_render/mesh_renderer.h"
#include "view/look/palette.h"
#include "view/look/view_assets.h"

#include <cstdlib>

namespace Velkor {
namespace {

engine::AppLocal<std::map<std::string, std::shared_ptr<engine::Material>>> materials;

// A little above the floor, so the guides never fight with its lines.
constexpr float kGuideLift = 0.15f;

// The point's own height is replaced, not added to, so the line and disc stay flat whatever height
// the pilot's position has.
glm::vec3 Lifted(glm::vec3 p) { return {p.x, kGuideLift, p.z}; }

}  // namespace

// Returns null when there is no cache to be found. A seven-character name starting with # is read
// as hexadecimal, so "#FF8000" becomes 0xFF8000; other names, the empty one included, get the
// default colour. The material is shared by all who ask for that name, so changing it changes
// every guide using it.
std::shared_ptr<engine::Material> GuideMaterial(const std::string& name) {
    auto* cache = materials.Find();
    if (!cache) return nullptr;
    // Indexing adds an empty entry for a new name; it is filled just below, and later calls return
    // that same pointer.
    auto& m = (*cache)[name];
    if (!m) {
        glm::vec4 color = Palette::Hex(0x56CCF2);
        if (name.size() == 7 && name[0] == '#') color = Palette::Hex(static_cast<std::uint32_t>(std::strtoul(name.c_str() + 1, nullptr, 16)));
        m = std::make_shared<engine::Material>(engine::ShaderKind::Unlit, engine::RenderQueue::Additive, color * 0.7f);
    }
    return m;
}

// The curve name is ignored. The parabola gives 0.75 at t = 0.25 and peaks at 1 at t = 0.5.
float PathHeight(const std::string& /*curve*/, float t) { return 4.0f * t * (1.0f - t); }

void AreaGuide::Awake() {
    if (pathLineRenderer) pathLineRenderer->gameObject().SetActive(false);
}

void AreaGuide::SetUp(glm::vec3 start, glm::vec3 end, float range, const std::string& areaMaterial, bool showPath,
                      const std::string& pathMaterial, const std::string& pathHeightCurve, float pathHeightScale) {
    if (areaRenderer) {
        areaRenderer->material = GuideMaterial(areaMaterial);
        auto& t = areaRenderer->gameObject().transform();
        t.SetPosition(Lifted(end));
        // The range is a radius and the scale a diameter: a range of 3 gives a scale of 6.
        t.SetLocalScale(glm::vec3(2.0f * range));
    }
    if (!showPath || !pathLineRenderer) return;
    pathLineRenderer->gameObject().SetActive(true);
    // At least one segment, so the division by n below holds for a zero or negative resolution.
    // The default of 10 gives 11 points.
    const int n = std::max(1, pathResolution);
    auto& points = pathLineRenderer->positions;
    points.assign(static_cast<std::size_t>(n) + 1, glm::vec3(0.0f));
    for (int i = 0; i <= n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        glm::vec3 p = start + (end - start) * t;
        // The arc is added on top of the straight line between the two ends, so both ends keep
        // their own heights; a height scale of 4 lifts the middle by 4.
        p.y += PathHeight(pathHeightCurve, t) * pathHeightScale;
        points[static_cast<std::size_t>(n - i)] = p;  // from the target back to the pilot
    }
    pathLineRenderer->material = GuideMaterial(pathMaterial);
}

// Builds the whole tree under the parent and returns the view component on its root. The renderers
// must be assigned to the guide before its object is activated, since AreaGuide::Awake looks at
// pathLineRenderer.
InputManagerView* InputManagerView::Create(engine::GameObject* parent) {
    auto& assets = ViewAssets::Get();
    auto* root = engine::GameObject::Create("InputManagerView", parent);
    auto* view = root->AddComponent<InputManagerView>();
    auto* line = engine::GameObject::Create("DirectionalGuide", root);
    view->lineRenderer = line->AddComponent<engine::LineRenderer>(GuideMaterial(""));
    view->lineRenderer->useWorldSpace = true;
    // Inactive while it is put together, so the guide hides its path line when it wakes.
    auto* area = engine::GameObject::Create("AreaGuide", root);
    area->SetActive(false);
    auto* guide = area->AddComponent<AreaGuide>();
    auto* disc = engine::GameObject::Create("Area", area);
    guide->areaRenderer = disc->AddComponent<engine::MeshRenderer>(assets.disc, GuideMaterial(""));
    auto* path = engine::GameObject::Create("Path", area);
    guide->pathLineRenderer = path->AddComponent<engine::LineRenderer>(GuideMaterial(""));
    guide->pathLineRenderer->useWorldSpace = true;
    guide->pathLineRenderer->startWidth = guide->pathLineRenderer->endWidth = 0.6f;
    view->areaGuide = guide;
    area->SetActive(true);
    view->Hide();
    return view;
}

// Hides again on start, so a guide shown before then does not stay up.
void InputManagerView::Start() { Hide(); }

void InputManagerView::ShowDirectionalGuide(glm::vec3 start, glm::vec3 end, float width, const std::string& material) {
    if (!lineRenderer) return;
    lineRenderer->gameObject().SetActive(true);
    lineRenderer->positions = {Lifted(start), Lifted(end)};
    lineRenderer->startWidth = width;
    auto m = GuideMaterial(material);
    // GuideMaterial returns the same pointer for the same name, so comparing pointers is enough to
    // skip a needless assignment.
    if (lineRenderer->material != m) lineRenderer->material = m;
}

void InputManagerView::HideDirectionalGuide() {
    if (lineRenderer) lineRenderer->gameObject().SetActive(false);
}

void InputManagerView::ShowAreaGuide(glm::vec3 start, glm::vec3 end, float range, const std::string& areaMaterial, bool showPath,
                                     const std::string& pathMaterial, const std::string& pathHeightCurve, float pathHeightScale) {
    if (!areaGuide) return;
    // Activated before SetUp: if this is what wakes the guide, Awake switches the path line off,
    // and SetUp must come afterwards to switch it on.
    areaGuide->gameObject().SetActive(true);
    areaGuide->SetUp(start, end, range, areaMaterial, showPath, pathMaterial, pathHeightCurve, pathHeightScale);
}

void InputManagerView::HideAreaGuide() {
    if (areaGuide) areaGuide->gameObject().SetActive(false);
}

void InputManagerView::Hide() {
    HideDirectionalGuide();
    HideAreaGuide();
}

// Shown or hidden is read from the object's own active flag, so there is no second state to keep
// in step.
bool InputManagerView::directionalGuideShown() const { return lineRenderer && lineRenderer->gameObject().activeSelf(); }
bool InputManagerView::areaGuideShown() const { return areaGuide && areaGuide->gameObject().activeSelf(); }

}  // namespace Velkor
