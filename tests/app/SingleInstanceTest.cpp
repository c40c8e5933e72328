#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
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
        // The fallback lock's folder too, so that no other test's program is met there.
        environment.insert("TMPDIR", runtime.path());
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

    static bool LockHeld(const std::string& path) {
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0;
        close(fd);
        return held;
    }

    // Waits until `owner` holds the lock at `path`, by default the runtime folder's.
    bool WaitForLock(const QProcess& owner, std::string path = {}) const {
        if (path.empty())
            path = runtime.filePath(QString("ruravove-%1.lock").arg(getuid())).toStdString();
        QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired() && owner.state() == QProcess::Running) {
            if (LockHeld(path)) return true;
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

// The first start finds no runtime folder and keeps its lock in the fallback; Qt then makes
// the runtime folder (or something else does). A second start must still see the first.
TEST_F(SingleInstance, ARuntimeFolderThatAppearsDuringARunLetsNoSecondStartIn) {
    const std::string missing = runtime.filePath("not-yet").toStdString();
    const std::string tmp = runtime.filePath("tmp").toStdString();
    ASSERT_EQ(mkdir(tmp.c_str(), 0700), 0);
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(missing));
    environment.insert("TMPDIR", QString::fromStdString(tmp));
    const std::string fallbackLock = tmp + "/ruravove-" + std::to_string(getuid()) + "/ruravove-" +
                                     std::to_string(getuid()) + ".lock";

    auto first = Start();
    ASSERT_TRUE(WaitForLock(*first, fallbackLock));
    if (mkdir(missing.c_str(), 0700) != 0) {
        ASSERT_EQ(errno, EEXIST);  // Qt has made it
    }

    auto second = Start();
    EXPECT_TRUE(second->waitForFinished(5000));
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(first->state(), QProcess::Running);
    for (auto* process : {first.get(), second.get()}) {
        process->kill();
        process->waitForFinished(5000);
    }
}

// Where the lock goes, by what $XDG_RUNTIME_DIR is. Another user who can write to the folder
// could hold or plant the lock, so only a private one is used; any other falls back to a
// private folder of ours below $TMPDIR. Every start also holds the fallback's lock, so that it
// meets a start that found no runtime folder, or another one.
class LockFolder : public ::testing::Test {
  protected:
    enum class Held { None, Shared, Exclusive };
    friend void PrintTo(Held held, std::ostream* out) {
        *out << (held == Held::None ? "none" : held == Held::Shared ? "shared" : "exclusive");
    }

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
    std::string Fallback() const { return tmp + "/ruravove-" + std::to_string(getuid()); }
    std::string InRuntime() const { return runtime + LockName(); }
    std::string InFallback() const { return Fallback() + LockName(); }
    void MakeRuntime(mode_t mode) const {
        ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
        ASSERT_EQ(chmod(runtime.c_str(), mode), 0);
    }
    void Clean() const {
        platform::ReleaseSingleInstance();
        std::filesystem::remove_all(runtime);
        std::filesystem::remove_all(Fallback());
    }
    // How another process would find the lock at `path`.
    static Held HeldAs(const std::string& path) {
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return Held::None;
        Held held = Held::None;
        if (flock(fd, LOCK_SH | LOCK_NB) != 0) {
            held = Held::Exclusive;
        } else {
            flock(fd, LOCK_UN);
            if (flock(fd, LOCK_EX | LOCK_NB) != 0) held = Held::Shared;
        }
        close(fd);
        return held;
    }

    QTemporaryDir base;
    std::vector<std::pair<std::string, std::string>> saved;
    std::string runtime, tmp;
};

TEST_F(LockFolder, OnlyAPrivateRuntimeFolderIsUsedOthersFallBack) {
    struct Case {
        const char* what;
        mode_t mode;  // of the runtime folder; 0 for none
        Held inRuntime, inFallback;
    };
    const Case cases[] = {
        {"private", 0700, Held::Exclusive, Held::Exclusive},
        {"readable by all", 0755, Held::Exclusive, Held::Exclusive},
        {"writable by all", 0777, Held::None, Held::Exclusive},
        {"writable by all, sticky like /tmp", 01777, Held::None, Held::Exclusive},
        {"writable by its group", 0770, Held::None, Held::Exclusive},
        {"missing", 0, Held::None, Held::Exclusive},
    };
    for (const Case& c : cases) {
        if (c.mode != 0) MakeRuntime(c.mode);
        EXPECT_TRUE(platform::AcquireSingleInstance()) << c.what;
        EXPECT_EQ(HeldAs(InRuntime()), c.inRuntime) << c.what;
        EXPECT_EQ(HeldAs(InFallback()), c.inFallback) << c.what;
        Clean();
    }
}

// Whatever the runtime folder does between two starts, the second one sees the first.
TEST_F(LockFolder, ASecondStartSeesTheFirstWhateverTheRuntimeFolderDidMeanwhile) {
    struct Case {
        const char* what;
        mode_t before;  // the runtime folder at the first start; 0 for none
        std::function<void()> meanwhile;
    };
    const Case cases[] = {
        {"missing, then made as Qt makes it", 0,
         [&] { ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0); }},
        {"private, then removed at the session's end", 0700,
         [&] { std::filesystem::remove_all(runtime); }},
        {"private, then removed and made again", 0700,
         [&] {
             std::filesystem::remove_all(runtime);
             ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
         }},
        {"private, then opened to all", 0700, [&] { ASSERT_EQ(chmod(runtime.c_str(), 0777), 0); }},
        {"missing throughout", 0, [] {}},
        {"private throughout", 0700, [] {}},
    };
    for (const Case& c : cases) {
        if (c.before != 0) MakeRuntime(c.before);
        EXPECT_TRUE(platform::AcquireSingleInstance()) << c.what;
        c.meanwhile();
        EXPECT_FALSE(platform::AcquireSingleInstance()) << c.what;
        Clean();
    }
}

TEST_F(LockFolder, ARelativeRuntimeFolderFallsBack) {
    MakeRuntime(0700);
    const std::filesystem::path cwd = std::filesystem::current_path();
    std::filesystem::current_path(base.path().toStdString());
    setenv("XDG_RUNTIME_DIR", "runtime", 1);
    EXPECT_TRUE(platform::AcquireSingleInstance());
    std::filesystem::current_path(cwd);
    EXPECT_EQ(HeldAs(InRuntime()), Held::None);
    EXPECT_EQ(HeldAs(InFallback()), Held::Exclusive);
}

TEST_F(LockFolder, AnotherUsersRuntimeFolderFallsBack) {
    if (getuid() != 0) GTEST_SKIP() << "only root can give a folder to another user";
    MakeRuntime(0700);
    ASSERT_EQ(chown(runtime.c_str(), 65534, 65534), 0);
    EXPECT_TRUE(platform::AcquireSingleInstance());
    EXPECT_EQ(HeldAs(InRuntime()), Held::None);
    EXPECT_EQ(HeldAs(InFallback()), Held::Exclusive);
}

// Someone planted our fallback folder: open to all, or as a link to a folder of ours.
TEST_F(LockFolder, APlantedFallbackIsNeverUsed) {
    const std::string ours = base.filePath("ours").toStdString();
    ASSERT_EQ(mkdir(ours.c_str(), 0700), 0);
    struct Case {
        const char* what;
        std::function<void()> plant;
    };
    const Case cases[] = {
        {"open to all",
         [&] {
             ASSERT_EQ(mkdir(Fallback().c_str(), 0777), 0);
             ASSERT_EQ(chmod(Fallback().c_str(), 0777), 0);
         }},
        {"a link", [&] { ASSERT_EQ(symlink(ours.c_str(), Fallback().c_str()), 0); }},
    };
    for (const Case& c : cases) {
        c.plant();
        // Without a private runtime folder there is nowhere to keep the lock.
        MakeRuntime(0777);
        EXPECT_FALSE(platform::AcquireSingleInstance()) << c.what;
        EXPECT_EQ(HeldAs(InRuntime()), Held::None) << c.what;
        EXPECT_FALSE(std::filesystem::exists(ours + LockName())) << c.what;
        std::filesystem::remove_all(runtime);
        // With one, the planted fallback does not keep the program from starting.
        MakeRuntime(0700);
        EXPECT_TRUE(platform::AcquireSingleInstance()) << c.what;
        EXPECT_EQ(HeldAs(InRuntime()), Held::Exclusive) << c.what;
        EXPECT_FALSE(std::filesystem::exists(ours + LockName())) << c.what;
        Clean();
    }
}
