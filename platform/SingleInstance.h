#pragma once

namespace platform {

// Takes the lock that marks this user's running instance. False when another instance holds it
// or the lock cannot be had. The kernel drops the lock when the process ends, however it ends.
bool AcquireSingleInstance();
// Drops the lock before the process ends.
void ReleaseSingleInstance();

}  // namespace platform
