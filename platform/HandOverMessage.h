#pragma once

#include <cstddef>
#include <string>
#include <variant>

#include "platform/HandOver.h"

namespace platform {

// A second start's request on the lock's socket: "<id> 1", the token and each option, every
// field ended by a NUL; the sender then shuts its side. The answer is "ok", or "error", NUL and
// the fault's text.
inline constexpr std::size_t kLongestHandOver = 64 * 1024;
std::string EncodeHandOver(const std::string& id, const HandOverRequest& request);
// The request, or the text of what is wrong with the message.
std::variant<HandOverRequest, std::string> DecodeHandOver(const std::string& id,
                                                          const std::string& message);

}  // namespace platform
