#include "platform/Fonts.h"

#include <QFont>
#include <cstdlib>

namespace platform {

void LoadFonts() {
    // Liberation Sans has the measures of Arial and a true bold, and scales cleanly to every
    // display scale; a bitmap "MS Sans Serif" has neither a bold nor sizes between its few strikes.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
}

void PreferX11() {
    const char* display = std::getenv("DISPLAY");
    if (display && *display && !std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "xcb", 1);
}

}  // namespace platform
