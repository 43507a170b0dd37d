#pragma once
// What a server's method may ask about the call it serves while it runs.

namespace bond::comm {

/// Whether nobody waits any longer for the answer of the call that a server's method serves on this thread:
/// its client has closed the connection (or its sending side), or the server is being stopped. A method that
/// may run long, such as a client's own query, asks it from time to time and gives up, so that the server's
/// other clients are served and a stop ends in time. The connection is looked at no more often than every few
/// milliseconds; between two looks the answer is the last one. False outside a server's method.
bool call_abandoned() noexcept;

}  // namespace bond::comm
