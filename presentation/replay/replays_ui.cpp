/*
 * Lists the kept replays and starts the watching of one, or of a live room. The entries are read
 * first, then Build makes one row for each, and the two vectors stay paired by index. A row's
 * click and the Live button each try to obtain a ReplayPlayer, and only with one in hand do they
 * go on to WatchNow, which sets up the watch and loads the match scene. A failure leaves the
 * person on this screen with a message.
 */
#include "presentation/replay/replays_ui.h"

#include "core/analytics/analytics.h"
#include "core/startup/bootstrap.h"
#include "core/util/application_info.h"
#include "engine/scene/game_object.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_layer.h"
#include "engine/ui/ui_root.h"
#include "scenes/replay/live_room_feed.h"
#include "scenes/replay/match_moment.h"
#include "scenes/replay/replay_home.h"
#include "scenes/replay/replay_player.h"
#include "scenes/replay/watch_match_context.h"
#include "scenes/runtime/next_match_context.h"
#include "screens/dialogs/escape_key.h"
#include "screens/dialogs/message_box.h"
#include "screens/kit/glyphs.h"
#include "screens/kit/owned_task.h"
#include "screens/kit/screen_hooks.h"
#include "screens/kit/widgets.h"
#include "services/cloud/cloud_backend.h"

#include <stdexcept>

namespace Velkor {

using namespace engine::ui;

namespace {

const std::string kListFunction = "listOpenRooms";
const std::string kOk = "OK";
const std::string kNothingLive = "No match is under way to watch.\nWatching one takes a server and a match that began a few seconds ago.";

// A draw, or any text other than the two names, takes the neutral colour.
glm::vec4 ResultColor(const std::string& result) {
    if (result == "Win") return style::kPositive;
    if (result == "Defeat") return style::kDanger;
    return style::kTextSecondary;
}

}  // namespace

// The length check matters: on a string shorter than 11 characters substr(11, 5) would throw. A
// date under 16 characters, an empty one included, is shown as it stands.
std::string ReplaysUI::RowText(const ReplaySummary& s, bool twoLines) {
    // "2027-01-03T00:48:03.1289730Z" as "2027-01-03 00:48".
    const std::string date = s.date.size() >= 16 ? s.date.substr(0, 10) + " " + s.date.substr(11, 5) : s.date;
    return s.mode + "   " + Kit::Colored(s.result, ResultColor(s.result)) + "   " + FormatMatchMoment(s.lengthSeconds) +
           (twoLines ? "\n" : "   ") + Kit::Colored(date + (s.online ? "  online" : ""), style::kTextSecondary);
}

void ReplaysUI::OnBootstrapInitialized() {
    Analytics::SetCurrentScreen("screen_replays");
    AddBackKeyAction(gameObject(), [this] { OnClickBack(); });
    // Coming back here from a watched match ends that watch, so a later scene does not find it as
    // the current one.
    SetCurrentWatch(nullptr);
    // Must run before Build, which makes the rows from `entries`. With no data directory the list
    // stays empty and the empty text shows instead.
    if (const auto dir = ReplaysDataDir(); !dir.empty()) entries = ReplayKeeper(dir).List();
    auto* layer = gameObject().GetComponent<UiLayer>();
    if (layer && layer->widget()) Build(*layer->widget());
}

void ReplaysUI::Build(Widget& root) {
    Kit::Backdrop(root);
    auto& screen = root.Add<Kit::Responsive>("replays", nullptr);
    screen.rect = RectTransform::Stretch();
    auto& back = Kit::SecondaryButton(screen, "back", std::string(Glyphs::kChevronLeft) + "  Back", Kit::TopLeft(32, 20, 160, 60));
    back.onClick.Subscribe([this] { OnClickBack(); });
    liveButton = &Kit::PrimaryButton(screen, "live", std::string(Glyphs::kEye) + "  Live", {});
    liveButton->onClick.Subscribe([this] { StartOwned(&gameObject(), [this] { return OnClickLive(); }); });
    auto& title = Kit::Label(screen, "title", std::string(Glyphs::kVideo) + "  Replays", {}, style::kHeading, true, HAlign::Center);
    auto& panel = Kit::Panel(screen, "list panel", {});
    auto& list = panel.Add<ScrollView>("list");
    list.rect = RectTransform::Stretch({12, 12, 12, 12});
    auto& column = list.MakeContent<LayoutGroup>("rows", LayoutGroup::Axis::Vertical);
    column.spacing = 10;
    column.padding = {8, 8, 8, 8};
    column.rect = {{0, 0}, {1, 0}, {0, 0}, {0, 0}, {0, 0}};
    for (const auto& entry : entries) {
        auto& row = Kit::SecondaryButton(column, "replay", RowText(entry.summary, false), {});
        row.label().fontSize = style::kBody;
        row.label().style.hAlign = HAlign::Left;
        row.label().rect = RectTransform::Stretch({20, 0, 20, 0});
        // The click keeps its own copy of the path, so it does not depend on the loop's reference
        // or on `entries` staying unchanged.
        const auto path = entry.path;
        row.onClick.Subscribe([this, path] { Watch(path); });
        rows.push_back(&row);
    }
    emptyText = &Kit::Label(panel, "empty", "No replays yet: every match you finish keeps one here, the last 20 of them.",
                            RectTransform::Stretch({32, 32, 32, 32}), style::kBody, false, HAlign::Center);
    emptyText->style.color = style::kTextSecondary;
    emptyText->style.wrap = true;
    Kit::SetShown(emptyText, entries.empty());
    // The title and panel are captured as pointers because the local references end with Build
    // while this callback lives on. Row i is given the text of entries[i], so neither vector may
    // be reordered, nor `entries` shortened, once the rows exist.
    screen.SetArrange([this, title = &title, panel = &panel](bool portrait) {
        const float m = style::kMargin;
        // Upright, the date goes on a line of its own.
        for (std::size_t i = 0; i < rows.size(); ++i) {
            rows[i]->rect.sizeDelta = {0, portrait ? 92.0f : 64.0f};
            Kit::SetText(&rows[i]->label(), RowText(entries[i].summary, portrait));
        }
        // A bottom inset of -80 from the top edge puts the title's lower edge at 80. With its top
        // at 20 it is 60 high, level with the two buttons, and the list below starts at 100.
        title->rect = portrait ? Kit::Span({0, 0}, {1, 0}, {200, 20, 190, -80}) : Kit::Span({0, 0}, {1, 0}, {220, 20, 220, -80});
        panel->rect = Kit::Span({0, 0}, {1, 1}, {m, 100, m, m});
        liveButton->rect = {{1, 0}, {1, 0}, {1, 0}, {-m, 20}, {portrait ? 150.0f : 180.0f, 60}};
    });
    if (auto* ui = root.ui(); ui && !rows.empty()) ui->SetFocus(rows.front(), false);
}

// Two steps can fail: Read gives its reason through `why`, and the player's constructor throws,
// which is turned into the same kind of text. Either way `player` stays null, so the one check
// below answers for both and no scene is loaded.
bool ReplaysUI::Watch(const std::filesystem::path& path) {
    PlaySfx("SFX_Click");
    std::string why;
    auto replay = ReplayFile::Read(path, ApplicationVersion(), why);
    std::shared_ptr<ReplayPlayer> player;
    if (replay) {
        try {
            player = std::make_shared<ReplayPlayer>(std::make_shared<const Replay>(std::move(*replay)));
        } catch (const std::exception& e) {
            why = path.string() + ": " + e.what();
        }
    }
    if (!player) {
        if (auto* box = MessageBox::Instance()) box->Show({"This replay can't be watched.\n" + why, "OK"});
        return false;
    }
    WatchNow(std::move(player));
    return true;
}

// The mode doubles as the name of the scene to load. It is copied first because `player` is moved
// away before the load, and both the watch and the match context are set before LoadScene so that
// the new scene can find them.
void ReplaysUI::WatchNow(std::shared_ptr<ReplayPlayer> player) {
    const std::string mode = player->summary().mode;
    SetCurrentWatch(player);
    SetNextMatchContext(WatchMatchContext(std::move(player)));
    if (auto* bootstrap = Bootstrap::Instance()) bootstrap->LoadScene(mode, "");
}

// Having no cloud, a failed call, an empty list and a feed that doesn't start all end in the same
// message, because each leaves `player` null.
engine::Task<void> ReplaysUI::OnClickLive() {
    PlaySfx("SFX_Click");
    auto cloud = ICloudBackend::Default();
    std::string path;
    if (cloud) {
        try {
            const auto listed = co_await cloud->functions().CallAsync(kListFunction, std::nullopt);
            // The one that has run longest: the most to see.
            double longest = 0.0;
            // The comparison is strict and starts from zero, so the first of equals wins and a
            // room at 0 seconds is never picked. Rooms at 40, 95 and 95 seconds give the second
            // one.
            for (const auto& room : listed.at("rooms"))
                if (const double s = room.at("seconds").get<double>(); s > longest) {
                    longest = s;
                    path = room.at("path").get<std::string>();
                }
        } catch (const std::exception&) {
            // The reply can fail to parse after a room was already picked; dropping the path keeps
            // a half-read list from starting a watch.
            path.clear();
        }
    }
    std::shared_ptr<ReplayPlayer> player;
    // A path is only ever set inside the `cloud` branch, so `cloud` is not null here.
    if (!path.empty()) player = co_await LiveRoomFeed::Start(cloud->functions(), path);
    if (!player) {
        std::vector<std::string> args{kNothingLive, kOk};
        if (auto* box = MessageBox::Instance()) co_await box->Show(std::move(args));
        co_return;
    }
    WatchNow(std::move(player));
}

void ReplaysUI::OnClickBack() {
    PlaySfx("SFX_Click");
    if (auto* bootstrap = Bootstrap::Instance()) bootstrap->LoadScene("NewMainMenu", "");
}

}  // namespace Velkor
