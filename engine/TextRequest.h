#pragma once
// Asking a server for a short text (the internet time, for one) without ever stalling a frame.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace engine {

// Names one sent request so its owner can call it off; 0 never names a request.
using RequestId = std::uint64_t;

// What became of a text request. ok holds only for an HTTP 200 answer whose body fit the size
// limit; every other outcome carries a sentence in error that a log or a player can read.
struct TextResult {
    bool ok = false;
    std::string text;
    std::string error;
    // The HTTP status of the answer, 0 when no answer arrived at all.
    int status = 0;

    static TextResult Success(std::string body) { return TextResult{true, std::move(body), {}, 200}; }
    static TextResult Failure(std::string why, int httpStatus = 0) {
        return TextResult{false, {}, std::move(why), httpStatus};
    }
};

// The runtime's text request service. Send, Poll, Cancel and Pending belong to the frame loop's
// thread; answers reach their callbacks only from Poll, so game code never sees another thread.
class TextRequest {
public:
    using Callback = std::function<void(const TextResult&)>;

    virtual ~TextRequest() = default;

    // Starts fetching url and returns at once; onDone runs exactly once from a later Poll(),
    // unless the request is cancelled first. Bad URLs are reported the same way.
    virtual RequestId Send(std::string url, Callback onDone) = 0;
    // Hands every answer that has arrived since the last call to its callback. Called once per
    // frame. Requests sent from inside a callback are answered on a later Poll.
    virtual void Poll() = 0;
    // The callback of id will never run; unknown or finished ids are ignored.
    virtual void Cancel(RequestId id) = 0;
    // Requests sent whose callback has neither run nor been cancelled.
    virtual std::size_t Pending() const = 0;
};

} // namespace engine
