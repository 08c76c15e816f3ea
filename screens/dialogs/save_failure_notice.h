#pragma once

#include "engine/object/object.h"
#include "engine/scene/component.h"
#include "engine/util/event.h"

#include <optional>
#include <string>

namespace Velkor {

class UserManager;

// Tells the person in a message box that their progress could not be stored. Once per spell of
// failures: the manager keeps retrying by itself, so the next notice waits until a save succeeded
// and another failed. A failure while another window is up waits for it to close.
class SaveFailureNotice : public engine::Component {
public:
    // What the message box says for a failure's reason.
    static std::string Text(const std::string& reason);
    static constexpr const char* kRetryLabel = "Retry now";  // beside OK, which leaves it to the retries

    void Update() override;
    void OnDestroy() override;

private:
    engine::Ref<UserManager> users_;
    engine::Event<>::Token token_ = 0;
    bool told_ = false;
    std::optional<std::string> waiting_;  // a reason not shown yet
};

}  // namespace Velkor
