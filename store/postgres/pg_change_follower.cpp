/*
 * Keeps one background thread listening for PostgreSQL notifications and passes the paths other
 * stores announce to a callback, which runs on that thread. Run connects, issues LISTEN, then
 * sleeps in poll on the database socket and on a pipe; a lost connection sends it back to connect
 * again. The constructor waits until the first attempt is over, and the destructor stops the
 * thread through the pipe before closing it.
 */
#include "store/postgres/pg_change_follower.h"

#include "engine/log/log.h"
#include "store/postgres/pg_connection.h"
#include "store/tree/cloud_error.h"

#include <memory>
#include <poll.h>
#include <unistd.h>

namespace Velkor::pg {
namespace {

constexpr int kRetryMs = 500;

}  // namespace

ChangeFollower::ChangeFollower(std::string url, std::string channel, std::string ownTag, TreeStore::Changed changed)
    : url_(std::move(url)), channel_(std::move(channel)), ownTag_(std::move(ownTag)), changed_(std::move(changed)) {
    if (pipe(wake_) != 0) throw CloudError("can't follow the profile database: no pipe");
    thread_ = std::thread([this] { Run(); });
    std::unique_lock lock(mutex_);
    started_.wait(lock, [this] { return tried_; });
}

void ChangeFollower::Tried() {
    {
        std::lock_guard lock(mutex_);
        tried_ = true;
    }
    started_.notify_all();
}

ChangeFollower::~ChangeFollower() {
    // The flag goes up before the byte is written, so whichever poll wakes finds stop_ set. The
    // byte is never read: the pipe stays readable, and a later poll returns at once too.
    stop_ = true;
    const char byte = 1;
    [[maybe_unused]] const auto written = write(wake_[1], &byte, 1);
    thread_.join();
    close(wake_[0]);
    close(wake_[1]);
}

void ChangeFollower::Run() {
    bool missed = false;  // whether changes may have gone by unheard
    while (!stop_) {
        std::unique_ptr<Connection> db;
        try {
            db = std::make_unique<Connection>(url_);
            // The channel is a constant of ours, quoted as an identifier all the same.
            std::unique_ptr<char, decltype(&PQfreemem)> quoted(
                PQescapeIdentifier(db->handle(), channel_.c_str(), channel_.size()), &PQfreemem);
            if (!quoted) throw CloudError("can't name the channel");
            db->Exec(std::string("LISTEN ") + quoted.get());
            // LISTEN is already in force here, so a change committed while the root is being
            // handed on still arrives as a notification.
            if (missed) changed_(DatabasePath());
            missed = false;
            Tried();
        } catch (const CloudError& e) {
            // A failed first attempt counts too; otherwise the constructor would wait for as long
            // as the database is down.
            Tried();
            if (!missed) engine::Log::Error("[Server:Cluster] can't follow the other servers' profile writes: {0}", e.what());
            missed = true;
            pollfd wait{wake_[0], POLLIN, 0};
            poll(&wait, 1, kRetryMs);
            continue;
        }
        while (!stop_) {
            pollfd fds[2] = {{PQsocket(db->handle()), POLLIN, 0}, {wake_[0], POLLIN, 0}};
            if (poll(fds, 2, -1) < 0) continue;
            if (fds[1].revents) break;
            if (!PQconsumeInput(db->handle())) {
                engine::Log::Error("[Server:Cluster] lost the profile database's change feed; trying again");
                missed = true;
                break;
            }
            while (PGnotify* note = PQnotifies(db->handle())) {
                const std::string payload = note->extra ? note->extra : "";
                PQfreemem(note);
                // Outside data: a tag, a space and a path, or it is ignored.
                const auto space = payload.find(' ');
                // With ownTag_ "k3", "k3 a/b" is this store's own write and is skipped, while "q7
                // a/b" is handed on as a/b.
                if (space == std::string::npos || payload.compare(0, space, ownTag_) == 0) continue;
                try {
                    changed_(DatabasePath::Parse(payload.substr(space + 1)));
                } catch (const CloudError&) {
                }
            }
        }
    }
}

}  // namespace Velkor::pg
