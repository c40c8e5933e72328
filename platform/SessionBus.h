#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>

#include "platform/HandOver.h"

namespace platform {

// The copy that runs on the session bus, as desktop programs are: the name `id`, at the path
// made of it ("/io/github/..."), with org.freedesktop.Application (Activate, Open,
// ActivateAction, whose action "toggle" with a parameter "x" is the option "--toggle=x") and
// `id`.Options (Apply, an array of options). False when there is no bus or the name is taken.
bool ServeOnBus(const std::string& id, HandOverReceiver& receiver);
// Hands `request` over on the bus when the name's owner there is process `holder`; nothing
// when there is no bus or it has no such owner.
std::optional<HandOverResult> HandOverOnBus(const std::string& id, pid_t holder,
                                            const HandOverRequest& request,
                                            std::chrono::steady_clock::time_point deadline);

}  // namespace platform
