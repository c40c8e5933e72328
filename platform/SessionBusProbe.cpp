/*
 * Finds out whether the session bus accepts a connection but never speaks, and if so takes it out
 * of the process's environment. SessionBusSilent walks the address list in the library's order,
 * and Ask tries each unix socket with one short exchange under a deadline they all share. Only
 * silence counts; a bus that is absent or refuses is left to the library. LeaveSilentSessionBus
 * has to run before anything connects to the bus, and before other threads read the environment,
 * which it changes.
 */
#include "platform/SessionBusProbe.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// The longest the probe holds up a start, for all addresses together.
constexpr int kBusAnswerMs = 1000;

// kRefused also covers a socket that cannot be made, a name that does not fit and a peer that
// hangs up without a word: the next address is tried. kSilent means that the time ran out.
enum class Asked { kRefused, kAnswered, kSilent };

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A value of an address with its %xx escapes undone.
std::string Unescaped(std::string_view value) {
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // Both digits must lie inside the text. A "%" without two hex digits after it is copied as
        // it stands.
        const int high = i + 2 < value.size() && value[i] == '%' ? HexDigit(value[i + 1]) : -1;
        const int low = high >= 0 ? HexDigit(value[i + 2]) : -1;
        if (low < 0) {
            text += value[i];
            continue;
        }
        // "%2f" gives 2 * 16 + 15 = 47, a slash.
        text += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return text;
}

// Never negative, since poll() would take that as a wait without end; 0 makes it look once and
// return.
int MsUntil(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Connects to the socket and asks the bus for its ways of authentication (an AUTH without a
// mechanism), which every bus daemon answers before anything else.
Asked Ask(const std::string& name, bool abstract, Clock::time_point deadline) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0;
    // A path needs room for its closing NUL and an abstract name for its leading one. With Linux's
    // 108 bytes a path can have 107 characters.
    if (name.empty() || name.size() + offset >= sizeof address.sun_path) return Asked::kRefused;
    std::memcpy(address.sun_path + offset, name.data(), name.size());
    // An abstract name is as long as it is, with no NUL at its end.
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset +
                                               name.size() + (abstract ? 0 : 1));
    // Non-blocking, so that connect() reports a full backlog with EAGAIN and the deadline holds.
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return Asked::kRefused;
    Asked asked = Asked::kRefused;
    int connected;
    // A full backlog: the daemon takes no connection now.
    while ((connected = connect(fd, reinterpret_cast<const sockaddr*>(&address), length)) != 0 &&
           (errno == EAGAIN || errno == EINTR) && MsUntil(deadline) > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The backlog stayed full until the deadline. Other errors leave the address refused.
    if (connected != 0 && errno == EAGAIN) asked = Asked::kSilent;
    // The D-Bus handshake opens with a NUL byte. `sizeof - 1` keeps that one and drops the
    // literal's own end, which leaves 7 bytes to send.
    static constexpr char kQuestion[] = "\0AUTH\r\n";
    if (connected == 0 && send(fd, kQuestion, sizeof kQuestion - 1, MSG_NOSIGNAL) ==
                              static_cast<ssize_t>(sizeof kQuestion - 1)) {
        pollfd readable{fd, POLLIN, 0};
        int n;
        // A signal restarts the wait with only the time that is left.
        do n = poll(&readable, 1, MsUntil(deadline));
        while (n < 0 && errno == EINTR);
        char answer[64];
        if (n == 0)
            asked = Asked::kSilent;
        else if (n > 0 && recv(fd, answer, sizeof answer, MSG_DONTWAIT) > 0)
            asked = Asked::kAnswered;
    }
    close(fd);
    return asked;
}

}  // namespace

bool SessionBusSilent(const char* address, const char* runtimeDir, int timeoutMs) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    if (address == nullptr) {
        if (runtimeDir == nullptr || *runtimeDir == 0) return false;
        return Ask(std::string(runtimeDir) + "/bus", false, deadline) == Asked::kSilent;
    }
    // The library takes the first of the addresses, "kind:key=value,...;...", that connects.
    std::string_view rest(address);
    while (!rest.empty()) {
        const std::string_view entry = rest.substr(0, rest.find(';'));
        // The last entry has no ";" after it, so one past its size would overrun `rest`; min()
        // stops at the end.
        rest.remove_prefix(std::min(rest.size(), entry.size() + 1));
        const std::size_t colon = entry.find(':');
        if (colon == std::string_view::npos) continue;
        // The library might connect to this one, and it cannot be asked here, so the walk ends
        // without a verdict.
        if (entry.substr(0, colon) != "unix") return false;
        std::string_view keys = entry.substr(colon + 1);
        while (!keys.empty()) {
            const std::string_view pair = keys.substr(0, keys.find(','));
            keys.remove_prefix(std::min(keys.size(), pair.size() + 1));
            const std::size_t equals = pair.find('=');
            if (equals == std::string_view::npos) continue;
            const std::string_view key = pair.substr(0, equals);
            if (key != "path" && key != "abstract") continue;
            // The first address that connects decides, as the library would go no further: an
            // answer means it is fine, silence that it would hang there. Only a refusal leads on
            // to the next.
            switch (Ask(Unescaped(pair.substr(equals + 1)), key == "abstract", deadline)) {
                case Asked::kAnswered:
                    return false;
                case Asked::kSilent:
                    return true;
                case Asked::kRefused:
                    break;
            }
        }
    }
    return false;
}

void LeaveSilentSessionBus() {
    if (!SessionBusSilent(std::getenv("DBUS_SESSION_BUS_ADDRESS"), std::getenv("XDG_RUNTIME_DIR"),
                          kBusAnswerMs))
        return;
    std::fputs("ruravove: the session bus does not answer; going on without it\n", stderr);
    // An empty address fails at once; without one the library would look for another bus.
    setenv("DBUS_SESSION_BUS_ADDRESS", "", 1);
}

}  // namespace platform
