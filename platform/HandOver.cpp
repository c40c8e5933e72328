#include "platform/HandOver.h"

#include <unistd.h>

#include <chrono>

#include "platform/HandOverSocket.h"
#include "platform/SessionBus.h"
#include "platform/SingleInstance.h"

namespace platform {

void ServeSecondStarts(const std::string& id, HandOverReceiver& receiver) {
    ServeOnSocket(id, receiver);
    ServeOnBus(id, receiver);
}

HandOverResult HandOver(const std::string& id, const HandOverRequest& request, int ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // The socket names the lock's holder, whom the bus must lead to: a copy in another network
    // namespace may own the name there.
    const InstanceConnection connection = ConnectToInstance(id);
    if (connection.fd < 0) return {HandOverResult::Outcome::Gone, {}};
    if (auto onBus = HandOverOnBus(id, connection.pid, request, deadline)) {
        close(connection.fd);
        return *onBus;
    }
    return HandOverOnSocket(id, connection, request, deadline);
}

}  // namespace platform
