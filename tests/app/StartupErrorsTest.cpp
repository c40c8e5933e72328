#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QThread>

#include "ProgramRun.h"

namespace {

// A copy of the program whose qt.conf points Qt at a plugin folder with the X11 platform only,
// as on a machine without qt6-wayland.
QString CopyWithoutWaylandPlugin(const QTemporaryDir& folder) {
    const QString copy = folder.filePath("ruravove");
    EXPECT_TRUE(QFile::copy(RURAVOVE_EXE, copy));
    EXPECT_TRUE(QDir(folder.path()).mkpath("plugins/platforms"));
    const QString xcb = QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms/libqxcb.so";
    EXPECT_TRUE(QFile::link(xcb, folder.filePath("plugins/platforms/libqxcb.so")));
    QFile conf(folder.filePath("qt.conf"));
    EXPECT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write(("[Paths]\nPlugins=" + folder.filePath("plugins") + "\n").toUtf8());
    return copy;
}

// An X display number that nothing serves.
QString UnservedDisplay() {
    int n = 4987;
    while (QFile::exists(QString("/tmp/.X11-unix/X%1").arg(n))) ++n;
    return QString(":%1").arg(n);
}

TEST(NoDisplay, OneLineOnStandardErrorAndStatus1) {
    QTemporaryDir copyFolder;
    const QString withoutWayland = CopyWithoutWaylandPlugin(copyFolder);
    const QString x = UnservedDisplay();
    const struct {
        const char* name;
        QStringList settings;  // NAME=value
        QString program;
        QString errStart;
    } rows[] = {
        {"neither X nor Wayland",
         {},
         RURAVOVE_EXE,
         "ruravove: no display: neither DISPLAY nor WAYLAND_DISPLAY is set; start it on a "
         "desktop\n"},
        {"an X display that nothing serves",
         {"DISPLAY=" + x},
         RURAVOVE_EXE,
         "ruravove: no window can be opened: could not connect to display " + x},
        {"a Wayland display that nothing serves",
         {"WAYLAND_DISPLAY=ruravove-none"},
         RURAVOVE_EXE,
         "ruravove: no window can be opened on the Wayland display \"ruravove-none\": "},
        {"Wayland without Qt's Wayland plugin",
         {"WAYLAND_DISPLAY=ruravove-none"},
         withoutWayland,
         "ruravove: no window can be opened on the Wayland display \"ruravove-none\": Qt's "
         "Wayland plugin is missing; install qt6-wayland, or run it on X (DISPLAY)\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ProgramEnvironment program;
        for (const QString& setting : row.settings)
            program.environment.insert(setting.section('=', 0, 0), setting.section('=', 1));
        const ProgramRun run = program.Run({}, 10000, row.program);
        EXPECT_EQ(run.exitStatus, QProcess::NormalExit);
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.err.startsWith(row.errStart)) << run.err.toStdString();
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.endsWith('\n'));
        EXPECT_EQ(run.out, "");
    }
}

// ALSA with a configuration of nothing at all fails to open its default device and would say
// so on standard error. The configuration is a pipe, so the test knows that ALSA has read it;
// ALSA reads it more than once, so each read is served for a second after the first.
TEST(NoSound, TheSoundLibrarysMessagesStayOffTheTerminal) {
    ProgramEnvironment environment;
    const QString config = environment.runtime.filePath("alsa.conf");
    ASSERT_EQ(mkfifo(config.toLocal8Bit().constData(), 0600), 0);
    environment.environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.environment.insert("SDL_AUDIODRIVER", "alsa");
    environment.environment.insert("ALSA_CONFIG_PATH", config);
    QProcess program;
    program.setProcessEnvironment(environment.environment);
    program.start(RURAVOVE_EXE, {});
    ASSERT_TRUE(program.waitForStarted(5000));

    int reads = 0;
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired() && program.state() == QProcess::Running) {
        // Opening the pipe's writing end succeeds only while ALSA holds the reading end.
        const int fd = open(config.toLocal8Bit().constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            close(fd);
            if (++reads == 1) deadline.setRemainingTime(1000);
        }
        QThread::msleep(5);
    }
    ASSERT_GT(reads, 0) << "ALSA never read its configuration";
    EXPECT_EQ(program.state(), QProcess::Running) << "the program ended without sound";
    program.kill();
    program.waitForFinished();
    const QString err = QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_FALSE(err.contains("ALSA")) << err.toStdString();
}

}  // namespace
