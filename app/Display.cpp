#include "app/Display.h"

#include <QDir>
#include <QLibraryInfo>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct HeldMessage {
    QtMsgType type;
    std::string category;
    QString text;
};

std::vector<HeldMessage> held;
QtMessageHandler passOn = nullptr;
std::string platformOption;  // Qt's -platform, which stands before QT_QPA_PLATFORM

// A variable set to an empty text counts as not set.
bool Set(const char* name) { return !qEnvironmentVariableIsEmpty(name); }

// Decides only how Hold words its report. A platform named on the command line or in the
// environment settles it; otherwise DISPLAY wins when both display variables are set.
bool WaylandMeant() {
    if (!platformOption.empty()) return platformOption.starts_with("wayland");
    if (Set("QT_QPA_PLATFORM"))
        return qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QStringLiteral("wayland"));
    return !Set("DISPLAY") && Set("WAYLAND_DISPLAY");
}

bool WaylandPluginInstalled() {
    QStringList folders = qEnvironmentVariable("QT_PLUGIN_PATH").split(u':', Qt::SkipEmptyParts);
    folders << QLibraryInfo::path(QLibraryInfo::PluginsPath);
    for (const QString& folder : folders) {
        if (!QDir(folder + QStringLiteral("/platforms"))
                 .entryList({QStringLiteral("libqwayland-*.so")}, QDir::Files)
                 .isEmpty())
            return true;
    }
    return false;
}

// Qt warns about the cause (e.g. "could not connect to display :9") last before its fatal
// message, which only says that no platform plugin could be initialised; the plugin loader's own
// warnings say no more than that. Earlier warnings are about other things (Qt 6.8's about a
// locale that is not UTF-8).
std::string Cause(const QString& fatal) {
    for (auto message = held.rbegin(); message != held.rend(); ++message) {
        if ((message->type == QtWarningMsg || message->type == QtCriticalMsg) &&
            message->category != "qt.qpa.plugin")
            return message->text.simplified().toStdString();
    }
    return fatal.section(u'\n', 0, 0).simplified().toStdString();
}

void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        held.push_back({type, context.category ? context.category : "", text});
        return;
    }
    std::string line = "ruravove: no window can be opened";
    if (WaylandMeant()) {
        // Without WAYLAND_DISPLAY, Qt's Wayland plugin tries wayland-0.
        line += " on the Wayland display \"" +
                qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0")).toStdString() +
                "\": ";
        line +=
            WaylandPluginInstalled()
                ? Cause(text)
                : "Qt's Wayland plugin is missing; install qt6-wayland, or run it on X (DISPLAY)";
    } else {
        line += ": " + Cause(text);
    }
    std::fputs((line + "\n").c_str(), stderr);
    // Returning from a fatal message would let Qt abort. _Exit also skips destructors and exit
    // handlers, which would otherwise run with the application object half built.
    std::_Exit(1);
}

// No X and no Wayland display named; a platform named leaves it to Qt.
bool NoDisplayNamed(const std::string& display) {
    return platformOption.empty() && display.empty() && !Set("QT_QPA_PLATFORM") &&
           !Set("DISPLAY") && !Set("WAYLAND_DISPLAY");
}

}  // namespace

std::unique_ptr<QApplication> OpenApplication(int& argc, char** argv, const std::string& platform,
                                              const std::string& display) {
    // Stored before anything else, since NoDisplayNamed and Hold both read it.
    platformOption = platform;
    if (NoDisplayNamed(display)) {
        std::fputs(
            "ruravove: no display: neither DISPLAY nor WAYLAND_DISPLAY is set; start it on "
            "a desktop\n",
            stderr);
        return nullptr;
    }
    passOn = qInstallMessageHandler(Hold);
    auto app = std::make_unique<QApplication>(argc, argv);
    // The earlier handler must be back before the replay: with Hold still installed, the loop
    // would append to the very list it walks.
    qInstallMessageHandler(passOn);
    for (const HeldMessage& message : held) {
        // Only the category survives from the original context; file, line and function are not
        // kept. The pointer leads into `held`, so the list is cleared after the loop.
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.c_str());
        qt_message_output(message.type, context, message.text);
    }
    held.clear();
    return app;
}
