/*
 * Tests how a second start hands its options or an activation token to the program already
 * running, over a local socket or the session bus. The message format is checked by itself first;
 * then each fixture sets up a serving side with a Recorder, and a client calls it from another
 * thread, process or program. Server and test share the main thread, so client calls go through
 * WhileServing, which keeps the event loop turning until the client is done. The tests then read
 * the Recorder to see what got through.
 */
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <future>
#include <string>
#include <variant>
#include <vector>

#include "platform/HandOver.h"
#include "platform/HandOverMessage.h"
#include "platform/HandOverSocket.h"
#include "platform/SessionBus.h"
#include "platform/SingleInstance.h"

namespace {

using namespace std::chrono_literals;
using Outcome = platform::HandOverResult::Outcome;

// The same id begins each message, names the socket and is the name on the bus; the object path
// there is the id with slashes for dots.
constexpr char kId[] = "io.github.velkor.ruravove";

// Ends each field with a NUL, the last one too, so an empty field still shows as a NUL of its own.
std::string Nul(std::initializer_list<const char*> fields) {
    std::string message;
    for (const char* field : fields) message += std::string(field) + '\0';
    return message;
}

TEST(HandOverMessage, ReadsWhatItWritesAndNamesWhatIsWrongWithTheRest) {
    // The line break inside an option and the empty last option show that only NULs separate
    // fields.
    const platform::HandOverRequest request{{"--tempo=90", "--sound=Holz\nBlock", ""}, "token-1"};
    const std::string message = platform::EncodeHandOver(kId, request);
    // The order on the wire is the id with the format's version, then the token, then the options.
    EXPECT_EQ(message, Nul({"io.github.velkor.ruravove 1", "token-1", "--tempo=90",
                            "--sound=Holz\nBlock", ""}));
    const auto decoded = platform::DecodeHandOver(kId, message);
    ASSERT_TRUE(std::holds_alternative<platform::HandOverRequest>(decoded));
    EXPECT_TRUE(std::get<platform::HandOverRequest>(decoded) == request);

    const std::string version =
        "not a message this version reads (it reads \"" + std::string(kId) + " 1\")";
    // The full message ends in two NULs, because its last option is empty: cutting one would leave
    // a message that still ends in a NUL, so two bytes are cut. The row "text" has neither a final
    // NUL nor a known version, and being cut short is the fault reported. The row that is too long
    // is made of NULs, so only its length can be what is reported.
    const struct {
        const char* what;
        std::string message;
        std::string fault;
    } rows[] = {
        {"empty", "", "the message is cut short"},
        {"without its last NUL", message.substr(0, message.size() - 2), "the message is cut short"},
        {"only the version", Nul({"io.github.velkor.ruravove 1"}), "the message is cut short"},
        {"an older version", Nul({"io.github.velkor.ruravove 0", "", "--start"}), version},
        {"a newer version", Nul({"io.github.velkor.ruravove 2", "", "--start"}), version},
        {"another program's", Nul({"org.example.other 1", "", "--start"}), version},
        {"text", "--start\n", "the message is cut short"},
        {"too long", std::string(platform::kLongestHandOver + 1, '\0'),
         "the message is longer than 65536 bytes"},
    };
    for (const auto& row : rows) {
        const auto fault = platform::DecodeHandOver(kId, row.message);
        ASSERT_TRUE(std::holds_alternative<std::string>(fault)) << row.what;
        EXPECT_EQ(std::get<std::string>(fault), row.fault) << row.what;
    }
}

// What the running program was asked; Apply refuses with `refusal` when it is set.
struct Recorder : platform::HandOverReceiver {
    void Activate(const std::string& token) override { activated.push_back(token); }
    std::optional<std::string> Apply(const std::vector<std::string>& options) override {
        // Recorded before the refusal is returned, so a refused request counts in `applied` as
        // well.
        applied.push_back(options);
        return refusal;
    }
    std::vector<std::string> activated;
    std::vector<std::vector<std::string>> applied;
    std::optional<std::string> refusal;
};

// Runs `work` on a thread of its own while this one serves, as the running program does.
template <class Work>
auto WhileServing(Work work) {
    // The work needs a thread of its own because the server answers from this thread's event loop:
    // a client blocking here would wait for an answer that can't be sent.
    auto done = std::async(std::launch::async, work);
    while (done.wait_for(1ms) != std::future_status::ready) QCoreApplication::processEvents();
    // Also rethrows here whatever exception the work threw on its thread.
    return done.get();
}

// Counts from the moment of the call; the clients call it on the worker thread, so starting that
// thread takes nothing off the 2 s.
auto Soon() { return std::chrono::steady_clock::now() + 2s; }

// A connection to the lock's socket of user `uid` as any process might make it, with no checks.
int RawConnect(uid_t uid = getuid()) {
    const std::string name = std::string(kId) + "." + std::to_string(uid);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The name goes in after a first byte that stays zero, which on Linux puts the socket in the
    // abstract namespace: no file is made for it.
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // An abstract name is as long as the address length says, NULs included, so the length covers
    // the family, the zero byte and the name but not the rest of sun_path.
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Sends `message`, shuts the sending side and reads the answer to its end (or for 3 s).
std::string RawExchange(int fd, const std::string& message) {
    if (!message.empty()) {
        // MSG_NOSIGNAL turns a connection closed by the server into a failed check; otherwise
        // SIGPIPE would end the whole test program.
        EXPECT_EQ(send(fd, message.data(), message.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(message.size()));
    }
    // The end of the sending side tells the server that the message is complete, while the answer
    // can still come back.
    shutdown(fd, SHUT_WR);
    timeval wait{3, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    std::string answer;
    char buffer[512];
    // Zero means that the server closed the connection, and a negative value an error or the 3 s
    // running out; both end the answer with what has come so far.
    for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, n);
    close(fd);
    return answer;
}

class SocketHandOver : public ::testing::Test {
  protected:
    // This process takes the lock and serves on it, so the client in HandOver connects back to its
    // own process.
    void SetUp() override {
        ASSERT_EQ(platform::AcquireSingleInstance(kId), platform::InstanceLock::Own);
        platform::ServeOnSocket(kId, recorder);
    }
    void TearDown() override { platform::ReleaseSingleInstance(); }

    platform::HandOverResult HandOver(const platform::HandOverRequest& request) {
        return WhileServing([&] {
            return platform::HandOverOnSocket(kId, platform::ConnectToInstance(kId), request,
                                              Soon());
        });
    }

    Recorder recorder;
};

TEST_F(SocketHandOver, ActivatesAppliesAndPassesTheRefusalBack) {
    // A request without options activates with its token; one with options is applied.
    EXPECT_EQ(HandOver({{}, "startup-id"}).outcome, Outcome::Delivered);
    EXPECT_EQ(recorder.activated, std::vector<std::string>{"startup-id"});
    EXPECT_EQ(HandOver({{"--tempo=90", "--start"}, ""}).outcome, Outcome::Delivered);
    ASSERT_EQ(recorder.applied.size(), 1u);
    EXPECT_EQ(recorder.applied[0], (std::vector<std::string>{"--tempo=90", "--start"}));
    recorder.refusal = "--beats takes 2, 3, 4, 5, 6, 7, 8, 9, 12 or off";
    const platform::HandOverResult refused = HandOver({{"--beats=10"}, ""});
    EXPECT_EQ(refused.outcome, Outcome::Refused);
    EXPECT_EQ(refused.message, *recorder.refusal);
}

// A message too long, malformed or of another version gets its fault, and the socket serves
// on; so it does beside a start that connects and never sends.
TEST_F(SocketHandOver, BadMessagesGetAClearErrorAndTheProgramGoesOn) {
    const int silent = RawConnect();
    ASSERT_GE(silent, 0);
    // The answers are "error", a NUL and the fault, with no NUL at the end. The NUL is added as a
    // character because a string literal holding it would be cut off there when made into a
    // std::string.
    const struct {
        const char* what;
        std::string message;
        std::string answer;
    } rows[] = {
        {"too long", std::string(200000, 'x'),
         std::string("error") + '\0' + "the message is longer than 65536 bytes"},
        {"malformed", "hello", std::string("error") + '\0' + "the message is cut short"},
        {"of an older version", Nul({"io.github.velkor.ruravove 0", "", "--start"}),
         std::string("error") + '\0' + "not a message this version reads (it reads \"" + kId +
             " 1\")"},
        {"empty", "", std::string("error") + '\0' + "the message is cut short"},
    };
    for (const auto& row : rows) {
        const std::string answer =
            WhileServing([&] { return RawExchange(RawConnect(), row.message); });
        EXPECT_EQ(answer, row.answer) << row.what;
    }
    EXPECT_TRUE(recorder.activated.empty());
    EXPECT_TRUE(recorder.applied.empty());
    // A good request after all the bad ones, with the silent connection still open on this side.
    EXPECT_EQ(HandOver({{"--stop"}, ""}).outcome, Outcome::Delivered);
    // The silent one is let go after a second, without an answer.
    const auto start = std::chrono::steady_clock::now();
    const std::string toSilent = WhileServing([&] {
        timeval wait{3, 0};
        setsockopt(silent, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        char byte;
        // Returns 0 when the server has closed the connection without sending; a byte received or
        // the 3 s timeout gives "not closed".
        const ssize_t n = recv(silent, &byte, 1, 0);
        close(silent);
        return n == 0 ? std::string() : std::string("not closed");
    });
    EXPECT_EQ(toSilent, "");
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
}

TEST_F(SocketHandOver, AnotherUserGetsNoAnswerAndReachesNothing) {
    if (getuid() != 0) GTEST_SKIP() << "only root can act as another user here";
    // Taken before the fork: once the child has changed its user, getuid gives the other id, and
    // the name of the socket would no longer match.
    const uid_t ours = getuid();
    const pid_t child = fork();
    if (child == 0) {
        // The group goes first, since after setuid the process no longer has the right to change
        // it. _exit leaves without running the test program's own cleanup in the child.
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
        const int fd = RawConnect(ours);
        if (fd < 0) _exit(4);
        _exit(RawExchange(fd, Nul({"io.github.velkor.ruravove 1", "", "--start"})).empty() ? 0 : 5);
    }
    int status = -1;
    // Waiting for the child on another thread lets this one serve the connection the child makes.
    WhileServing([&] { return waitpid(child, &status, 0); });
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "3: no other user; 4: no connection; 5: an answer";
    EXPECT_TRUE(recorder.applied.empty());
}

// A session bus of the test's own, with the running side on it.
class BusHandOver : public ::testing::Test {
  protected:
    // The order matters: the daemon prints its address once it listens, the address goes into the
    // environment, and only then does ServeOnBus, which is given no address, look for the bus.
    void SetUp() override {
        daemon.start("dbus-daemon",
                     {"--session", "--nofork", "--nopidfile",
                      "--address=unix:path=" + folder.filePath("bus"), "--print-address"});
        ASSERT_TRUE(daemon.waitForReadyRead(10000)) << "no dbus-daemon";
        // The line read ends in a line break, which must not become part of the address.
        address = QString::fromUtf8(daemon.readLine()).trimmed();
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
        ASSERT_TRUE(platform::ServeOnBus(kId, recorder));
    }
    void TearDown() override {
        daemon.terminate();
        daemon.waitForFinished(5000);
    }

    // Calls `method` of our object with gdbus: its standard output, or "error: " and its
    // standard error.
    std::string Call(const QString& method, const QStringList& arguments) {
        return Run("gdbus", QStringList{"call", "--session", "--dest", kId, "--object-path",
                                        "/io/github/velkor/ruravove", "--method", method} +
                                arguments);
    }
    // The same with dbus-send, which sends arguments of any type it is given.
    std::string Send(const QString& method, const QStringList& arguments) {
        return Run("dbus-send", QStringList{"--session", "--print-reply", QString("--dest=") + kId,
                                            "/io/github/velkor/ruravove", method} +
                                    arguments);
    }
    // The client gets the address of the test's bus in its environment and runs on the worker
    // thread while this one answers its call. A nonzero exit code selects the standard error, so
    // the tests can compare faults as text.
    std::string Run(const QString& program, const QStringList& arguments) {
        return WhileServing([&] {
            QProcess client;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert("DBUS_SESSION_BUS_ADDRESS", address);
            client.setProcessEnvironment(environment);
            client.start(program, arguments);
            client.waitForFinished(10000);
            if (client.exitCode() != 0)
                return "error: " +
                       QString::fromUtf8(client.readAllStandardError()).trimmed().toStdString();
            return QString::fromUtf8(client.readAllStandardOutput()).trimmed().toStdString();
        });
    }

    // Members are destroyed in reverse order, so the folder with the bus's socket goes after the
    // daemon that uses it.
    QTemporaryDir folder;
    QProcess daemon;
    QString address;
    Recorder recorder;
};

TEST_F(BusHandOver, TheApplicationInterfaceAndOurOwn) {
    // The token is taken from either key of the platform data and is empty when neither is there.
    // "()" is how gdbus prints a reply without values.
    EXPECT_EQ(Call("org.freedesktop.Application.Activate", {"{'activation-token': <'tok'>}"}),
              "()");
    EXPECT_EQ(Call("org.freedesktop.Application.Activate", {"{'desktop-startup-id': <'x11'>}"}),
              "()");
    EXPECT_EQ(Call("org.freedesktop.Application.Activate", {"{}"}), "()");
    EXPECT_EQ(recorder.activated, (std::vector<std::string>{"tok", "x11", ""}));

    // An action becomes an option of the same name, and its parameter the value: "tempo" with the
    // string '90' gives --tempo=90, and with the number 100 gives --tempo=100.
    EXPECT_EQ(Call("org.freedesktop.Application.ActivateAction", {"toggle", "[]", "{}"}), "()");
    EXPECT_EQ(Call("org.freedesktop.Application.ActivateAction", {"tempo", "[<'90'>]", "{}"}),
              "()");
    EXPECT_EQ(Call("org.freedesktop.Application.ActivateAction", {"tempo", "[<100>]", "{}"}), "()");
    EXPECT_EQ(Call("io.github.velkor.ruravove.Options.Apply", {"['--sound=Holz', '--start']"}),
              "()");
    // Named outside the check because the preprocessor would split the macro's arguments at the
    // commas inside the braces.
    const std::vector<std::vector<std::string>> applied = {
        {"--toggle"}, {"--tempo=90"}, {"--tempo=100"}, {"--sound=Holz", "--start"}};
    EXPECT_EQ(recorder.applied, applied);
}

TEST_F(BusHandOver, FaultsAreClearErrorsAndTheProgramGoesOn) {
    recorder.refusal = "invalid value '300': --tempo takes a whole number";
    EXPECT_EQ(Call("io.github.velkor.ruravove.Options.Apply", {"['--tempo=300']"}),
              "error: Error: GDBus.Error:io.github.velkor.ruravove.Error.BadOption: invalid "
              "value '300': --tempo takes a whole number");
    // With the refusal gone, the next error can't come from the recorder: an empty list is turned
    // down before Apply is called.
    recorder.refusal.reset();
    EXPECT_EQ(Call("io.github.velkor.ruravove.Options.Apply", {"[]"}),
              "error: Error: GDBus.Error:io.github.velkor.ruravove.Error.BadOption: no options "
              "given");
    EXPECT_EQ(Call("org.freedesktop.Application.Open", {"['file:///a.wav']", "{}"}),
              "error: Error: GDBus.Error:org.freedesktop.DBus.Error.NotSupported: the metronome "
              "opens no files");
    // Arguments of the wrong types: the bus's own error, and nothing done.
    EXPECT_EQ(Send("io.github.velkor.ruravove.Options.Apply", {"string:--start"}),
              "error: Error org.freedesktop.DBus.Error.InvalidArgs: Apply takes (as), not (s)");
    EXPECT_EQ(
        Send("org.freedesktop.Application.Activate", {"string:x"}),
        "error: Error org.freedesktop.DBus.Error.InvalidArgs: Activate takes (a{sv}), not (s)");
    EXPECT_EQ(Send("org.freedesktop.Application.ActivateAction", {"int32:1"}),
              "error: Error org.freedesktop.DBus.Error.InvalidArgs: ActivateAction takes "
              "(sava{sv}), not (i)");
    // Only the start of the error's name is compared, so any of the bus's errors for something
    // unknown will do.
    EXPECT_TRUE(Send("io.github.velkor.ruravove.Options.Quit", {})
                    .starts_with("error: Error org.freedesktop.DBus.Error.Unknown"));
    // Checked before the last call, which is applied and would make it two.
    EXPECT_EQ(recorder.applied.size(), 1u);  // the refused one
    EXPECT_TRUE(recorder.activated.empty());
    EXPECT_EQ(Call("io.github.velkor.ruravove.Options.Apply", {"['--stop']"}), "()");
}

// The client side: only the lock's holder is reached on the bus.
TEST_F(BusHandOver, ASecondStartUsesTheBusOnlyWhenTheLocksHolderOwnsTheName) {
    const auto onBus = [&](pid_t holder) {
        return WhileServing([&] {
            return platform::HandOverOnBus(kId, holder, {{"--toggle"}, ""}, Soon());
        });
    };
    // Client and server are the same process here, so its own id is that of the lock's holder and
    // of the name's owner.
    const auto delivered = onBus(getpid());
    ASSERT_TRUE(delivered.has_value());
    EXPECT_EQ(delivered->outcome, Outcome::Delivered);
    EXPECT_EQ(recorder.applied, std::vector<std::vector<std::string>>{{"--toggle"}});
    // The name's owner is still this process, so any other id stands for a holder that isn't on
    // the bus; the client then gives no result at all, not a refusal.
    EXPECT_FALSE(onBus(getpid() + 1).has_value()) << "another process owns the name";
}

}  // namespace
