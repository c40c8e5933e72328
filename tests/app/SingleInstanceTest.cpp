#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "platform/SingleInstance.h"

// Starts the built program for real, with a private runtime folder for its lock.
class SingleInstance : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(runtime.isValid());
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", runtime.path());
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("SDL_AUDIODRIVER", "dummy");
    }

    std::unique_ptr<QProcess> Start() {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment);
        process->start(RURAVOVE_EXE, {});
        EXPECT_TRUE(process->waitForStarted(5000));
        return process;
    }

    bool LockHeld() const {
        const QString path = runtime.filePath(QString("ruravove-%1.lock").arg(getuid()));
        const int fd = open(path.toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0;
        close(fd);
        return held;
    }

    bool WaitForLock(const QProcess& owner) const {
        QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired() && owner.state() == QProcess::Running) {
            if (LockHeld()) return true;
            QThread::msleep(10);
        }
        return false;
    }

    QTemporaryDir runtime;
    QProcessEnvironment environment;
};

TEST_F(SingleInstance, ASecondStartEndsAtOnceAndAStartAfterAKillSucceeds) {
    auto first = Start();
    ASSERT_TRUE(WaitForLock(*first));

    auto second = Start();
    ASSERT_TRUE(second->waitForFinished(5000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(first->state(), QProcess::Running);

    first->kill();  // SIGKILL: no chance to clean up
    ASSERT_TRUE(first->waitForFinished(5000));
    auto third = Start();
    EXPECT_TRUE(WaitForLock(*third));
    EXPECT_EQ(third->state(), QProcess::Running);
    third->kill();
    third->waitForFinished(5000);
}

// Where the lock goes, by what $XDG_RUNTIME_DIR is. Another user who can write to the folder
// could hold or plant the lock, so only a private one is used; any other falls back to a
// private folder of ours below $TMPDIR.
class LockFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(base.isValid());
        for (const char* name : {"XDG_RUNTIME_DIR", "TMPDIR"})
            if (const char* value = std::getenv(name)) saved.emplace_back(name, value);
        runtime = base.filePath("runtime").toStdString();
        tmp = base.filePath("tmp").toStdString();
        ASSERT_EQ(mkdir(tmp.c_str(), 0700), 0);
        setenv("TMPDIR", tmp.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
    void TearDown() override {
        platform::ReleaseSingleInstance();
        unsetenv("XDG_RUNTIME_DIR");
        unsetenv("TMPDIR");
        for (const auto& [name, value] : saved) setenv(name.c_str(), value.c_str(), 1);
    }
    std::string LockName() const { return "/ruravove-" + std::to_string(getuid()) + ".lock"; }
    std::string InRuntime() const { return runtime + LockName(); }
    std::string InFallback() const {
        return tmp + "/ruravove-" + std::to_string(getuid()) + LockName();
    }
    struct Case {
        const char* what;
        mode_t mode;   // of the runtime folder; 0 for none
        bool foreign;  // owned by another user
        bool inRuntime;
    };
    // Takes the lock with a runtime folder as `c` has it, and sees where it went.
    void Check(const Case& c) {
        if (c.mode != 0) {
            ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0) << c.what;
            ASSERT_EQ(chmod(runtime.c_str(), c.mode), 0) << c.what;
            if (c.foreign) {
                ASSERT_EQ(chown(runtime.c_str(), 65534, 65534), 0) << c.what;
            }
        }
        EXPECT_TRUE(platform::AcquireSingleInstance()) << c.what;
        EXPECT_EQ(Held(InRuntime()), c.inRuntime) << c.what;
        EXPECT_EQ(Held(InFallback()), !c.inRuntime) << c.what;
        platform::ReleaseSingleInstance();
        std::filesystem::remove_all(runtime);
        std::filesystem::remove_all(tmp + "/ruravove-" + std::to_string(getuid()));
    }
    static bool Held(const std::string& path) {
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0;
        close(fd);
        return held;
    }

    QTemporaryDir base;
    std::vector<std::pair<std::string, std::string>> saved;
    std::string runtime, tmp;
};

TEST_F(LockFolder, OnlyAPrivateRuntimeFolderIsUsedOthersFallBack) {
    const Case cases[] = {
        {"private", 0700, false, true},
        {"readable by all", 0755, false, true},
        {"writable by all", 0777, false, false},
        {"writable by all, sticky like /tmp", 01777, false, false},
        {"writable by its group", 0770, false, false},
        {"missing", 0, false, false},
    };
    for (const Case& c : cases) Check(c);
}

TEST_F(LockFolder, AnotherUsersRuntimeFolderFallsBack) {
    if (getuid() != 0) GTEST_SKIP() << "only root can give a folder to another user";
    Check({"another user's", 0700, true, false});
}

TEST_F(LockFolder, WithoutAnyPrivateFolderNoLockIsHad) {
    ASSERT_EQ(mkdir(runtime.c_str(), 0777), 0);
    ASSERT_EQ(chmod(runtime.c_str(), 0777), 0);
    // Someone planted our fallback folder, open to all.
    const std::string planted = tmp + "/ruravove-" + std::to_string(getuid());
    ASSERT_EQ(mkdir(planted.c_str(), 0777), 0);
    ASSERT_EQ(chmod(planted.c_str(), 0777), 0);
    EXPECT_FALSE(platform::AcquireSingleInstance());
    EXPECT_FALSE(Held(InRuntime()));
    EXPECT_FALSE(Held(InFallback()));
}
