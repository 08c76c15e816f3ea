#pragma once

#include "core/startup/bootstrap_initialized.h"
#include "engine/task/task.h"
#include "scenes/replay/replay_keeper.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine::ui {
class Button;
class Text;
class Widget;
}  // namespace engine::ui

namespace Velkor {

class ReplayPlayer;

// The Replays screen ("Replays"): the matches the data directory keeps, newest first, each with
// its mode, result, length and date; choosing one watches it.
class ReplaysUI : public BootstrapInitialized {
public:
    static constexpr const char* kSceneName = "Replays";

    std::vector<ReplayKeeper::Entry> entries;  // as listed
    std::vector<engine::ui::Button*> rows;
    engine::ui::Text* emptyText = nullptr;

    void OnBootstrapInitialized() override;

    // Watches the replay at `path`; false, with the reason said to the person, when it can't be.
    bool Watch(const std::filesystem::path& path);
    void OnClickBack();
    // Watches the match under way that has run longest, a few seconds behind its players.
    engine::Task<void> OnClickLive();
    engine::ui::Button* liveButton = nullptr;

    // One row's text: "TeamSoccer  Win  1:28  2027-01-03 00:48", the date below on two lines.
    static std::string RowText(const ReplaySummary& summary, bool twoLines);

private:
    void Build(engine::ui::Widget& root);
    void WatchNow(std::shared_ptr<ReplayPlayer> player);
};

}  // namespace Velkor
