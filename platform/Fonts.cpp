#include "platform/Fonts.h"

#include <QFont>

namespace platform {

void LoadFonts() {
    // Liberation Sans has the measures of Arial and a true bold, and scales cleanly to every
    // display scale; a bitmap "MS Sans Serif" has neither a bold nor sizes between its few strikes.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
}

}  // namespace platform
