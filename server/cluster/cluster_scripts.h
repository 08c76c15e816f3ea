#pragma once

namespace Velkor::server {

// The cluster's decisions, each one Lua script that Redis runs whole: no other node's command
// comes between its reads and its writes. The keys all begin with "velkor:":
//   node:<id>          a live node's announcement (expires unless renewed)
//   nodes              every node announced and not yet swept
//   node-rooms:<id>    the rooms a node hosts
//   room:<id>          a room: mode, node, capacity, seated (people given a seat), computers
//                      (seats computer players hold), order
//   room-seats:<id>    the accounts seated in it
//   waiting:<mode>     the rooms of a mode with a free seat, oldest first
//   seat:<account>     the room an account holds a seat in
//   ticket:<ticket>    "<account> <room> <node> <mode>": a seat to take at the hosting node (expires)

// ARGV: account, mode, capacity, id for a new room, ticket, ticket lifetime in ms. Answers
// {room, node, 1 when the room is new else 0, the node's
// announcement}, or an error when no node is alive.
extern const char* const kTakeSeatScript;
// ARGV: account, room. Gives up the account's seat; a waiting room left empty is closed.
// Answers 1 when it held the seat.
extern const char* const kLeaveScript;
// ARGV: room. The room's match is over: it leaves the directory with its seats.
extern const char* const kCloseRoomScript;
// ARGV: room. Its match has begun with the seats it has: no one else is seated in it.
extern const char* const kStopOfferingScript;
// ARGV: room, how many computer players hold its seats. A room they fill is offered no more.
extern const char* const kSeatComputersScript;
// No ARGV. Every node whose announcement has expired leaves, with its rooms and their seats.
// Answers how many nodes left.
extern const char* const kSweepScript;

}  // namespace Velkor::server
