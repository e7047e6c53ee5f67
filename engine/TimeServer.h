#pragma once
// A stand-in for the internet time server, answering on this computer only.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace engine {

// Serves the internet time request on 127.0.0.1: GET /index.php?index=get_time answers the whole
// seconds since 1970-01-01 00:00:00 UTC as plain decimal text; every other request gets 404. The
// desktop game starts one so the daily gifts, the shop and the event work without a network.
//
// Any program on this computer can connect, so no client may hold the server up: every connection
// has a total deadline, only so many are held open at once, and Stop() closes them all without
// waiting on anyone. The game holds its save while the server runs, so a stuck client must never
// keep the game from quitting.
class TimeServer {
public:
    // Seconds since 1970-01-01 00:00:00 UTC. Called from the server's own thread.
    using Now = std::function<double()>;

    struct Options {
        // From accepting a connection until its whole request has to be in; slower ones are closed.
        std::chrono::milliseconds requestDeadline{2000};
        // From the complete request until the answer has to be written and taken.
        std::chrono::milliseconds answerDeadline{2000};
        // Connections held open at once. A new one beyond it closes the connection open the
        // longest, so a crowd of slow clients can never shut out one that asks and reads at once.
        std::size_t maxConnections = 64;
    };

    // Answers with the computer's clock.
    TimeServer();
    explicit TimeServer(Now now_);
    TimeServer(Now now_, Options options_);
    ~TimeServer();
    TimeServer(const TimeServer&) = delete;
    TimeServer& operator=(const TimeServer&) = delete;

    // Listens on 127.0.0.1 at port `wanted` (0 picks a free port) on a thread of its own. False, with
    // the reason in LastError(), when already running, the port is out of range or taken.
    bool Start(int wanted);
    // Closes every connection, stops listening and waits for the server thread, which never waits
    // on a client; harmless when not running.
    void Stop();
    bool Running() const { return loop != nullptr; }
    // The port listened on, 0 when not running.
    int Port() const { return port; }
    // "http://127.0.0.1:<port>/", the base to give the time request.
    std::string BaseUrl() const;
    const std::string& LastError() const { return lastError; }

private:
    struct Loop;

    Now now;
    Options options;
    std::unique_ptr<Loop> loop;
    int port = 0;
    std::string lastError;
};

} // namespace engine
