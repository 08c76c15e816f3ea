/*
 * Holds the Lua scripts that seat players in rooms across a cluster of nodes, with all shared
 * state in Redis. Redis runs each script as one atomic step, so two servers can't give away the
 * same last seat. A room is a hash plus a set of its players; each player has a key naming their
 * room, each node a set of its rooms, and each mode a sorted set of rooms still open to newcomers.
 * A node counts as live while its own key exists.
 */
#include "server/cluster/cluster_scripts.h"

namespace Velkor::server {
namespace {

// Lua helpers joined to the front of the scripts that need them. drop erases a room and every
// reference to it, but deletes a player's seat only if it still names this room, as the player may
// have moved on. leave deletes the seat without that check, so its callers make sure of the room
// first. It lowers the seated count only while the room is waiting, and drops the room when the
// count reaches 0; a room no longer offered keeps its count.
#define VELKOR_CLUSTER_COMMON                                                                  \
    "local function live(node) return redis.call('EXISTS', 'velkor:node:' .. node) == 1 end\n" \
    "local function drop(room)\n"                                                              \
    "  local key = 'velkor:room:' .. room\n"                                                   \
    "  local node = redis.call('HGET', key, 'node')\n"                                         \
    "  local mode = redis.call('HGET', key, 'mode')\n"                                         \
    "  for _, who in ipairs(redis.call('SMEMBERS', 'velkor:room-seats:' .. room)) do\n"        \
    "    if redis.call('GET', 'velkor:seat:' .. who) == room then\n"                           \
    "      redis.call('DEL', 'velkor:seat:' .. who)\n"                                         \
    "    end\n"                                                                                \
    "  end\n"                                                                                  \
    "  redis.call('DEL', key, 'velkor:room-seats:' .. room)\n"                                 \
    "  if mode then redis.call('ZREM', 'velkor:waiting:' .. mode, room) end\n"                 \
    "  if node then redis.call('SREM', 'velkor:node-rooms:' .. node, room) end\n"              \
    "end\n"                                                                                    \
    "local function leave(who, room)\n"                                                        \
    "  local key = 'velkor:room:' .. room\n"                                                   \
    "  redis.call('DEL', 'velkor:seat:' .. who)\n"                                             \
    "  if redis.call('SREM', 'velkor:room-seats:' .. room, who) == 0 then return 0 end\n"      \
    "  local mode = redis.call('HGET', key, 'mode')\n"                                         \
    "  if mode and redis.call('ZSCORE', 'velkor:waiting:' .. mode, room) then\n"               \
    "    if redis.call('HINCRBY', key, 'seated', -1) <= 0 then drop(room) end\n"               \
    "  end\n"                                                                                  \
    "  return 1\n"                                                                             \
    "end\n"

}  // namespace

// Arguments are the player, mode, capacity, an id for a new room, the ticket id and the ticket's
// lifetime in milliseconds. The reply holds the room, its node, 1 for a new room or else 0, and
// the value of the node's key. Computers take up seats too: with capacity 4, 2 seated and 1
// computer, 3 is below 4, so the player gets in, and the room, now full, stops waiting. Rooms on
// dead nodes are dropped as the search meets them. A new room for one player never joins the
// waiting set.
const char* const kTakeSeatScript = VELKOR_CLUSTER_COMMON
    "local who, mode, capacity, newRoom = ARGV[1], ARGV[2], tonumber(ARGV[3]), ARGV[4]\n"
    "local function grant(room, node, fresh)\n"
    "  redis.call('SET', 'velkor:ticket:' .. ARGV[5], who .. ' ' .. room .. ' ' .. node .. ' ' .. mode, 'PX', ARGV[6])\n"
    "  return {room, node, fresh, redis.call('GET', 'velkor:node:' .. node)}\n"
    "end\n"
    // The seat it holds already, on a live node: the same room again. One of another mode is
    // given up; one on a dead node is gone with it.
    "local held = redis.call('GET', 'velkor:seat:' .. who)\n"
    "if held then\n"
    "  local node = redis.call('HGET', 'velkor:room:' .. held, 'node')\n"
    "  if not node or not live(node) then\n"
    "    if node then drop(held) else redis.call('DEL', 'velkor:seat:' .. who) end\n"
    "  elseif redis.call('HGET', 'velkor:room:' .. held, 'mode') == mode then\n"
    "    return grant(held, node, 0)\n"
    "  else\n"
    "    leave(who, held)\n"
    "  end\n"
    "end\n"
    // The oldest waiting room of the mode with a free seat on a live node.
    "local waiting = 'velkor:waiting:' .. mode\n"
    "for _, room in ipairs(redis.call('ZRANGE', waiting, 0, -1)) do\n"
    "  local key = 'velkor:room:' .. room\n"
    "  local node = redis.call('HGET', key, 'node')\n"
    "  if not node or not live(node) then\n"
    "    drop(room)\n"
    "  else\n"
    "    local seated = tonumber(redis.call('HGET', key, 'seated'))\n"
    "    local cap = tonumber(redis.call('HGET', key, 'capacity'))\n"
    "    local computers = tonumber(redis.call('HGET', key, 'computers')) or 0\n"
    "    if seated and cap and seated + computers < cap then\n"
    "      redis.call('HINCRBY', key, 'seated', 1)\n"
    "      redis.call('SADD', 'velkor:room-seats:' .. room, who)\n"
    "      redis.call('SET', 'velkor:seat:' .. who, room)\n"
    "      if seated + 1 + computers >= cap then redis.call('ZREM', waiting, room) end\n"
    "      return grant(room, node, 0)\n"
    "    end\n"
    "    redis.call('ZREM', waiting, room)\n"
    "  end\n"
    "end\n"
    // Else a new room on the least-loaded live node (by rooms hosted; the lowest id on a tie).
    "local best, bestLoad\n"
    "for _, node in ipairs(redis.call('SMEMBERS', 'velkor:nodes')) do\n"
    "  if live(node) then\n"
    "    local load = redis.call('SCARD', 'velkor:node-rooms:' .. node)\n"
    "    if not best or load < bestLoad or (load == bestLoad and node < best) then best, bestLoad = node, load end\n"
    "  end\n"
    "end\n"
    "if not best then return redis.error_reply('no server of the cluster is alive') end\n"
    "local key = 'velkor:room:' .. newRoom\n"
    "if redis.call('EXISTS', key) == 1 then return redis.error_reply('the new room id is taken') end\n"
    "local order = redis.call('INCR', 'velkor:room-order')\n"
    "redis.call('HSET', key, 'mode', mode, 'node', best, 'capacity', capacity, 'seated', 1, 'order', order)\n"
    "redis.call('SADD', 'velkor:room-seats:' .. newRoom, who)\n"
    "redis.call('SET', 'velkor:seat:' .. who, newRoom)\n"
    "redis.call('SADD', 'velkor:node-rooms:' .. best, newRoom)\n"
    "if capacity > 1 then redis.call('ZADD', waiting, order, newRoom) end\n"
    "return grant(newRoom, best, 1)\n";

// Takes the player and the room. If the player's seat names another room by now, it returns 0 and
// changes nothing, so a late leave can't cost them the newer seat.
const char* const kLeaveScript = VELKOR_CLUSTER_COMMON
    "if redis.call('GET', 'velkor:seat:' .. ARGV[1]) ~= ARGV[2] then return 0 end\n"
    "return leave(ARGV[1], ARGV[2])\n";

// Returns 1 even if the room's hash is already gone; any seats still listed for it are cleared all
// the same.
const char* const kCloseRoomScript = VELKOR_CLUSTER_COMMON "drop(ARGV[1])\nreturn 1\n";

// Takes the room off its mode's waiting set but keeps the room and its seats. From then on, leave
// no longer lowers its seated count.
const char* const kStopOfferingScript =
    "local mode = redis.call('HGET', 'velkor:room:' .. ARGV[1], 'mode')\n"
    "if mode then redis.call('ZREM', 'velkor:waiting:' .. mode, ARGV[1]) end\n"
    "return 1\n";

// Sets the number of computers, replacing any earlier one, and returns 0 for an unknown room. With
// capacity 4 and 3 seated, 1 computer fills the room and ends its waiting. A lower number later
// does not put it back.
const char* const kSeatComputersScript =
    "local key = 'velkor:room:' .. ARGV[1]\n"
    "if redis.call('EXISTS', key) == 0 then return 0 end\n"
    "redis.call('HSET', key, 'computers', ARGV[2])\n"
    "local seated = tonumber(redis.call('HGET', key, 'seated')) or 0\n"
    "local cap = tonumber(redis.call('HGET', key, 'capacity')) or 0\n"
    "if seated + tonumber(ARGV[2]) >= cap then\n"
    "  redis.call('ZREM', 'velkor:waiting:' .. redis.call('HGET', key, 'mode'), ARGV[1])\n"
    "end\n"
    "return 1\n";

// Clears away nodes whose key is gone, along with their rooms, and returns how many nodes went.
// The node's room set is deleted outright after the loop, because drop can't take out a room whose
// hash no longer names its node.
const char* const kSweepScript = VELKOR_CLUSTER_COMMON
    "local gone = 0\n"
    "for _, node in ipairs(redis.call('SMEMBERS', 'velkor:nodes')) do\n"
    "  if not live(node) then\n"
    "    for _, room in ipairs(redis.call('SMEMBERS', 'velkor:node-rooms:' .. node)) do drop(room) end\n"
    "    redis.call('DEL', 'velkor:node-rooms:' .. node)\n"
    "    redis.call('SREM', 'velkor:nodes', node)\n"
    "    gone = gone + 1\n"
    "  end\n"
    "end\n"
    "return gone\n";

#undef VELKOR_CLUSTER_COMMON

}  // namespace Velkor::server
