/*
 * Works out the program-wide folder and name values once at start-up, and finds the place of a
 * window on its screen. InitEnvironment splits the executable's path into AppPath and ExeName and
 * stores every folder with a closing "/", so that a file name can be appended directly. CenterForm
 * converts pixels to twips, leaves the arithmetic to CenterFormPlace and converts the result back.
 */
#include "app/Commands.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cctype>
#include <cmath>

#include "app/Environment.h"
#include "platform/Paths.h"
#include "ui/LayoutQt.h"

// InitTitleAndIni builds IniFile from AppPath and ExeName, so InitEnvironment has to run before
// it.
std::string AppPath, UserSoundPath, ExeName, WinDir, SysDir, TempDir, WinIni, CrLf, AppTitle,
    IniFile, CommandLine;

namespace {

constexpr int kTwipsPerPixel = 15;
constexpr std::size_t kPathBuffer = 260;

// A folder look-up as the start-up takes it: at most a path buffer's worth, ending in "/".
std::string FolderFrom(std::string folder) {
    // The cut comes before the slash is added, so a result can be 261 bytes long.
    if (folder.size() > kPathBuffer) folder.resize(kPathBuffer);
    return AddBackslash(folder);
}

bool StartsWord(char previous) {
    return previous == ' ' || previous == '-' || previous == '(' || previous == '_' ||
           previous == '/';
}

}  // namespace

std::string AddBackslash(std::string& text) {
    if (text.empty() || text.back() != '/') text += '/';
    return text;
}

// Pass a bare name: a dot in a folder counts too, so "a.d/tick" would come back as "a". A name
// such as ".wav" becomes empty.
std::string StripExtension(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot + 1 == name.size()) return name;
    return name.substr(0, dot);
}

std::string LongPathName(std::string path) {
    if (std::string canonical = platform::GetLongPathName(path); !canonical.empty())
        return canonical;
    // Re-casing works in place and keeps the length: "/opt/my-app/TICK.exe" becomes
    // "/Opt/My-App/Tick.exe".
    for (std::size_t i = 0; i < path.size(); ++i) {
        const auto c = static_cast<unsigned char>(path[i]);
        if (c >= 0x80) continue;  // only ASCII letters have a case here
        const bool upper = i == 0 || StartsWord(path[i - 1]);
        path[i] = static_cast<char>(upper ? std::toupper(c) : std::tolower(c));
    }
    return path;
}

std::string GetWinDir() { return FolderFrom(platform::WindowsDirectory()); }
std::string GetSysDir() { return FolderFrom(platform::SystemDirectory()); }
std::string GetTempDir() { return FolderFrom(platform::TempPath()); }

void InitEnvironment() {
    const std::string exe = platform::ExecutablePath();
    const std::size_t slash = exe.rfind('/');
    // The folder without its trailing "/", except at the root.
    std::string folder = slash == std::string::npos ? std::string() : exe.substr(0, slash);
    if (folder.empty() && slash == 0) folder = "/";
    AppPath = AddBackslash(folder);
    ExeName = StripExtension(slash == std::string::npos ? exe : exe.substr(slash + 1));
    // Without a data folder the string stays empty; adding the suffix anyway would give
    // "/ruravove/", a folder at the root.
    if (std::string data = platform::UserDataHome(); !data.empty())
        UserSoundPath = AddBackslash(data) + "ruravove/";
    WinDir = GetWinDir();
    SysDir = GetSysDir();
    TempDir = GetTempDir();
    WinIni = WinDir + "Win.ini";
    CrLf = "\r\n";
}

FormPlace CenterFormPlace(double W, double H, double w, double h) {
    // nearest() rounds halves to even, as the twips arithmetic always has.
    const auto nearest = [](double x) { return static_cast<long long>(std::nearbyint(x)); };
    // On 1920 x 1080 pixels (28800 x 16200 twips), a window of 400 x 600 (6000 x 9000) gets top
    // 7290 - 4500 = 2790 and left 14400 - 3000 = 11400, which is 186 and 760 pixels.
    FormPlace place{static_cast<int>(nearest(H * 0.9) / 2 - nearest(h) / 2),
                    static_cast<int>(nearest(W) / 2 - nearest(w) / 2)};
    // A window taller than nine tenths of the screen would otherwise start above its upper edge.
    if (place.top < 0) place.top = 0;
    if (place.left < 0) place.left = 0;
    return place;
}

void CenterForm(QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QSize screenSize = screen->geometry().size();
    // Until the window manager has decorated the window its outer size is the designed one.
    const QRect outerArea = window.frameGeometry();
    const bool decorated = window.isVisible() && outerArea.size() != window.size();
    const QSize outer = decorated ? outerArea.size() : ToQSize(layout::kOuterSize);
    const FormPlace place =
        CenterFormPlace(screenSize.width() * kTwipsPerPixel, screenSize.height() * kTwipsPerPixel,
                        outer.width() * kTwipsPerPixel, outer.height() * kTwipsPerPixel);
    window.move(static_cast<int>(std::nearbyint(double(place.left) / kTwipsPerPixel)),
                static_cast<int>(std::nearbyint(double(place.top) / kTwipsPerPixel)));
}
