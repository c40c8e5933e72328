#pragma once

namespace platform {

// Whether the session bus that the D-Bus library would connect to takes the connection and then
// says nothing for `timeoutMs`, as a stopped or hung bus daemon does: the library would wait on
// it for good, and Qt asks it before the window shows (for its accessibility bridge). `address`
// is DBUS_SESSION_BUS_ADDRESS; without one the library takes `runtimeDir`'s "bus". Only unix
// sockets are asked; an address of another kind is left to the library.
bool SessionBusSilent(const char* address, const char* runtimeDir, int timeoutMs);

// Starts the process without a session bus, saying so, when its bus is silent: the second
// starts then reach it through the lock's socket.
void LeaveSilentSessionBus();

}  // namespace platform
