#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstddef>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "ProgramRun.h"
#include "SilentSocket.h"
#include "platform/LinkSession.h"
#include "platform/SingleInstance.h"

namespace {

constexpr char kId[] = RURAVOVE_APP_ID;

// Whether some process holds the lock: the test binds the name itself for a moment. Each test
// runs in a network namespace of its own (QtTestMain), so only the test's own copies are seen.
bool LockHeld() {
    if (platform::AcquireSingleInstance(kId) != platform::InstanceLock::Own) return true;
    platform::ReleaseSingleInstance();
    return false;
}

// The built program, for real, each start with an environment of the test's choosing.
class SingleInstance : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", Made("runtime", 0700));
        environment.insert("TMPDIR", Made("tmp", 0700));
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("SDL_AUDIODRIVER", "dummy");
        environment.insert("XDG_DATA_HOME", folder.filePath("data"));
        environment.insert("XDG_CONFIG_HOME", folder.filePath("config"));
        // A desktop's UTF-8 locale, whatever the caller's: in any other Qt 6.8 warns on
        // standard error, which the tests read.
        environment.insert("LC_ALL", "C.UTF-8");
    }
    void TearDown() override {
        for (auto& process : processes) {
            process->kill();
            process->waitForFinished(5000);
        }
    }

    QString Made(const QString& name, mode_t mode) const {
        const QString path = folder.filePath(name);
        EXPECT_TRUE(QDir().mkpath(path));
        EXPECT_EQ(chmod(path.toLocal8Bit().constData(), mode), 0);
        return path;
    }

    QProcess& Start(const QProcessEnvironment& with, const QString& program = "",
                    const QStringList& arguments = {}) {
        processes.push_back(std::make_unique<QProcess>());
        QProcess& process = *processes.back();
        process.setProcessEnvironment(with);
        if (program.isEmpty()) {
            process.start(RURAVOVE_EXE, arguments);
        } else {
            process.start(program, arguments);
        }
        EXPECT_TRUE(process.waitForStarted(5000));
        return process;
    }

    // Waits until the first start holds the lock and is past its start-up.
    static bool WaitForFirst(const QProcess& first) {
        QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired() && first.state() == QProcess::Running) {
            if (LockHeld()) return true;
            QThread::msleep(10);
        }
        return false;
    }

    // A second start in `second` ends with status 0 within 2 s and leaves the first running.
    void ExpectMet(QProcess& first, const QProcessEnvironment& second) {
        QElapsedTimer clock;
        clock.start();
        QProcess& run = Start(second);
        ASSERT_TRUE(run.waitForFinished(5000)) << "a second copy runs beside the first";
        EXPECT_LT(clock.elapsed(), 2000);
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
        EXPECT_EQ(first.state(), QProcess::Running);
    }

    QTemporaryDir folder;
    QProcessEnvironment environment;
    std::vector<std::unique_ptr<QProcess>> processes;
};

TEST_F(SingleInstance, ASecondStartEndsAtOnceAndAStartAfterAKillSucceeds) {
    QProcess& first = Start(environment);
    ASSERT_TRUE(WaitForFirst(first));
    ExpectMet(first, environment);

    first.kill();  // SIGKILL: no chance to clean up
    ASSERT_TRUE(first.waitForFinished(5000));
    EXPECT_FALSE(LockHeld()) << "the kernel drops the lock with the process";
    QProcess& third = Start(environment);
    EXPECT_TRUE(WaitForFirst(third));
}

// Every start of the user meets the first, whatever the environment of either says: the lock
// lives in no folder that TMPDIR or XDG_RUNTIME_DIR names.
TEST_F(SingleInstance, EveryStartMeetsTheFirstWhateverTmpdirAndTheRuntimeFolderSay) {
    const QString longTmp = "/" + QString(5000, 'x');
    struct Case {
        const char* what;
        std::function<void(QProcessEnvironment&)> first, second;
    };
    const Case cases[] = {
        {"the second with another TMPDIR and no runtime folder (su, ssh -X, a container)",
         [](QProcessEnvironment&) {},
         [&](QProcessEnvironment& e) {
             e.remove("XDG_RUNTIME_DIR");
             e.insert("TMPDIR", Made("other-tmp", 0700));
         }},
        {"the first with a TMPDIR of 5000 characters, the second without a runtime folder",
         [&](QProcessEnvironment& e) { e.insert("TMPDIR", longTmp); },
         [](QProcessEnvironment& e) { e.remove("XDG_RUNTIME_DIR"); }},
        {"both without TMPDIR, the second with a runtime folder open to all",
         [](QProcessEnvironment& e) { e.remove("TMPDIR"); },
         [&](QProcessEnvironment& e) {
             e.remove("TMPDIR");
             e.insert("XDG_RUNTIME_DIR", Made("open-runtime", 0777));
         }},
        {"the second with a relative runtime folder and TMPDIR", [](QProcessEnvironment&) {},
         [](QProcessEnvironment& e) {
             e.insert("XDG_RUNTIME_DIR", "runtime");
             e.insert("TMPDIR", "tmp");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QProcessEnvironment first = environment, second = environment;
        c.first(first);
        c.second(second);
        QProcess& running = Start(first);
        ASSERT_TRUE(WaitForFirst(running));
        ExpectMet(running, second);
        running.kill();
        running.waitForFinished(5000);
    }
}

// Runs `command` as the user nobody, as another user of the machine would.
QStringList AsNobody(const QStringList& command) {
    return QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", "--"} + command;
}

// Another user owns the first's TMPDIR, open to all, and renames everything in it (a folder of
// the first's there, with a file lock in it, could be renamed away so): the next start still
// meets the first.
TEST_F(SingleInstance, AnotherUserWhoOwnsTmpdirCannotMoveTheLockAway) {
    if (getuid() != 0) GTEST_SKIP() << "only root can act as another user here";
    const QString shared = Made("shared", 0777);
    ASSERT_EQ(chown(shared.toLocal8Bit().constData(), 65534, 65534), 0);
    QProcessEnvironment first = environment;
    first.insert("TMPDIR", shared);
    first.remove("XDG_RUNTIME_DIR");
    QProcess& running = Start(first);
    ASSERT_TRUE(WaitForFirst(running));

    QProcess& mover = Start(
        QProcessEnvironment::systemEnvironment(), "setpriv",
        AsNobody({"sh", "-c",
                  "cd \"$1\" && for f in * .[!.]*; do [ -e \"$f\" ] && mv -- \"$f\" \"$f.moved\"; "
                  "done; true",
                  "sh", shared}));
    ASSERT_TRUE(mover.waitForFinished(5000));
    EXPECT_EQ(mover.exitCode(), 0);
    ExpectMet(running, first);
}

// The name holds the user's id: another user's lock is another name, so each user runs a copy
// of their own; and another user who binds this user's name first is named, not obeyed.
TEST_F(SingleInstance, OtherUsersNeitherMeetNorTakeThisUsersLock) {
    if (getuid() != 0) GTEST_SKIP() << "only root can act as another user here";
    QProcess& running = Start(environment);
    ASSERT_TRUE(WaitForFirst(running));
    // Nobody runs a copy of the program of its own, from a folder it can reach.
    ASSERT_EQ(chmod(folder.path().toLocal8Bit().constData(), 0711), 0);
    const QString exe = Made("bin", 0755) + "/ruravove";
    ASSERT_TRUE(QFile::copy(RURAVOVE_EXE, exe));
    QProcessEnvironment nobody = environment;
    nobody.insert("XDG_RUNTIME_DIR", Made("nobody-runtime", 0700));
    nobody.insert("TMPDIR", Made("nobody-tmp", 0700));
    for (const char* name : {"nobody-runtime", "nobody-tmp"})
        ASSERT_EQ(chown(folder.filePath(name).toLocal8Bit().constData(), 65534, 65534), 0);
    nobody.insert("HOME", folder.filePath("nobody-tmp"));
    QProcess& other = Start(nobody, "setpriv", AsNobody({exe}));
    EXPECT_FALSE(other.waitForFinished(1500))
        << "the other user's copy ended: " << other.readAllStandardError().toStdString();
    running.kill();
    running.waitForFinished(5000);

    // Nobody binds this user's name while no copy of ours runs.
    const std::string name = std::string(kId) + "." + std::to_string(getuid());
    QProcess& squatter =
        Start(QProcessEnvironment::systemEnvironment(), "setpriv",
              AsNobody({"/usr/bin/python3", "-c",
                        "import socket,sys,time\n"
                        "s=socket.socket(socket.AF_UNIX)\n"
                        "s.bind('\\0'+sys.argv[1]); s.listen(1); print('bound', flush=True)\n"
                        "time.sleep(30)\n",
                        QString::fromStdString(name)}));
    ASSERT_TRUE(squatter.waitForReadyRead(5000));
    QProcess& refused = Start(environment);
    ASSERT_TRUE(refused.waitForFinished(5000));
    EXPECT_EQ(refused.exitCode(), 1);
    EXPECT_EQ(refused.readAllStandardError().toStdString(),
              "ruravove: a process of another user holds this user's lock; not starting\n");
}

// Second starts' command lines, handed to a running first on a bus of the test's own and,
// without one, through the lock's socket: good ones end with status 0 at once, bad ones name
// the fault with status 2 before anything reaches the first, which runs on.
TEST_F(SingleInstance, ASecondStartsCommandLineIsHandedOverOrRefused) {
    const std::string tempo =
        "ruravove: invalid value '300': --tempo takes a whole number of beats per minute from 22 "
        "to 275\nTry 'ruravove --help' for more information.\n";
    const struct {
        QStringList arguments;
        int status;
        std::string err;
    } rows[] = {
        {{}, 0, ""},
        {{"Klack"}, 0, ""},
        {{"--tempo=90"}, 0, ""},
        {{"--tempo", "100"}, 0, ""},
        {{"--tempo=90", "--tempo=95", "--sound=Holz"}, 0, ""},
        {{"--toggle"}, 0, ""},
        {{"--stop", "--stop"}, 0, ""},
        {{"--start"}, 0, ""},
        {{"--beats=4", "--accent=bell", "--volume=70", "--ramp=100-140/+2/4", "--silent=2:2"},
         0,
         ""},
        {{"--tempo=300"}, 2, tempo},
        {{"--start", "--stop"},
         2,
         "ruravove: --start, --stop and --toggle exclude each other\nTry 'ruravove --help' for "
         "more information.\n"},
        // Refused in the second start: the first never joins the machine's network.
        {{"--link", "--no-link"},
         2,
         std::string("ruravove: ") +
             (platform::LinkBuiltIn()
                  ? "--link and --no-link exclude each other"
                  : "--link and --no-link need a build with Ableton Link, and this one has none") +
             "\nTry 'ruravove --help' for more information.\n"},
        {{"--bogus"},
         2,
         "ruravove: unrecognized option '--bogus'\nTry 'ruravove --help' for more "
         "information.\n"},
        {{"--tempo"},
         2,
         "ruravove: option '--tempo' requires an argument\nTry 'ruravove --help' for more "
         "information.\n"},
    };
    QProcess bus;
    bus.start("dbus-daemon", {"--session", "--nofork", "--nopidfile",
                              "--address=unix:path=" + folder.filePath("bus"), "--print-address"});
    ASSERT_TRUE(bus.waitForReadyRead(10000));
    const QString address = QString::fromUtf8(bus.readLine()).trimmed();
    for (const QString& way : {address, "unix:path=" + folder.filePath("no-bus")}) {
        SCOPED_TRACE(way.toStdString());
        QProcessEnvironment on = environment;
        on.insert("DBUS_SESSION_BUS_ADDRESS", way);
        QProcess& first = Start(on);
        ASSERT_TRUE(WaitForFirst(first));
        for (const auto& row : rows) {
            SCOPED_TRACE(row.arguments.join(' ').toStdString());
            QElapsedTimer clock;
            clock.start();
            QProcess& second = Start(on, "", row.arguments);
            ASSERT_TRUE(second.waitForFinished(5000));
            EXPECT_LT(clock.elapsed(), 1000);
            EXPECT_EQ(second.exitCode(), row.status);
            EXPECT_EQ(second.readAllStandardError().toStdString(), row.err);
            EXPECT_EQ(first.state(), QProcess::Running);
        }
        first.kill();
        first.waitForFinished(5000);
    }
    bus.terminate();
    bus.waitForFinished(5000);
}

// A session bus that takes connections and never answers, as a stopped daemon, holds up
// neither start: each goes on without it and says so, and the second reaches the first through
// the lock's socket. Qt's accessibility bridge and the program's own service wait on such a
// bus for good.
TEST_F(SingleInstance, ASilentSessionBusHoldsUpNeitherStart) {
    const SilentSocket silent(folder.filePath("silent-bus").toStdString());
    ASSERT_TRUE(silent.Listening());
    QProcessEnvironment on = environment;
    on.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + folder.filePath("silent-bus"));
    const std::string said = "ruravove: the session bus does not answer; going on without it\n";
    QProcess& first = Start(on);
    ASSERT_TRUE(WaitForFirst(first));
    QProcess& second = Start(on, "", {"--tempo=90"});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(second.readAllStandardError().toStdString(), said);
    ASSERT_EQ(first.state(), QProcess::Running);
    first.kill();
    first.waitForFinished(5000);
    // Offscreen, Qt says it cannot raise the window the hand-over asks to show.
    EXPECT_THAT(first.readAllStandardError().toStdString(), ::testing::StartsWith(said));
}

// The lock as the platform takes it.
TEST(InstanceLock, OneHolderAtATimeAndOnlyThisUserIsConnected) {
    ASSERT_EQ(platform::AcquireSingleInstance(kId), platform::InstanceLock::Own);
    EXPECT_GE(platform::InstanceSocket(), 0);
    // A second take in the same process is a second start too.
    const int held = platform::InstanceSocket();
    EXPECT_EQ(platform::AcquireSingleInstance(kId), platform::InstanceLock::Running);
    EXPECT_EQ(platform::InstanceSocket(), held);
    const platform::InstanceConnection connection = platform::ConnectToInstance(kId);
    ASSERT_GE(connection.fd, 0);
    EXPECT_EQ(connection.pid, getpid());
    close(connection.fd);
    platform::ReleaseSingleInstance();
    EXPECT_EQ(platform::InstanceSocket(), -1);
    EXPECT_LT(platform::ConnectToInstance(kId).fd, 0);
}

// A holder that hangs while starts beside it keep connecting fills its backlog: a start then
// neither waits to take the lock nor to reach it.
TEST(InstanceLock, AHungHolderWithAFullBacklogHoldsUpNoStart) {
    SilentSocket holder(std::string(kId) + "." + std::to_string(getuid()), true);
    ASSERT_TRUE(holder.Listening());
    ASSERT_TRUE(holder.FillBacklog());
    // On a thread of its own, which a connection that waits for good leaves behind.
    const auto ask = [](auto question) {
        auto answer = std::make_shared<std::promise<decltype(question())>>();
        std::thread([answer, question] { answer->set_value(question()); }).detach();
        return answer->get_future();
    };
    auto taken = ask([] { return platform::AcquireSingleInstance(kId); });
    ASSERT_EQ(taken.wait_for(std::chrono::seconds(5)), std::future_status::ready)
        << "taking the lock waits on the holder";
    EXPECT_EQ(taken.get(), platform::InstanceLock::Running);
    auto reached = ask([] { return platform::ConnectToInstance(kId).fd; });
    ASSERT_EQ(reached.wait_for(std::chrono::seconds(5)), std::future_status::ready)
        << "reaching the holder waits on it";
    EXPECT_LT(reached.get(), 0);
}

}  // namespace
