/*
 * Tests the probe that tells a session bus which does not answer from one that answers or is not
 * there. It runs against real sockets: listeners that stay silent, and a dbus-daemon process that
 * can be frozen and woken by signals, so that program must be installed. One test covers addresses
 * given as text, the other the socket in the runtime folder, which is used when there is no
 * address. A missing socket does not count as silent.
 */
#include <signal.h>

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <string>

#include "SilentSocket.h"
#include "platform/SessionBusProbe.h"

namespace {

// Given to every probe as its wait. The checks that expect false from the running daemon rely on
// it answering within this time.
constexpr int kWaitMs = 300;

// A bus daemon of the test's own, which answers until it is stopped.
class BusDaemon {
  public:
    // With --nofork the daemon stays the direct child, so processId() is the process the signals
    // must reach. It prints its address on standard output, which is awaited for up to ten
    // seconds; if nothing comes, the address stays empty and the test has to check for that. The
    // path goes into the address unescaped, so it must not contain characters such as a comma.
    explicit BusDaemon(const QString& path) {
        process_.start("dbus-daemon", {"--session", "--nofork", "--nopidfile",
                                       "--address=unix:path=" + path, "--print-address"});
        if (process_.waitForReadyRead(10000))
            address_ = QString::fromUtf8(process_.readLine()).trimmed().toStdString();
    }
    ~BusDaemon() {
        Continue();
        // Waiting after the kill lets the process end before QProcess is destroyed, which would
        // otherwise warn that it is still running.
        process_.kill();
        process_.waitForFinished(5000);
    }
    const std::string& Address() const { return address_; }
    // A stopped process keeps its listening socket open, so the kernel still takes connections
    // while nobody answers them.
    void Stop() { kill(static_cast<pid_t>(process_.processId()), SIGSTOP); }
    void Continue() { kill(static_cast<pid_t>(process_.processId()), SIGCONT); }

  private:
    QProcess process_;
    std::string address_;
};

TEST(SessionBusProbe, ASilentBusIsFoundWhereTheLibraryWouldConnect) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string dir = folder.path().toStdString();
    // A path that needs escapes in an address: "silent bus,1".
    const SilentSocket silent(dir + "/silent bus,1");
    const std::string abstractName = dir + "/abstract";
    const SilentSocket silentAbstract(abstractName, true);
    SilentSocket full(dir + "/full");
    ASSERT_TRUE(silent.Listening() && silentAbstract.Listening() && full.Listening());
    // With the backlog full, a further connect on Linux blocks or fails with EAGAIN, so here the
    // silence begins before a connection exists.
    ASSERT_TRUE(full.FillBacklog());
    BusDaemon answering((folder.path() + "/answering"));
    ASSERT_FALSE(answering.Address().empty());
    // In a D-Bus address %20 stands for the space and %2c for the comma, which would otherwise end
    // the value.
    const std::string silentPath = "unix:path=" + dir + "/silent%20bus%2c1";
    const std::string missing = "unix:path=" + dir + "/missing";

    // Entries separated by semicolons are tried in order, and the first one that can be decided
    // settles the result. A missing socket or a tmpdir entry is passed over, so the silent socket
    // after it is found. A bus that answers, or a tcp entry, ends the search with false even
    // though a silent socket follows.
    const struct {
        const char* what;
        std::string address;
        bool silent;
    } rows[] = {
        {"a silent socket", silentPath, true},
        {"a silent socket that takes no more connections", "unix:path=" + dir + "/full", true},
        {"a silent abstract socket", "unix:abstract=" + abstractName, true},
        {"its keys in another order", "unix:guid=0123,path=" + dir + "/silent%20bus%2c1", true},
        {"after a socket that is not there", missing + ";" + silentPath, true},
        {"after a way the library cannot connect by", "unix:tmpdir=/tmp;" + silentPath, true},
        {"a bus that answers", answering.Address(), false},
        {"after a bus that answers", answering.Address() + ";" + silentPath, false},
        {"a socket that is not there", missing, false},
        {"after another kind, left to the library", "tcp:host=localhost,port=1;" + silentPath,
         false},
        {"an empty address", "", false},
        {"a unix address that names no socket", "unix:", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(platform::SessionBusSilent(row.address.c_str(), nullptr, kWaitMs), row.silent)
            << row.address;
    }

    // The same address answered in the rows above, so the change in result comes from the daemon's
    // state and not from the socket being there.
    answering.Stop();
    EXPECT_TRUE(platform::SessionBusSilent(answering.Address().c_str(), nullptr, kWaitMs))
        << "a stopped bus daemon";
    answering.Continue();
    EXPECT_FALSE(platform::SessionBusSilent(answering.Address().c_str(), nullptr, kWaitMs))
        << "the daemon continued";
}

TEST(SessionBusProbe, WithoutAnAddressTheRuntimeFoldersBusIsAsked) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string dir = folder.path().toStdString();
    EXPECT_FALSE(platform::SessionBusSilent(nullptr, dir.c_str(), kWaitMs)) << "none there";
    EXPECT_FALSE(platform::SessionBusSilent(nullptr, nullptr, kWaitMs)) << "no runtime folder";
    // Created only after the first check, so the same folder gives false without a socket named
    // "bus" and true with a silent one.
    const SilentSocket silent(dir + "/bus");
    ASSERT_TRUE(silent.Listening());
    EXPECT_TRUE(platform::SessionBusSilent(nullptr, dir.c_str(), kWaitMs));
}

}  // namespace
