/*
 * Sets the variable only where it is absent: the final 0 forbids overwriting.
 */
#include "platform/PaintPath.h"

#include <cstdlib>

namespace platform {

void PreferPlainXImages() { setenv("QT_XCB_NO_MITSHM", "1", 0); }

}  // namespace platform
