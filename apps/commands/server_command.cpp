#include "apps/commands/commands.h"
#include "engine/io/directory_lock.h"
#include "engine/log/log.h"
#include "scenes/hosting/room_host.h"
#include "scenes/hosting/room_scratch.h"
#include "server/server.h"

#include <chrono>
#include <cstdio>
#include <exception>

namespace Velkor {

int RunServer(const ServerCommandOptions& options) {
    try {
        server::ServerOptions o;
        o.bind = options.bind;
        o.port = options.port;
        o.dataDir = options.dataDir;
        o.storeUrl = options.storeUrl;
        o.clusterUrl = options.clusterUrl;
        o.publicUrl = options.publicUrl;
        o.heartbeatLifetime = std::chrono::milliseconds(options.heartbeatMs);
        if (!options.versionsFile.empty()) o.versionsFile = options.versionsFile;
        if (!options.playDir.empty()) o.playDir = options.playDir;
        o.net.maxMessageBytes = options.maxMessageBytes;
        o.net.maxConnectionsPerAddress = options.maxConnectionsPerAddress;
        o.maxMessagesPerSecond = options.maxMessagesPerSecond;
        o.maxBytesPerSecond = options.maxBytesPerSecond;
        o.maxSignupsPerMinute = options.maxSignupsPerMinute;
        o.net.allowedOrigins = options.allowedOrigins;
        const std::size_t roomThreads =
            options.roomThreads > 0 ? static_cast<std::size_t>(options.roomThreads) : server::DefaultRoomThreads();
        // The room threads step, then the network thread sends what they changed: as many threads
        // share the sending as shared the step.
        o.net.sendThreads = roomThreads - 1;
        o.roomStepsPerTick = options.roomStepsPerTick;
        o.stepReportEvery = std::chrono::milliseconds(static_cast<std::int64_t>(options.stepReportSeconds * 1000.0));
        // Before anything touches the directory: the room host clears a scratch folder named after
        // it. Held until the rooms have gone too.
        const auto held = server::Server::LockDataDir(o.dataDir);
        // Every online room's match runs here.
        RoomHost::Options hostOptions;
        hostOptions.workDir = RoomScratchDir(o.dataDir);
        hostOptions.maxRoomsPerAddress = options.maxRoomsPerAddress;
        hostOptions.readyWait = std::chrono::milliseconds(static_cast<std::int64_t>(options.readyWaitSeconds * 1000.0));
        hostOptions.threads = roomThreads;
        hostOptions.maxRooms = options.maxRoomsPerThread * hostOptions.threads;
        RoomHost rooms(hostOptions);
        server::Server srv(o, *held);
        srv.HostRooms(rooms);
        // The one line on stdout: tools and tests read the port from it.
        std::printf("listening on %s:%u\n", o.bind.c_str(), static_cast<unsigned>(srv.port()));
        std::fflush(stdout);
        engine::Log::Info("[Server:Run] listening on {0}:{1}, data in {2}", o.bind, srv.port(), o.dataDir.string());
        srv.Run();
        engine::Log::Info("[Server:Run] stopped");
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velkor server: %s\n", e.what());
        return 1;
    }
}

}  // namespace Velkor
