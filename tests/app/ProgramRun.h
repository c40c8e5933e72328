#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The built program run to its end in an environment of the test's making: no display, no
// Qt platform and no sound output unless the test names one, a private runtime folder, and no
// folder of the user's own sounds.
struct ProgramRun {
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    int status = -1;
    QString out;
    QString err;
};

class ProgramEnvironment {
  public:
    ProgramEnvironment() {
        environment = QProcessEnvironment::systemEnvironment();
        for (const char* name :
             {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "SDL_AUDIODRIVER"})
            environment.remove(name);
        environment.insert("XDG_RUNTIME_DIR", runtime.path());
        // The fallback lock's folder too, so that programs of tests side by side never meet.
        environment.insert("TMPDIR", runtime.path());
        // The user's own tick sounds: a folder that is not there, instead of the real home's.
        environment.insert("XDG_DATA_HOME", runtime.filePath("data"));
        // Nor the user's session bus.
        environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + runtime.filePath("no-bus"));
        // And no settings the real home may keep.
        environment.insert("XDG_CONFIG_HOME", runtime.filePath("config"));
    }

    // Runs `program` with `arguments`; a run still going after `ms` is killed and counts as a
    // crash.
    ProgramRun Run(const QStringList& arguments, int ms = 10000,
                   const QString& program = RURAVOVE_EXE) const {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        ProgramRun run;
        if (!process.waitForFinished(ms)) {
            process.kill();
            process.waitForFinished();
        } else {
            run.exitStatus = process.exitStatus();
            run.status = process.exitCode();
        }
        run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
        run.err = QString::fromLocal8Bit(process.readAllStandardError());
        return run;
    }

    QTemporaryDir runtime;
    QProcessEnvironment environment;
};
