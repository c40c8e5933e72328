#include "app/AppModul.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "app/Commands.h"
#include "app/Display.h"
#include "app/Environment.h"
#include "app/Options.h"
#include "app/RealServices.h"
#include "app/SecondStart.h"
#include "platform/Fonts.h"
#include "platform/LibraryPages.h"
#include "platform/Paths.h"
#include "platform/QtChoices.h"
#include "platform/SessionBusProbe.h"
#include "platform/SingleInstance.h"
#include "platform/SoundLibraryMessages.h"
#include "platform/WindowPixels.h"
#include "platform/X11Window.h"
#include "ui/FileListBox.h"
#include "ui/PictureBox.h"
#include "ui/SoundName.h"
#include "ui/frmMetronom.h"

std::vector<std::string> SoundFolders() { return {UserSoundPath, AppPath}; }

std::vector<std::string> BellFolders() { return {UserSoundPath, AppPath + "bell/"}; }

std::string SettingsPath() {
    const std::string config = platform::UserConfigHome();
    return config.empty() ? std::string() : config + "/ruravove/settings";
}

void InitTitleAndIni() {
    AppTitle = "Velkor's Ruravove";
    const std::string p = LongPathName(AppPath + ExeName + ".exe");
    if (p.size() >= 3) IniFile = p.substr(0, p.size() - 3) + "ini";
}

void FillSoundList(frmMetronom& window) {
    window.File1->SetPath(SoundFolders());
    const int count = window.File1->ListCount();
    // An editable combo box takes its first item as its text; the text must stay as it is.
    const QString text = window.Combo1->currentText();
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) names.push_back(StripExtension(window.File1->List(i)));
    SetSoundNames(*window.Combo1, std::move(names));
    window.Combo1->setCurrentIndex(-1);
    window.Combo1->setEditText(text);
}

namespace {

std::string ArgumentText(int argc, char** argv) {
    std::string text;
    for (int i = 1; i < argc; ++i) text += (i > 1 ? " " : "") + std::string(argv[i]);
    return text;
}

}  // namespace

int Main(int argc, char** argv, const std::function<void(frmMetronom&)>& started) {
    const ArgumentsRead arguments =
        ReadCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    if (arguments.answer) return PrintAnswer(*arguments.answer);
    // Before any thread: a hung bus would keep a second start from its hand-over and this one
    // from its window.
    platform::LeaveSilentSessionBus();
    // A second start ends here, before any window or sound device exists.
    switch (platform::AcquireSingleInstance(RURAVOVE_APP_ID)) {
        case platform::InstanceLock::Own:
            break;
        case platform::InstanceLock::Running:
            if (const std::optional<int> status = HandOverToRunningCopy(arguments)) return *status;
            break;  // the running copy ended meanwhile: this one is the first now
        case platform::InstanceLock::Squatted:
            std::fputs("ruravove: a process of another user holds this user's lock; not starting\n",
                       stderr);
            return 1;
        case platform::InstanceLock::Failed:
            return 0;
    }
    InitEnvironment();
    InitTitleAndIni();
    if (std::string text = ArgumentText(argc, argv); !text.empty()) CommandLine = text;

    // The services set up the process's timer and sound settings before Qt starts threads.
    RealServices services;
    platform::PreferX11();
    platform::PreferPlainXImages();
    platform::x11::KeepLaunchersStartupId();
    const std::unique_ptr<QApplication> app =
        OpenApplication(argc, argv, arguments.platform, arguments.display);
    if (!app) return 1;
    // The desktop knows the program by this id: its menu entry and icon, the Wayland app id,
    // and the class of the X11 window's WM_CLASS.
    QGuiApplication::setDesktopFileName(QStringLiteral(RURAVOVE_APP_ID));
    QCoreApplication::setApplicationName(QStringLiteral(RURAVOVE_APP_ID));
    platform::SilenceSoundLibrary();
    if (arguments.style.empty()) QApplication::setStyle("Fusion");
    platform::LoadFonts();

    std::unique_ptr<platform::WindowPixels> pixels = platform::DirectWindowPixels();
    frmMetronom window(services);
    if (!pixels) pixels = platform::WaylandWindowPixels(window);
    window.PicMet->SetWindowPixels(pixels.get());
    window.SoundFolders = SoundFolders();
    window.BellFolders = BellFolders();
    window.SettingsPath = SettingsPath();
    CenterForm(window);
    FillSoundList(window);
    window.show();
    // Starting runs much library code once only: on Wayland above all, where Qt's plugin loads a
    // whole GL driver just to learn whether the window may have a title bar. Its pages go back to
    // the file cache; those the program runs again come back as it runs them.
    platform::ReleaseFilePages(platform::LoadedLibraries());
    window.List1->setFocus();
    window.FirstRun();
    window.LoadSettings();
    ApplyOptions(window, arguments.options);
    ServeSecondStarts(window);
    if (started) started(window);
    return app->exec();
}
