#pragma once

#include "engine/input/input_event.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

#include <functional>
#include <vector>

namespace Velkor {

// One press of the back key, handed from the front of the screen to the back until one takes it.
struct EscapeKeyEvent {
    bool consumed = false;
    // Takes the key unless something in front already did; true when this caller has it.
    bool Take() {
        if (consumed) return false;
        consumed = true;
        return true;
    }
};

// Something on screen that may answer the back key; the base ignores it.
class EscapeKeyHandlerBase : public engine::Component {
public:
    virtual void HandleEscapeKey(EscapeKeyEvent& /*event*/) {}
};

// Takes the back key so nothing behind it sees it.
class EscapeKeyBlock : public EscapeKeyHandlerBase {
public:
    void HandleEscapeKey(EscapeKeyEvent& event) override { event.consumed = true; }
};

// Passes the back key to its callbacks, which may or may not take it.
class EscapeKeyHandler : public EscapeKeyHandlerBase {
public:
    std::vector<std::function<void(EscapeKeyEvent&)>> OnEscapeKeyDown;
    void HandleEscapeKey(EscapeKeyEvent& event) override;
};

// Gives a screen the back key (when nothing in front takes it) for `action`.
void AddBackKeyAction(engine::GameObject& screen, std::function<void()> action);

// Routes the back key: the start-up object's tree first, then the scene's, the most deeply
// nested and last-made active object first; when nothing takes it, the default (the quit question).
class EscapeKeyManager : public engine::Component {
public:
    std::function<void()> defaultEscapeKeyHandler;
    EscapeKeyEvent escapeKeyEvent;

    void Awake() override;
    void OnDestroy() override;
    static EscapeKeyManager* Instance();

    // One press; true when a handler on screen took it (false: the default ran).
    bool Press();
    // Asks "Quit Velkor?" (No focused) and on Yes calls the program's quit hook.
    static void AskApplicationQuit();
};

// Escape, or a controller's east button or Start, pressed (not a repeat).
bool IsBackKey(const engine::InputEvent& event);
// The program's entry for a back key the interface did not take; false when no screen runs.
bool HandleBackKey();
// The same as an event filter: true when `event` was the back key and was handled.
bool HandleBackKeyEvent(const engine::InputEvent& event);

}  // namespace Velkor
