#pragma once
// A stand-in for the internet time server, answering on this computer only.

#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace engine {

// Serves the internet time request on 127.0.0.1: GET /index.php?index=get_time answers the whole
// seconds since 1970-01-01 00:00:00 UTC as plain decimal text; every other request gets 404. The
// desktop game starts one so the daily gifts, the shop and the event work without a network.
class TimeServer {
public:
    // Seconds since 1970-01-01 00:00:00 UTC. Called from the server's own threads.
    using Now = std::function<double()>;

    // Answers with the computer's clock.
    TimeServer();
    explicit TimeServer(Now now_);
    ~TimeServer();
    TimeServer(const TimeServer&) = delete;
    TimeServer& operator=(const TimeServer&) = delete;

    // Listens on 127.0.0.1:port (0 picks a free port) on a thread of its own. False, with the
    // reason in LastError(), when already running, the port is out of range or taken.
    bool Start(int port);
    // Stops listening and waits for the server thread; harmless when not running.
    void Stop();
    bool Running() const { return server != nullptr; }
    // The port listened on, 0 when not running.
    int Port() const { return port; }
    // "http://127.0.0.1:<port>/", the base to give the time request.
    std::string BaseUrl() const;
    const std::string& LastError() const { return lastError; }

private:
    Now now;
    std::unique_ptr<httplib::Server> server;
    std::thread listener;
    int port = 0;
    std::string lastError;
};

} // namespace engine
