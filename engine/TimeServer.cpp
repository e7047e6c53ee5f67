#include "engine/TimeServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace engine {

namespace {

using SteadyClock = std::chrono::steady_clock;

// The request line and headers of a time request are a few hundred bytes; more is refused.
constexpr std::size_t kMaxRequestBytes = std::size_t{8} * 1024;
// New connections taken per turn of the loop, so a flood of them cannot starve the open ones.
constexpr int kAcceptsPerTurn = 64;
// How long to leave the listening socket alone when the process has no descriptor to spare.
constexpr auto kAcceptPause = std::chrono::milliseconds(100);
constexpr std::uint32_t kLoopback = 0x7F000001; // 127.0.0.1

double SystemSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

std::string Reason(int error) { return std::strerror(error); }

// A file descriptor closed when it goes.
class OwnedFd {
public:
    explicit OwnedFd(int fd_ = -1) : fd(fd_) {}
    ~OwnedFd() { Reset(); }
    OwnedFd(OwnedFd&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
    OwnedFd& operator=(OwnedFd&& other) noexcept {
        if (this != &other) {
            Reset();
            fd = std::exchange(other.fd, -1);
        }
        return *this;
    }
    OwnedFd(const OwnedFd&) = delete;
    OwnedFd& operator=(const OwnedFd&) = delete;

    int Get() const { return fd; }
    bool Valid() const { return fd >= 0; }

private:
    void Reset() {
        if (fd >= 0) {
            ::close(fd);
        }
        fd = -1;
    }

    int fd;
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Undoes %XX escapes (and '+' for a blank in a query); a broken escape stays as written.
std::string Unescape(std::string_view text, bool plusIsBlank) {
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
            plain += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else if (plusIsBlank && text[i] == '+') {
            plain += ' ';
        } else {
            plain += text[i];
        }
    }
    return plain;
}

// The first value of `key` in a query string, if it is there.
std::optional<std::string> QueryValue(std::string_view query, std::string_view key) {
    while (!query.empty()) {
        std::size_t end = std::min(query.find('&'), query.size());
        std::string_view pair = query.substr(0, end);
        query = query.substr(std::min(end + 1, query.size()));
        std::size_t equals = std::min(pair.find('='), pair.size());
        if (Unescape(pair.substr(0, equals), true) == key) {
            return Unescape(pair.substr(std::min(equals + 1, pair.size())), true);
        }
    }
    return std::nullopt;
}

struct Answer {
    int status = 200;
    std::string body;
};

std::string_view StatusText(int status) {
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 431: return "Request Header Fields Too Large";
    default: return "Internal Server Error";
    }
}

Answer TimeAnswer(const TimeServer::Now& now) {
    double seconds = 0;
    try {
        seconds = now ? now() : SystemSeconds();
    } catch (const std::exception&) {
        seconds = -1;
    }
    if (!std::isfinite(seconds) || seconds < 0 || seconds > 1e15) {
        return {500, "the server clock gives no usable time\n"};
    }
    return {200, fmt::format("{}", static_cast<long long>(std::floor(seconds)))};
}

// The whole HTTP/1.1 response; every answer closes its connection.
std::string Response(const Answer& answer, bool withBody) {
    return fmt::format(
        "HTTP/1.1 {} {}\r\nContent-Type: text/plain\r\nContent-Length: {}\r\nConnection: close\r\n\r\n{}",
        answer.status, StatusText(answer.status), answer.body.size(), withBody ? answer.body : std::string());
}

struct RequestLine {
    std::string_view method;
    std::string_view target;
    std::string_view version;
};

// The method, target and version of a request line that has exactly those three.
std::optional<RequestLine> SplitRequestLine(std::string_view line) {
    std::size_t first = line.find(' ');
    if (first == std::string_view::npos) return std::nullopt;
    std::size_t second = line.find(' ', first + 1);
    if (second == std::string_view::npos || line.find(' ', second + 1) != std::string_view::npos) return std::nullopt;
    RequestLine parts{line.substr(0, first), line.substr(first + 1, second - first - 1), line.substr(second + 1)};
    if (parts.method.empty() || !parts.target.starts_with('/') || !parts.version.starts_with("HTTP/1.")) {
        return std::nullopt;
    }
    return parts;
}

// The response to a complete request line and headers.
std::string Respond(std::string_view head, const TimeServer::Now& now) {
    std::optional<RequestLine> request = SplitRequestLine(head.substr(0, head.find_first_of("\r\n")));
    if (!request) {
        return Response({400, "bad request\n"}, true);
    }
    std::size_t question = std::min(request->target.find('?'), request->target.size());
    std::string_view query = request->target.substr(std::min(question + 1, request->target.size()));
    const bool headOnly = request->method == "HEAD";
    if ((request->method == "GET" || headOnly) &&
        Unescape(request->target.substr(0, question), false) == "/index.php" &&
        QueryValue(query, "index") == "get_time") {
        return Response(TimeAnswer(now), !headOnly);
    }
    return Response({404, "unknown request\n"}, !headOnly);
}

// Where the request line and headers end (just past the blank line), searching from `from`.
std::optional<std::size_t> HeadEnd(std::string_view received, std::size_t from) {
    for (std::size_t i = from; i < received.size(); ++i) {
        if (received[i] != '\n') continue;
        if (i >= 1 && received[i - 1] == '\n') return i + 1;
        if (i >= 3 && received.substr(i - 3, 4) == "\r\n\r\n") return i + 1;
    }
    return std::nullopt;
}

bool WouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK || error == EINTR; }

} // namespace

// The server's single thread: one poll() over the listening socket, a wake-up eventfd and every open
// connection, all non-blocking, so no client can make it wait.
struct TimeServer::Loop {
    struct Connection {
        enum class Stage {
            Reading,  // the request is arriving
            Writing,  // the answer is going out
            Draining, // answered; reading what the client still sends until it closes
        };
        OwnedFd socket;
        Stage stage = Stage::Reading;
        SteadyClock::time_point deadline;
        std::string received;
        std::string answer;
        std::size_t sent = 0;
        bool closed = false;
    };

    Loop(OwnedFd listening_, OwnedFd wake_, Now now_, const Options& options_)
        : listening(std::move(listening_)), wake(std::move(wake_)), now(std::move(now_)), options(options_) {}

    // Called from Stop() on the game's thread; the loop closes everything and returns.
    void Wake() const {
        std::uint64_t one = 1;
        while (::write(wake.Get(), &one, sizeof(one)) < 0 && errno == EINTR) {
        }
    }

    void Run() {
        std::vector<pollfd> watched;
        for (;;) {
            auto current = SteadyClock::now();
            for (Connection& connection : connections) {
                if (connection.deadline <= current) connection.closed = true;
            }
            Forget();

            watched.clear();
            watched.push_back({wake.Get(), POLLIN, 0});
            bool accepting = current >= acceptPausedUntil;
            watched.push_back({listening.Get(), static_cast<short>(accepting ? POLLIN : 0), 0});
            auto wakeAt = accepting ? SteadyClock::time_point::max() : acceptPausedUntil;
            for (const Connection& connection : connections) {
                short events = connection.stage == Connection::Stage::Writing ? POLLOUT : POLLIN;
                watched.push_back({connection.socket.Get(), events, 0});
                wakeAt = std::min(wakeAt, connection.deadline);
            }
            int timeout = -1;
            if (wakeAt != SteadyClock::time_point::max()) {
                auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(wakeAt - current).count() + 1;
                timeout = static_cast<int>(std::clamp<long long>(wait, 0, 60'000));
            }
            if (::poll(watched.data(), watched.size(), timeout) < 0) {
                if (errno == EINTR) continue;
                return; // nothing left to wait on; Stop() still finds a finished thread
            }
            if (watched[0].revents != 0) {
                return;
            }
            for (std::size_t i = 0; i < connections.size(); ++i) {
                if (watched[i + 2].revents != 0) Serve(connections[i]);
            }
            Forget();
            if (watched[1].revents != 0) Accept();
        }
    }

    void Serve(Connection& connection) {
        switch (connection.stage) {
        case Connection::Stage::Reading: Read(connection); break;
        case Connection::Stage::Writing: Write(connection); break;
        case Connection::Stage::Draining: Drain(connection); break;
        }
    }

    void Read(Connection& connection) {
        char buffer[4096];
        for (;;) {
            std::size_t room = std::min(sizeof(buffer), kMaxRequestBytes + 1 - connection.received.size());
            ssize_t got = ::recv(connection.socket.Get(), buffer, room, 0);
            if (got < 0 && WouldBlock(errno)) return;
            if (got <= 0) {
                connection.closed = true; // gone, or broken, before the request was complete
                return;
            }
            std::size_t searchFrom = connection.received.size() >= 3 ? connection.received.size() - 3 : 0;
            connection.received.append(buffer, static_cast<std::size_t>(got));
            if (auto end = HeadEnd(connection.received, searchFrom); end && *end <= kMaxRequestBytes) {
                Reply(connection, Respond(std::string_view(connection.received).substr(0, *end), now));
                return;
            }
            if (connection.received.size() > kMaxRequestBytes) {
                Reply(connection, Response({431, "request too large\n"}, true));
                return;
            }
        }
    }

    void Reply(Connection& connection, std::string answer) {
        connection.stage = Connection::Stage::Writing;
        connection.answer = std::move(answer);
        connection.received.clear();
        connection.received.shrink_to_fit();
        connection.deadline = SteadyClock::now() + options.answerDeadline;
        Write(connection);
    }

    void Write(Connection& connection) {
        while (connection.sent < connection.answer.size()) {
            ssize_t put = ::send(connection.socket.Get(), connection.answer.data() + connection.sent,
                                 connection.answer.size() - connection.sent, MSG_NOSIGNAL);
            if (put < 0 && WouldBlock(errno)) return;
            if (put <= 0) {
                connection.closed = true;
                return;
            }
            connection.sent += static_cast<std::size_t>(put);
        }
        // Closing while the client's request still has unread bytes would reset the connection and
        // could lose the answer on its way, so say we are done and wait for the client to close.
        ::shutdown(connection.socket.Get(), SHUT_WR);
        connection.stage = Connection::Stage::Draining;
        Drain(connection);
    }

    static void Drain(Connection& connection) {
        char buffer[4096];
        for (;;) {
            ssize_t got = ::recv(connection.socket.Get(), buffer, sizeof(buffer), 0);
            if (got < 0 && WouldBlock(errno)) return;
            if (got <= 0) {
                connection.closed = true;
                return;
            }
        }
    }

    void Accept() {
        const std::size_t limit = std::max<std::size_t>(1, options.maxConnections);
        for (int i = 0; i < kAcceptsPerTurn; ++i) {
            int fd = ::accept4(listening.Get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) {
                int error = errno;
                if (error == EAGAIN || error == EWOULDBLOCK) return;
                if (error == EINTR || error == ECONNABORTED || error == EPROTO) continue;
                // Out of descriptors or memory: the longest-open connection makes room, or, with
                // none open, the listening socket rests a moment instead of waking the loop at once.
                if (!connections.empty()) {
                    connections.erase(connections.begin());
                    continue;
                }
                acceptPausedUntil = SteadyClock::now() + kAcceptPause;
                return;
            }
            if (connections.size() >= limit) {
                // Connections stay in the order they came, so the first is the one open the longest.
                connections.erase(connections.begin());
            }
            Connection connection;
            connection.socket = OwnedFd(fd);
            connection.deadline = SteadyClock::now() + options.requestDeadline;
            connections.push_back(std::move(connection));
        }
    }

    // Closes the connections marked closed, keeping the others in the order they came.
    void Forget() {
        connections.erase(std::remove_if(connections.begin(), connections.end(),
                                         [](const Connection& connection) { return connection.closed; }),
                          connections.end());
    }

    OwnedFd listening;
    OwnedFd wake;
    const Now now;
    const Options options;
    std::vector<Connection> connections;
    SteadyClock::time_point acceptPausedUntil;
    std::thread thread;
};

TimeServer::TimeServer() : TimeServer(SystemSeconds) {}

TimeServer::TimeServer(Now now_) : TimeServer(std::move(now_), Options{}) {}

TimeServer::TimeServer(Now now_, Options options_) : now(std::move(now_)), options(options_) {}

TimeServer::~TimeServer() { Stop(); }

bool TimeServer::Start(int wanted) {
    if (loop) {
        lastError = fmt::format("the time server is already running on port {}", port);
        return false;
    }
    if (wanted < 0 || wanted > 65535) {
        lastError = fmt::format("port {} is outside 0 to 65535", wanted);
        return false;
    }
    auto cannotListen = [&](int error) {
        lastError = wanted == 0 ? fmt::format("could not find a free port on 127.0.0.1: {}", Reason(error))
                                : fmt::format("could not listen on 127.0.0.1:{}; is the port in use? ({})", wanted,
                                              Reason(error));
        return false;
    };

    OwnedFd listening(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!listening.Valid()) {
        return cannotListen(errno);
    }
    // Lets a restarted game take its port back from connections still winding down. Unlike
    // SO_REUSEPORT it never lets a second server share a port another one listens on.
    int yes = 1;
    ::setsockopt(listening.Get(), SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(wanted));
    address.sin_addr.s_addr = htonl(kLoopback);
    if (::bind(listening.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(listening.Get(), SOMAXCONN) != 0) {
        return cannotListen(errno);
    }
    socklen_t length = sizeof(address);
    if (::getsockname(listening.Get(), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return cannotListen(errno);
    }
    OwnedFd wake(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
    if (!wake.Valid()) {
        lastError = fmt::format("could not set up the time server: {}", Reason(errno));
        return false;
    }

    const int bound = ntohs(address.sin_port);
    auto candidate = std::make_unique<Loop>(std::move(listening), std::move(wake), now, options);
    try {
        candidate->thread = std::thread(&Loop::Run, candidate.get());
    } catch (const std::system_error& e) {
        lastError = fmt::format("could not start the time server's thread: {}", e.what());
        return false;
    }
    loop = std::move(candidate);
    port = bound;
    lastError.clear();
    return true;
}

void TimeServer::Stop() {
    if (!loop) {
        return;
    }
    loop->Wake();
    if (loop->thread.joinable()) {
        loop->thread.join();
    }
    loop.reset();
    port = 0;
}

std::string TimeServer::BaseUrl() const { return fmt::format("http://127.0.0.1:{}/", port); }

} // namespace engine
