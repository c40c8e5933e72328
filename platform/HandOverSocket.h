#pragma once

#include <chrono>

#include "platform/HandOver.h"
#include "platform/SingleInstance.h"

namespace platform {

// The lock's socket as the way to the copy that runs, where there is no session bus. Only
// connections of this user are answered; each gets a second to send its request.
void ServeOnSocket(const std::string& id, HandOverReceiver& receiver);
// Sends `request` over `connection` (and closes it) and waits for the answer until `deadline`.
HandOverResult HandOverOnSocket(const std::string& id, InstanceConnection connection,
                                const HandOverRequest& request,
                                std::chrono::steady_clock::time_point deadline);

}  // namespace platform
