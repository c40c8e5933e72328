/*
 * Answers for a build without Link: callers get a null session.
 */
#include "platform/LinkSession.h"

namespace platform {

bool LinkBuiltIn() { return false; }

std::unique_ptr<LinkSession> OpenLinkSession() { return nullptr; }

}  // namespace platform
