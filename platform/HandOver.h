#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

// What a second start asks of the copy that runs: its options, as canonical words
// ("--tempo=90"), or none, which brings the window forward; and the launcher's activation
// token or startup id, when it gave one.
struct HandOverRequest {
    std::vector<std::string> options;
    std::string token;
    bool operator==(const HandOverRequest&) const = default;
};

// The running program's side.
class HandOverReceiver {
  public:
    virtual ~HandOverReceiver() = default;
    virtual void Activate(const std::string& token) = 0;
    // The fault's text when the options are bad; then nothing changes.
    virtual std::optional<std::string> Apply(const std::vector<std::string>& options) = 0;
};

// Serves second starts on the lock's socket, and on the session bus under the name `id` when
// there is a bus and the name is free. Call once, after the application object is made.
void ServeSecondStarts(const std::string& id, HandOverReceiver& receiver);

struct HandOverResult {
    enum class Outcome {
        Delivered,  // done
        Refused,    // the running copy found the options bad: `message` says why
        NoAnswer,   // it did not answer in time
        Gone,       // there is no running copy of this user to reach (any more)
    } outcome;
    std::string message;
};
// Hands `request` to the copy that holds the lock: on the session bus when that copy owns the
// name there, else through the lock's socket. Gives up after `ms` milliseconds.
HandOverResult HandOver(const std::string& id, const HandOverRequest& request, int ms);

}  // namespace platform
