/*
 * Routes a press of the back key to the screens that may answer it. The manager offers one shared
 * event to the handlers of the start-up object's tree, then to those of the active scene, and
 * stops once it is consumed. If nobody consumes it, the default handler runs, which Awake sets to
 * the quit question.
 */
#include "screens/dialogs/escape_key.h"

#include "core/startup/bootstrap.h"
#include "core/util/scene_tree_extensions.h"
#include "engine/loop/application.h"
#include "engine/scene/game_object.h"
#include "screens/dialogs/message_box.h"
#include "screens/kit/screen_hooks.h"

namespace Velkor {
namespace {
engine::AppLocal<engine::Ref<EscapeKeyManager>> manager;
}  // namespace

// Callbacks run in the order they were added, and those after the one that takes the key are not
// called.
void EscapeKeyHandler::HandleEscapeKey(EscapeKeyEvent& event) {
    for (auto& callback : OnEscapeKeyDown) {
        if (event.consumed) break;
        callback(event);
    }
}

void AddBackKeyAction(engine::GameObject& screen, std::function<void()> action) {
    screen.AddComponent<EscapeKeyHandler>()->OnEscapeKeyDown.push_back([action = std::move(action)](EscapeKeyEvent& e) {
        if (e.Take()) action();
    });
}

void EscapeKeyManager::Awake() {
    if (auto* slot = manager.Find()) *slot = engine::Ref<EscapeKeyManager>(this);
    defaultEscapeKeyHandler = [] { AskApplicationQuit(); };
}

void EscapeKeyManager::OnDestroy() {
    // Clears the slot only if it still names this manager, so a newer one that has registered
    // stays reachable.
    if (auto* slot = manager.Find(); slot && slot->get() == this) *slot = engine::Ref<EscapeKeyManager>();
}

EscapeKeyManager* EscapeKeyManager::Instance() {
    auto* slot = manager.Find();
    return slot ? slot->get() : nullptr;
}

bool EscapeKeyManager::Press() {
    // The event is reused from press to press; without this reset, one taken press would block all
    // later ones.
    escapeKeyEvent.consumed = false;
    auto visit = [this](engine::GameObject& object) {
        for (auto* handler : object.GetComponents<EscapeKeyHandlerBase>()) {
            if (!handler->enabled()) continue;
            handler->HandleEscapeKey(escapeKeyEvent);
            // False tells the walk to stop, true to go on to the next object.
            if (escapeKeyEvent.consumed) return false;
        }
        return true;
    };
    if (auto* bootstrap = Bootstrap::Instance())
        SceneTreeExtensions::ApplyRecursivelyOnDescendants(&bootstrap->gameObject(), visit, false, true, true);
    if (!escapeKeyEvent.consumed)
        SceneTreeExtensions::ApplyRecursivelyOnDescendants(engine::Application::Current().scenes().GetActiveScene(), visit,
                                                           false, true, true);
    if (escapeKeyEvent.consumed) return true;
    if (defaultEscapeKeyHandler) defaultEscapeKeyHandler();
    return false;
}

void EscapeKeyManager::AskApplicationQuit() {
    auto* box = MessageBox::Instance();
    if (!box) return;
    box->focusCancelNext = true;
    auto answer = box->Show({"Quit Velkor?", "Yes", "No"});
    answer.OnCompleted([answer] {
        // A wait that ended in an error has no answer to read, so it does not quit.
        if (answer.IsFaulted()) {
            (void)answer.Error();
            return;
        }
        if (answer.Result() && Hooks().quit) Hooks().quit();
    });
}

// A held Escape counts once, as its repeats are refused.
bool IsBackKey(const engine::InputEvent& e) {
    using T = engine::InputEvent::Type;
    return (e.type == T::KeyDown && e.key == engine::Key::Escape && !e.repeat) ||
           (e.type == T::PadButtonDown && (e.padButton == engine::PadButton::East || e.padButton == engine::PadButton::Start));
}

// True means the press was routed, even if no handler took it and the default ran. Only a missing
// manager gives false.
bool HandleBackKey() {
    auto* keys = EscapeKeyManager::Instance();
    if (!keys) return false;
    keys->Press();
    return true;
}

bool HandleBackKeyEvent(const engine::InputEvent& event) { return IsBackKey(event) && HandleBackKey(); }

}  // namespace Velkor
