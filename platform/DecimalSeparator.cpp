/*
 * Gives a comma when the system's decimal point is exactly that, and a dot for anything else.
 */
#include "platform/DecimalSeparator.h"

#include <QLocale>

namespace platform {

char DecimalSeparator() {
    const QString point = QLocale::system().decimalPoint();
    return point == QStringLiteral(",") ? ',' : '.';
}

}  // namespace platform
