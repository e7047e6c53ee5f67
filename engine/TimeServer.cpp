#include "engine/TimeServer.h"

#include <httplib.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <utility>

#include <fmt/format.h>

namespace engine {

namespace {

double SystemSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

} // namespace

TimeServer::TimeServer() : TimeServer(SystemSeconds) {}

TimeServer::TimeServer(Now now_) : now(std::move(now_)) {}

TimeServer::~TimeServer() { Stop(); }

bool TimeServer::Start(int wanted) {
    if (server) {
        lastError = fmt::format("the time server is already running on port {}", port);
        return false;
    }
    if (wanted < 0 || wanted > 65535) {
        lastError = fmt::format("port {} is outside 0 to 65535", wanted);
        return false;
    }
    auto candidate = std::make_unique<httplib::Server>();
    // The library's default also sets SO_REUSEPORT, which would let a second server share a
    // taken port silently instead of failing.
    candidate->set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
    // Short waits on idle connections keep Stop() quick.
    candidate->set_keep_alive_timeout(1);
    candidate->set_read_timeout(2);
    candidate->set_write_timeout(2);
    candidate->Get("/index.php", [clock = now](const httplib::Request& request, httplib::Response& response) {
        if (request.get_param_value("index") != "get_time") {
            response.status = 404;
            response.set_content("unknown request\n", "text/plain");
            return;
        }
        double seconds = clock ? clock() : SystemSeconds();
        if (!std::isfinite(seconds) || seconds < 0 || seconds > 1e15) {
            response.status = 500;
            response.set_content("the server clock gives no usable time\n", "text/plain");
            return;
        }
        response.set_content(fmt::format("{}", static_cast<long long>(std::floor(seconds))), "text/plain");
    });

    int bound = -1;
    if (wanted == 0) {
        bound = candidate->bind_to_any_port("127.0.0.1");
    } else if (candidate->bind_to_port("127.0.0.1", wanted)) {
        bound = wanted;
    }
    if (bound <= 0) {
        lastError = wanted == 0 ? std::string("could not find a free port on 127.0.0.1")
                                : fmt::format("could not listen on 127.0.0.1:{}; is the port in use?", wanted);
        return false;
    }

    auto done = std::make_shared<std::atomic<bool>>(false);
    httplib::Server* raw = candidate.get();
    listener = std::thread([raw, done] {
        raw->listen_after_bind();
        *done = true;
    });
    // A stop that arrives before the listening loop is up would be missed, so wait for it.
    while (!raw->is_running() && !*done) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (*done) {
        listener.join();
        lastError = fmt::format("the time server on 127.0.0.1:{} stopped as soon as it started", bound);
        return false;
    }
    server = std::move(candidate);
    port = bound;
    lastError.clear();
    return true;
}

void TimeServer::Stop() {
    if (!server) {
        return;
    }
    server->stop();
    if (listener.joinable()) {
        listener.join();
    }
    server.reset();
    port = 0;
}

std::string TimeServer::BaseUrl() const { return fmt::format("http://127.0.0.1:{}/", port); }

} // namespace engine
