/*
 * Draws a Dear ImGui window over the game with frame timings, the scene tree and the details of
 * one picked object, using ImGui's SDL2 and OpenGL 3 backends. Create sets up ImGui's global
 * context, which HandleEvent and Draw then rely on and the destructor takes down. A click in the
 * tree stores an object's address in selected_, and Draw looks that address up in the world again
 * before it shows anything of the object. While visible_ is false, HandleEvent and Draw return
 * before touching ImGui.
 */
#include "engine/debug/dev_overlay.h"

#include "engine/platform/window.h"
#include "engine/scene/world.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace engine {
namespace {

// For a polymorphic class typeid gives the dynamic type, in mangled form. A name that won't
// demangle is returned as it is.
std::string TypeName(const Component& c) {
    const char* mangled = typeid(c).name();
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && plain ? plain : mangled;
    // __cxa_demangle hands back malloc'd memory, so it is freed once name holds a copy; free
    // accepts the null of a failed call.
    std::free(plain);
    return name;
}

// Draws one row, then recurses into the children if the node is open. The object's address is its
// ImGui ID, so objects that share a name still open and close separately.
void ObjectTree(GameObject& object, const void*& selected) {
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    const auto& children = object.transform().children();
    if (children.empty()) flags |= ImGuiTreeNodeFlags_Leaf;
    if (selected == &object) flags |= ImGuiTreeNodeFlags_Selected;
    if (!object.activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(140, 140, 140, 255));
    const bool open = ImGui::TreeNodeEx(&object, flags, "%s", object.name().c_str());
    if (!object.activeInHierarchy()) ImGui::PopStyleColor();
    if (ImGui::IsItemClicked()) selected = &object;
    if (open) {
        for (Transform* child : children) ObjectTree(child->gameObject(), selected);
        // Only a node that returned open has pushed onto ImGui's stack, so the pop belongs in this
        // branch. Leaves return open too.
        ImGui::TreePop();
    }
}

// Depth-first search by address. The pointer is compared and not dereferenced, so one whose object
// has left the tree simply gives null.
GameObject* FindSelected(GameObject& object, const void* selected) {
    if (&object == selected) return &object;
    for (Transform* child : object.transform().children())
        if (GameObject* hit = FindSelected(child->gameObject(), selected)) return hit;
    return nullptr;
}

}  // namespace

std::unique_ptr<DevOverlay> DevOverlay::Create(Window& window, std::string& error) {
    IMGUI_CHECKVERSION();
    if (ImGui::GetCurrentContext()) {
        error = "a developer overlay is already open";
        return nullptr;
    }
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // nothing written beside the game
    ImGui::StyleColorsDark();
    auto* sdlWindow = static_cast<SDL_Window*>(window.native());
    if (!ImGui_ImplSDL2_InitForOpenGL(sdlWindow, SDL_GL_GetCurrentContext()) || !ImGui_ImplOpenGL3_Init("#version 330")) {
        error = "the developer overlay could not start";
        ImGui::DestroyContext();
        return nullptr;
    }
    return std::unique_ptr<DevOverlay>(new DevOverlay());
}

DevOverlay::~DevOverlay() {
    // Reverse order of Create: the backends keep their state in the ImGui context, so it must go
    // last.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool DevOverlay::HandleEvent(const void* sdlEvent) {
    if (!visible_) return false;
    const auto* e = static_cast<const SDL_Event*>(sdlEvent);
    ImGui_ImplSDL2_ProcessEvent(e);
    // ImGui works these flags out in NewFrame, so they tell where the pointer and keyboard focus
    // were at the last drawn frame.
    const ImGuiIO& io = ImGui::GetIO();
    switch (e->type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL: return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT: return io.WantCaptureKeyboard;
        default: return false;
    }
}

void DevOverlay::Draw(const World& world, const FrameTimings& timings) {
    if (!visible_) return;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();

    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(360, 420), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Inspector")) {
        float worst = 0.0f, sum = 0.0f;
        for (float ms : timings.frameMs) {
            worst = std::max(worst, ms);
            sum += ms;
        }
        ImGui::Text("frame %.2f ms avg, %.2f worst | game %.2f ms | render %.2f ms | %d draws",
                    sum / FrameTimings::kHistory, worst, timings.updateMs, timings.renderMs, timings.drawCalls);
        // Passing next as the offset starts the plot at the oldest sample: with next at 5 it runs
        // from slot 5 round to slot 4. The scale tops out at 33 ms or the worst frame, so a 20 ms
        // peak leaves it at 33 and a 50 ms one raises it to 50.
        ImGui::PlotLines("##frames", timings.frameMs.data(), FrameTimings::kHistory, timings.next, nullptr, 0.0f,
                         std::max(33.0f, worst), ImVec2(-1, 50));
        if (!timings.passes.empty()) ImGui::TextWrapped("driver ms by pass: %s", timings.passes.c_str());
        ImGui::Separator();
        ImGui::Text("%zu objects", world.ObjectCount());
        if (ImGui::BeginChild("tree", ImVec2(0, 180), true))
            for (GameObject* root : world.Roots()) ObjectTree(*root, selected_);
        // EndChild and End are due whatever their Begin calls returned, so both stand outside the
        // ifs.
        ImGui::EndChild();

        GameObject* chosen = nullptr;
        for (GameObject* root : world.Roots())
            if ((chosen = FindSelected(*root, selected_))) break;
        if (chosen) {
            ImGui::Text("%s  (tag %s, layer %d, %s)", chosen->name().c_str(), chosen->tag().c_str(), chosen->layer(),
                        chosen->activeSelf() ? "active" : "inactive");
            const glm::vec3 p = chosen->transform().position(), r = chosen->transform().eulerAngles(),
                            s = chosen->transform().lossyScale();
            ImGui::Text("position %.2f %.2f %.2f", p.x, p.y, p.z);
            ImGui::Text("rotation %.1f %.1f %.1f", r.x, r.y, r.z);
            ImGui::Text("scale    %.2f %.2f %.2f", s.x, s.y, s.z);
            for (const auto& c : chosen->components()) ImGui::BulletText("%s", TypeName(*c).c_str());
        }
    }
    ImGui::End();

    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace engine
