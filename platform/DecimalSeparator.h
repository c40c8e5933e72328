#pragma once

namespace platform {

// The user's decimal separator, from the system locale ('.' or ',').
char DecimalSeparator();

}  // namespace platform
