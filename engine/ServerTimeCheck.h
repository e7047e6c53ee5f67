#pragma once
// One question to the time server at a time, and its answer as the server's local time: what
// every daily feature (gifts, the shop's free super cash, missions) dates itself by.

#include <functional>
#include <string>

#include "engine/DateTime.h"
#include "engine/TextRequest.h"

namespace engine {

// Asks the configured time server for the time and hands a readable answer over as local time.
// Without a server, on a transport error or a garbled answer nothing is handed over: the feature
// stays as it was until a later question is answered. Calls off a question still on its way when
// it goes, so an answer never reaches a feature that is gone.
class ServerTimeCheck {
public:
    using Answer = std::function<void(const DateTime& local)>;

    // `what` names the check in the log ("the daily mission's day check"); `onTime` hears every
    // readable answer.
    ServerTimeCheck(std::string what, Answer onTime);
    ~ServerTimeCheck();
    // The request's callback points at this check.
    ServerTimeCheck(const ServerTimeCheck&) = delete;
    ServerTimeCheck& operator=(const ServerTimeCheck&) = delete;

    // Where the questions go; without a request or an address no question is ever sent.
    void Bind(TextRequest* request, std::string timeServer);
    // Sends a question unless one is on its way already (its answer will do for both).
    void Ask();
    bool Waiting() const { return pending != 0; }

private:
    void Answered(const TextResult& result);

    std::string what;
    Answer onTime;
    TextRequest* request = nullptr;
    std::string timeServer;
    // The question waiting for its answer, 0 when none is.
    RequestId pending = 0;
};

} // namespace engine
