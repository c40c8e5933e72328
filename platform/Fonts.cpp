#include "platform/Fonts.h"

#include <QFontDatabase>
#include <cstdlib>

namespace platform {

void LoadFonts() {
    QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/ms_sans_serif.ttf"));
}

void PreferX11() {
    const char* display = std::getenv("DISPLAY");
    if (display && *display && !std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "xcb", 1);
}

}  // namespace platform
