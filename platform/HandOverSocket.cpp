#include "platform/HandOverSocket.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <variant>

#include "platform/HandOverMessage.h"

namespace platform {

namespace {

constexpr int kRequestMs = 1000;

// Activates for a request without options, else applies them: the fault's text, if any.
std::optional<std::string> Deliver(HandOverReceiver& receiver, const HandOverRequest& request) {
    if (request.options.empty()) {
        receiver.Activate(request.token);
        return std::nullopt;
    }
    return receiver.Apply(request.options);
}

// One second start's connection: its request read to the end, answered, closed.
class Connection final : public QObject {
  public:
    Connection(int fd, const std::string& id, HandOverReceiver& receiver)
        : fd_(fd), id_(id), receiver_(receiver), readable_(fd, QSocketNotifier::Read) {
        connect(&readable_, &QSocketNotifier::activated, this, [this] { Read(); });
        QTimer::singleShot(kRequestMs, this, [this] { End(); });
        // The request is often there already: no need to wait for the next pump of a swing.
        Read();
    }

  private:
    void Read() {
        char buffer[4096];
        while (true) {
            const ssize_t n = recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n > 0) {
                // Past the limit the rest is only read away.
                if (message_.size() <= kLongestHandOver) message_.append(buffer, std::size_t(n));
                continue;
            }
            if (n == 0) Answer();
            if (n == 0 || (errno != EAGAIN && errno != EINTR)) End();
            return;
        }
    }
    void Answer() {
        const auto decoded = DecodeHandOver(id_, message_);
        const std::optional<std::string> fault =
            std::holds_alternative<std::string>(decoded)
                ? std::get<std::string>(decoded)
                : Deliver(receiver_, std::get<HandOverRequest>(decoded));
        const std::string answer = fault ? std::string("error") + '\0' + *fault : "ok";
        // Small enough for the socket's buffer, which the sender reads.
        send(fd_, answer.data(), answer.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    }
    // Closed at once: the deletion waits for the outermost event loop, which a swinging
    // pendulum's pump is not.
    void End() {
        readable_.setEnabled(false);
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
        deleteLater();
    }

    int fd_;
    const std::string id_;
    HandOverReceiver& receiver_;
    QSocketNotifier readable_;
    std::string message_;
};

void Accept(const std::string& id, HandOverReceiver& receiver) {
    while (true) {
        const int fd = accept4(InstanceSocket(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;
        if (PeerUser(fd) != getuid()) {
            close(fd);
            continue;
        }
        new Connection(fd, id, receiver);
    }
}

int MsUntil(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Waits for `events` on `fd` until the deadline.
bool Ready(int fd, short events, std::chrono::steady_clock::time_point deadline) {
    pollfd ready{fd, events, 0};
    int n;
    do n = poll(&ready, 1, MsUntil(deadline));
    while (n < 0 && errno == EINTR);
    return n > 0;
}

}  // namespace

void ServeOnSocket(const std::string& id, HandOverReceiver& receiver) {
    if (InstanceSocket() < 0) return;
    auto* incoming = new QSocketNotifier(InstanceSocket(), QSocketNotifier::Read, qApp);
    QObject::connect(incoming, &QSocketNotifier::activated, incoming,
                     [id, &receiver] { Accept(id, receiver); });
}

HandOverResult HandOverOnSocket(const std::string& id, InstanceConnection connection,
                                const HandOverRequest& request,
                                std::chrono::steady_clock::time_point deadline) {
    const int fd = connection.fd;
    const std::string message = EncodeHandOver(id, request);
    HandOverResult result{HandOverResult::Outcome::NoAnswer, {}};
    std::size_t sent = 0;
    while (sent < message.size() && Ready(fd, POLLOUT, deadline)) {
        const ssize_t n =
            send(fd, message.data() + sent, message.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            result.outcome = HandOverResult::Outcome::Gone;
            break;
        }
        if (n > 0) sent += static_cast<std::size_t>(n);
    }
    std::string answer;
    bool ended = false;
    if (sent == message.size()) {
        shutdown(fd, SHUT_WR);
        char buffer[4096];
        while (!ended && Ready(fd, POLLIN, deadline)) {
            const ssize_t n = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n > 0 && answer.size() < kLongestHandOver) answer.append(buffer, std::size_t(n));
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) ended = true;
        }
    }
    close(fd);
    if (!ended) return result;
    if (answer == "ok") return {HandOverResult::Outcome::Delivered, {}};
    if (answer.starts_with(std::string("error") + '\0'))
        return {HandOverResult::Outcome::Refused, answer.substr(6)};
    // Closed without an answer: the copy ended meanwhile.
    return {HandOverResult::Outcome::Gone, {}};
}

}  // namespace platform
