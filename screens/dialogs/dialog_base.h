#pragma once

#include "core/startup/singleton.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/task/task.h"
#include "engine/ui/ui_layer.h"
#include "screens/dialogs/escape_key.h"

#include <exception>
#include <optional>
#include <vector>

namespace Velkor {

// What every modal window shares: the widgets behind it stop taking input while it shows, and it
// takes the focus.
class DialogWindow {
public:
    // Builds the dimmed backdrop and the window panel in `layer` (nothing without an interface).
    engine::ui::Widget* BuildFrame(engine::ui::Widget* layer, glm::vec2 size);
    void Block();
    void Unblock();
    void FocusFirst(engine::ui::Widget* preferred);
    engine::ui::Widget* window() const { return window_; }

private:
    engine::ui::Widget* layer_ = nullptr;
    engine::ui::Widget* window_ = nullptr;
    std::vector<engine::ui::Widget*> blocked_;
};

// A modal window shown with arguments, whose result completes when it closes. One showing is
// pending at a time: showing again cancels the earlier caller's wait.
template <typename TResult, typename TArgs, typename TSelf>
class DialogBase : public Singleton<TSelf> {
public:
    engine::GameObject* mainView = nullptr;
    engine::GameObject& MainView() { return mainView ? *mainView : this->gameObject(); }
    bool showing() const { return taskSource_.has_value(); }
    // The window's widget; null without an interface.
    engine::ui::Widget* window() const { return frame.window(); }

    void Awake() override {
        Singleton<TSelf>::Awake();
        if (!this->IsSurvivor() || taskSource_) return;
        auto* layer = this->gameObject().template GetComponent<engine::ui::UiLayer>();
        layerWidget_ = layer ? layer->widget() : nullptr;
        auto* keys = this->gameObject().template AddComponent<EscapeKeyHandler>();
        keys->OnEscapeKeyDown.push_back([this](EscapeKeyEvent& e) { OnEscapeKeyPressed(e); });
        OnAwake();
        MainView().SetActive(false);
    }

    engine::Task<TResult> Show(TArgs args = {}) {
        if (taskSource_) {
            auto old = *taskSource_;
            taskSource_.reset();
            old.SetException(std::make_exception_ptr(engine::TaskCancelled()));
        }
        taskSource_.emplace();
        auto task = taskSource_->GetTask();
        auto shown = OnShow(std::move(args));
        shown.OnCompleted([this, shown, ref = engine::Ref<TSelf>(static_cast<TSelf*>(this))] {
            if (!ref) return;
            if (shown.IsFaulted()) {
                try {
                    std::rethrow_exception(shown.Error());
                } catch (const std::exception& e) {
                    engine::Log::Error(e.what());
                }
                return;
            }
            if (shown.Result()) {
                MainView().SetActive(true);
                frame.Block();
                frame.FocusFirst(firstFocus);
            }
        });
        return task;
    }

    void Close(TResult result) {
        if (taskSource_) {
            auto source = *taskSource_;
            taskSource_.reset();
            source.SetResult(std::move(result));
        }
        OnClose(result);
        frame.Unblock();
        MainView().SetActive(false);
    }

protected:
    virtual void OnAwake() {}
    virtual engine::Task<bool> OnShow(TArgs args) = 0;
    virtual void OnClose(const TResult& /*result*/) {}
    virtual void OnEscapeKeyPressed(EscapeKeyEvent& /*event*/) {}

    engine::ui::Widget* layerWidget_ = nullptr;
    DialogWindow frame;
    engine::ui::Widget* firstFocus = nullptr;

private:
    std::optional<engine::CompletionSource<TResult>> taskSource_;
};

}  // namespace Velkor
