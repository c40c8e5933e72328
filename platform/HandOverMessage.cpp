/*
 * Writes and reads a second start's request as fields that each end in a NUL. Because the token is
 * written even when empty, a whole message has at least two fields, and the options begin at the
 * third.
 */
#include "platform/HandOverMessage.h"

#include <vector>

namespace platform {

namespace {

std::string Version(const std::string& id) { return id + " 1"; }

}  // namespace

std::string EncodeHandOver(const std::string& id, const HandOverRequest& request) {
    std::string message = Version(id) + '\0' + request.token + '\0';
    for (const std::string& option : request.options) message += option + '\0';
    return message;
}

std::variant<HandOverRequest, std::string> DecodeHandOver(const std::string& id,
                                                          const std::string& message) {
    if (message.size() > kLongestHandOver)
        return "the message is longer than " + std::to_string(kLongestHandOver) + " bytes";
    // With a NUL last, every find below succeeds and end is never npos.
    if (message.empty() || message.back() != '\0') return std::string("the message is cut short");
    std::vector<std::string> fields;
    for (std::size_t from = 0; from < message.size();) {
        const std::size_t end = message.find('\0', from);
        fields.push_back(message.substr(from, end - from));
        from = end + 1;
    }
    // Checked before the field count, so a sender of another version learns which one is read
    // here.
    if (fields.front() != Version(id))
        return "not a message this version reads (it reads \"" + Version(id) + "\")";
    if (fields.size() < 2) return std::string("the message is cut short");
    HandOverRequest request;
    request.token = fields[1];
    request.options.assign(fields.begin() + 2, fields.end());
    return request;
}

}  // namespace platform
