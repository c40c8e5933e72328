/*
 * Runs the built program where no window can be opened and checks that it ends with status 1, an
 * empty standard output and a single line on standard error that gives the reason. The cases stand
 * in one table of settings, program path and arguments. Each row runs in a ProgramEnvironment of
 * its own, which has taken the display variables out, so the row's settings and arguments alone
 * name a display. Two rows run a copy of the program from a temporary folder, which must last
 * until the loop ends.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLibraryInfo>

#include "ProgramRun.h"

namespace {

// A copy of the program whose qt.conf points Qt at a plugin folder with the X11 platform only,
// as on a machine without qt6-wayland.
QString CopyWithoutWaylandPlugin(const QTemporaryDir& folder) {
    // Qt looks for qt.conf in the folder of the running executable, so the program is copied next
    // to it instead of being started where it was built.
    const QString copy = folder.filePath("ruravove");
    EXPECT_TRUE(QFile::copy(RURAVOVE_EXE, copy));
    EXPECT_TRUE(QDir(folder.path()).mkpath("plugins/platforms"));
    const QString xcb = QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms/libqxcb.so";
    EXPECT_TRUE(QFile::link(xcb, folder.filePath("plugins/platforms/libqxcb.so")));
    QFile conf(folder.filePath("qt.conf"));
    EXPECT_TRUE(conf.open(QIODevice::WriteOnly));
    // An absolute plugin path does not depend on Qt's prefix. The write is buffered; conf closes
    // on return, so the file is complete before a caller can start the copy.
    conf.write(("[Paths]\nPlugins=" + folder.filePath("plugins") + "\n").toUtf8());
    return copy;
}

// An X display number that nothing serves.
QString UnservedDisplay() {
    // A local X server for display N keeps its socket at /tmp/.X11-unix/XN. With X4987 and X4988
    // present the loop stops at 4989 and the result is ":4989".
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
        // Only the start is compared, as Qt's own wording may follow. Where it ends in a newline,
        // the check for exactly one newline makes it the whole text.
        QString errStart;
        QStringList arguments = {};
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
        // Qt 6.8 warns first that the locale is not UTF-8: that is not why.
        {"an X display that nothing serves, in a locale that is not UTF-8",
         {"DISPLAY=" + x, "LC_ALL=C", "LANG=C"},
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
        // Qt's own options reach Qt, and name a display as the environment does.
        {"an X display on the command line that nothing serves",
         {},
         RURAVOVE_EXE,
         "ruravove: no window can be opened: could not connect to display " + x,
         {"-platform", "xcb", "-display", x}},
        {"a platform on the command line that does not exist",
         {},
         RURAVOVE_EXE,
         "ruravove: no window can be opened: ",
         {"-platform", "ruravove-none"}},
        {"Wayland named on the command line, without Qt's Wayland plugin",
         {},
         withoutWayland,
         "ruravove: no window can be opened on the Wayland display \"wayland-0\": Qt's Wayland "
         "plugin is missing; install qt6-wayland, or run it on X (DISPLAY)\n",
         {"-platform", "wayland"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ProgramEnvironment program;
        // Cut at the first '=' only, so a value may hold more of them: "DISPLAY=:4987" sets
        // DISPLAY to ":4987".
        for (const QString& setting : row.settings)
            program.environment.insert(setting.section('=', 0, 0), setting.section('=', 1));
        const ProgramRun run = program.Run(row.arguments, 10000, row.program);
        // A run killed at the time limit keeps ProgramRun's initial CrashExit and -1, so a hang
        // fails here too.
        EXPECT_EQ(run.exitStatus, QProcess::NormalExit);
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.err.startsWith(row.errStart)) << run.err.toStdString();
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.endsWith('\n'));
        EXPECT_EQ(run.out, "");
    }
}

}  // namespace
