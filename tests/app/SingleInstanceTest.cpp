#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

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
