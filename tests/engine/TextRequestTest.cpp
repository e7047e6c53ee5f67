/*
 * Exercises the HTTP text client and the small time server over real connections on 127.0.0.1.
 * Client tests call Send, then Poll from the test's own thread until the callback has filled an
 * Outcome; Fetch wraps that path for a single request. Server tests ask through the same client or
 * write raw bytes with RawPeer, so that exact responses and closes can be seen. MisbehavingServer
 * and Drip supply the difficult other side from threads of their own, and publish their progress
 * under a mutex that the tests read through.
 */
#include "engine/HttpTextRequest.h"
#include "engine/ServerTime.h"
#include "engine/TimeServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// The library was compiled with these switches, and some of its classes change shape with them.
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#ifndef CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#endif
#ifndef CPPHTTPLIB_BROTLI_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#endif
#include <httplib.h>

#include <gtest/gtest.h>

namespace {

using engine::HttpTextRequest;
using engine::TextResult;
using namespace std::chrono_literals;

constexpr double kNewYear2026 = 1767225600.0;

// What a callback saw, and on which thread it ran.
struct Outcome {
    int calls = 0;
    TextResult result;
    std::thread::id thread;

    // The callback keeps a plain pointer to this Outcome, so the object must stay where it is for
    // as long as the callback can still run.
    engine::TextRequest::Callback Record() {
        return [this](const TextResult& answer) {
            ++calls;
            result = answer;
            thread = std::this_thread::get_id();
        };
    }
};

// Polls the way the frame loop does, until done() holds or a generous bound runs out.
bool PollUntil(engine::TextRequest& requests, const std::function<bool()>& done) {
    const auto giveUp = std::chrono::steady_clock::now() + 5s;
    // The condition is tested before the clock and before Poll(), so one that already holds
    // returns true without running a callback.
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        requests.Poll();
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// Sends one request and polls until its answer arrives, checking it arrives once, on this thread.
TextResult Fetch(HttpTextRequest& requests, const std::string& url) {
    // Nothing else may be pending in `requests`, since the count has to be 0 afterwards. The
    // checks are EXPECT because ASSERT needs a function that returns void, so after a failure the
    // result still comes back, possibly in its default state.
    Outcome outcome;
    requests.Send(url, outcome.Record());
    EXPECT_TRUE(PollUntil(requests, [&] { return outcome.calls > 0; })) << "no answer for " << url;
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(outcome.thread, std::this_thread::get_id());
    EXPECT_EQ(requests.Pending(), 0u);
    EXPECT_EQ(outcome.result.ok, outcome.result.error.empty()) << "a failure must say why, a success must not";
    return outcome.result;
}

// A server on 127.0.0.1 that answers the ways a broken or hostile time server might.
class MisbehavingServer {
public:
    // Routes are registered first, then the port is bound, and the listening thread starts last. A
    // finished constructor therefore means that Url() is usable and that the server is running.
    MisbehavingServer() {
        // Echoes the rest of the path as the body, so /say/NaN answers NaN.
        server.Get("/say/(.*)", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(request.matches[1].str(), "text/plain");
        });
        // The pattern admits digits only, which is what stoul needs; /sized/1001 answers with 1001
        // bytes.
        server.Get(R"(/sized/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(std::string(std::stoul(request.matches[1].str()), 'x'), "text/plain");
        });
        server.Get("/huge", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(1 << 20, '7'), "text/plain");
        });
        // No length up front: the client only finds out while reading.
        server.Get("/huge-chunked", [](const httplib::Request&, httplib::Response& response) {
            // httplib calls this again and again with the number of bytes sent so far. At 16384
            // bytes a call, 64 calls reach 1048576 and the next one ends the body. Passing on the
            // result of write() lets a client that hangs up end it sooner.
            response.set_chunked_content_provider("text/plain", [](std::size_t offset, httplib::DataSink& sink) {
                if (offset >= (1u << 20)) {
                    sink.done();
                    return true;
                }
                const std::string chunk(16 * 1024, '7');
                return sink.write(chunk.data(), chunk.size());
            });
        });
        // Answers only once the test lets it (or after a while, so a failing test still ends).
        server.Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
            // The arrival is counted before the wait, and the wait gives up the lock, so
            // SlowArrived() and Release() can get in while a request is held here.
            std::unique_lock lock(mutex);
            ++slowArrived;
            released.wait_for(lock, 3s, [this] { return release; });
            response.set_content("1767225600", "text/plain");
        });
        port = server.bind_to_any_port("127.0.0.1");
        listener = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running())
            std::this_thread::sleep_for(1ms);
    }
    ~MisbehavingServer() {
        // The order matters: a handler still held in /slow would keep the listener from finishing
        // for up to 3 s, so it is let go first; then the server is stopped and its thread joined.
        Release();
        server.stop();
        listener.join();
    }
    void Release() {
        {
            std::lock_guard lock(mutex);
            // Set under the lock so that a handler between testing the flag and going to sleep
            // cannot miss it. It is not set back, so later /slow requests are answered at once.
            release = true;
        }
        released.notify_all();
    }
    // Slow requests the server has begun answering.
    int SlowArrived() {
        std::lock_guard lock(mutex);
        return slowArrived;
    }
    std::string Url(const std::string& target) const { return "http://127.0.0.1:" + std::to_string(port) + target; }

private:
    httplib::Server server;
    int port = 0;
    std::thread listener;
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    int slowArrived = 0;
};

// `port` must fit in 16 bits. A port of 0, as Drip passes for its listener, lets the system choose
// a free one at bind().
sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(0x7F000001); // 127.0.0.1
    return address;
}

// One end of a connection on 127.0.0.1 made by hand, for the ways a client or a server can
// misbehave that no HTTP library allows.
class RawPeer {
public:
    // A client connected to `port`.
    explicit RawPeer(int port) : fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        // A failed socket() or connect() is not reported here; it leaves Connected() false for the
        // caller to check.
        const sockaddr_in address = Loopback(port);
        connected = fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    }
    // The server's end of a connection it accepted.
    struct Accepted {
        int fd;
    };
    // Wrapping the descriptor in Accepted keeps it apart from a port number, which is an int as
    // well. The peer takes it over and closes it in its destructor.
    explicit RawPeer(Accepted accepted) : fd(accepted.fd), connected(true) {}
    ~RawPeer() {
        if (fd >= 0) ::close(fd);
    }
    // A copy would close the same descriptor twice, which is why Drip holds its peers through
    // unique_ptr.
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;

    bool Connected() const { return connected; }
    // Whether the other side has closed (or broken) the connection, as far as this side has seen.
    bool Closed() const { return closed; }

    bool Send(std::string_view bytes) {
        while (!bytes.empty()) {
            // send() may take just part of the bytes, hence the loop. MSG_NOSIGNAL turns writing
            // to a closed connection into an error return instead of a SIGPIPE that would end the
            // test program.
            ssize_t put = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (put <= 0) {
                closed = true;
                return false;
            }
            bytes.remove_prefix(static_cast<std::size_t>(put));
        }
        return true;
    }

    // What the other side sends until it closes the connection, `until` has arrived or `bound` has
    // passed; a bound of 0 only takes what is already there.
    std::string Receive(std::chrono::milliseconds bound, std::string_view until = {}) {
        // The text may run on past `until`, since whole reads are appended. On a timeout what has
        // come so far is returned and Closed() stays false.
        std::string text;
        const auto giveUp = std::chrono::steady_clock::now() + bound;
        while (!closed && (until.empty() || text.find(until) == std::string::npos)) {
            // Worked out afresh for each wait, so bytes arriving slowly do not stretch the bound.
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(giveUp - std::chrono::steady_clock::now());
            pollfd readable{fd, POLLIN, 0};
            // A negative timeout would make poll() wait forever, so a bound already passed becomes
            // 0, which still picks up bytes that are waiting.
            int ready = ::poll(&readable, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0) break;
            char buffer[4096];
            ssize_t got = ::recv(fd, buffer, sizeof(buffer), 0);
            if (got <= 0) {
                closed = true;
            } else {
                text.append(buffer, static_cast<std::size_t>(got));
            }
        }
        return text;
    }

private:
    int fd;
    bool connected = false;
    bool closed = false;
};

// Connections on 127.0.0.1 trickling a text a byte every 200 ms from a thread of their own, the
// way a hostile program on this computer might: either clients dripping a time request to a
// server, or a server dripping an answer to whoever connects. Each drips until the other side
// closes it, the test ends or the text runs out (after some 20 s, longer than any test waits).
class Drip {
public:
    // `count` clients dripping a time request to the server on `port`.
    Drip(int port, int count)
        : text("GET /index.php?index=get_time HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Drip: " + std::string(60, 'x')),
          open(count), arrived(count) {
        // `open` already stands at `count` before the thread exists, so Open() and
        // AllClosedWithin() do not take the clients for gone before the first byte is sent.
        for (int i = 0; i < count; ++i) {
            connections.push_back({std::make_unique<RawPeer>(port)});
            EXPECT_TRUE(connections.back().peer->Connected());
        }
        thread = std::thread([this] { Run(); });
    }
    // A server dripping the head of an answer to every client.
    Drip()
        : text("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nX-Drip: " + std::string(40, 'x')),
          listening(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)) {
        // The listening socket is non-blocking so that Run() can look for new clients and go on
        // dripping when there are none.
        sockaddr_in address = Loopback(0);
        socklen_t length = sizeof(address);
        EXPECT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
        EXPECT_EQ(::listen(listening, 16), 0);
        EXPECT_EQ(::getsockname(listening, reinterpret_cast<sockaddr*>(&address), &length), 0);
        listeningPort = ntohs(address.sin_port);
        thread = std::thread([this] { Run(); });
    }
    // The notification cuts short the 200 ms wait in Run(). The listening socket is closed after
    // the join because the thread accepts on it until then; the peers close as `connections` is
    // destroyed.
    ~Drip() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        changed.notify_all();
        thread.join();
        if (listening >= 0) ::close(listening);
    }
    Drip(const Drip&) = delete;
    Drip& operator=(const Drip&) = delete;

    std::string Url() const {
        return "http://127.0.0.1:" + std::to_string(listeningPort) + "/index.php?index=get_time";
    }
    // Connections still dripping, as of the last byte sent.
    int Open() {
        std::lock_guard lock(mutex);
        return open;
    }
    // Connections made so far.
    int Arrived() {
        std::lock_guard lock(mutex);
        return arrived;
    }
    bool AllClosedWithin(std::chrono::seconds bound) {
        std::unique_lock lock(mutex);
        // For the listening kind the count is 0 before the first client as well, so the result
        // means something only once one has arrived.
        return changed.wait_for(lock, bound, [this] { return open == 0; });
    }

private:
    struct Connection {
        std::unique_ptr<RawPeer> peer;
        std::size_t sent = 0;
    };

    // One round accepts waiting clients, sends one byte on each live connection and publishes the
    // counts. The sockets are used outside the lock, so Open() and Arrived() wait just for the
    // moment of publishing.
    void Run() {
        for (;;) {
            // accept4() returning -1 ends the loop, normally because nobody is waiting. For the
            // client kind `listening` is -1, so nothing is accepted.
            for (int fd = -1; listening >= 0 && (fd = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
                connections.push_back({std::make_unique<RawPeer>(RawPeer::Accepted{fd})});
            }
            // Counted anew in each round. A connection whose text has run out no longer counts as
            // open, though its socket is kept.
            int stillOpen = 0;
            for (Connection& connection : connections) {
                connection.peer->Receive(0ms); // notices a close; whatever the other side sent is dropped
                if (!connection.peer->Closed() && connection.sent < text.size() &&
                    connection.peer->Send(std::string_view(text).substr(connection.sent, 1))) {
                    ++connection.sent;
                    ++stillOpen;
                }
            }
            std::unique_lock lock(mutex);
            open = stillOpen;
            arrived = static_cast<int>(connections.size());
            changed.notify_all();
            // Clients that have all finished end the thread, while a listening drip goes on until
            // stopped because more may connect. The timed wait sets the pace of 200 ms and
            // releases the lock meanwhile.
            if ((listening < 0 && open == 0) || changed.wait_for(lock, 200ms, [this] { return stopping; })) return;
        }
    }

    // Neither text has the blank line that ends an HTTP head, so the reader is kept waiting for
    // more. The request has 125 bytes, which at five a second last 25 s; the answer has 91, about
    // 18 s.
    const std::string text;
    int listening = -1;
    int listeningPort = 0;
    // Only the drip's thread touches the connections once it runs.
    std::vector<Connection> connections;
    std::mutex mutex;
    std::condition_variable changed;
    int open = 0;
    int arrived = 0;
    bool stopping = false;
    // Declared last, so that the members Run() uses are built before it and destroyed after it.
    std::thread thread;
};

// A port nothing listens on: one a server just gave up.
int UnusedPort() {
    engine::TimeServer probe;
    EXPECT_TRUE(probe.Start(0)) << probe.LastError();
    return probe.Port();
}

TEST(TimeServerTest, AnswersGetTimeWithWholeSecondsThatParse) {
    // The fraction must be dropped, not rounded: a clock of 1767225600.75 answers 1767225600.
    engine::TimeServer server([] { return kNewYear2026 + 0.75; });
    ASSERT_TRUE(server.Start(0)) << server.LastError();
    ASSERT_GT(server.Port(), 0);
    HttpTextRequest requests;
    TextResult answer = Fetch(requests, engine::ServerTimeUrl(server.BaseUrl()));
    ASSERT_TRUE(answer.ok) << answer.error;
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.text, "1767225600");
    EXPECT_EQ(engine::ParseServerTime(answer.text), kNewYear2026);
}

TEST(TimeServerTest, DefaultClockIsTheComputersClock) {
    engine::TimeServer server;
    ASSERT_TRUE(server.Start(0)) << server.LastError();
    HttpTextRequest requests;
    TextResult answer = Fetch(requests, engine::ServerTimeUrl(server.BaseUrl()));
    ASSERT_TRUE(answer.ok) << answer.error;
    std::optional<double> seconds = engine::ParseServerTime(answer.text);
    ASSERT_TRUE(seconds.has_value()) << answer.text;
    const double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    EXPECT_NEAR(*seconds, now, 60.0);
}

TEST(TimeServerTest, EverythingButGetTimeIsNotFound) {
    engine::TimeServer server([] { return kNewYear2026; });
    ASSERT_TRUE(server.Start(0)) << server.LastError();
    HttpTextRequest requests;
    // The targets go straight behind BaseUrl(), which therefore has to end in a slash. They miss
    // the right request by a missing query, another value, another file or an extra path segment.
    for (const char* target :
         {"", "index.php", "index.php?index=get_date", "other.php?index=get_time", "index.php/x?index=get_time"}) {
        SCOPED_TRACE(target);
        TextResult answer = Fetch(requests, server.BaseUrl() + target);
        EXPECT_FALSE(answer.ok);
        EXPECT_EQ(answer.status, 404);
    }
}

TEST(TimeServerTest, PortCanBeHeldByOnlyOneServerAndIsFreedByStop) {
    engine::TimeServer first([] { return kNewYear2026; });
    ASSERT_TRUE(first.Start(0)) << first.LastError();
    const int port = first.Port();
    EXPECT_FALSE(first.Start(0)) << "already running";

    engine::TimeServer second;
    EXPECT_FALSE(second.Start(port)) << "the port is taken";
    EXPECT_NE(second.LastError().find(std::to_string(port)), std::string::npos) << second.LastError();
    EXPECT_FALSE(second.Start(70000));
    EXPECT_FALSE(second.Running());

    first.Stop();
    EXPECT_EQ(first.Port(), 0);
    ASSERT_TRUE(second.Start(port)) << second.LastError();
    HttpTextRequest requests;
    EXPECT_TRUE(Fetch(requests, engine::ServerTimeUrl(second.BaseUrl())).ok);
}

TEST(TimeServerTest, AnswersRawRequestsWithCompleteHttpResponses) {
    struct Case {
        const char* name;
        std::string request;
        double clock;
        const char* status;
        std::string body;
        // False for HEAD, where Content-Length still gives the size of the body that is left out,
        // 10 for 1767225600.
        bool bodySent;
    };
    const std::string timeRequest = "GET /index.php?index=get_time HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    const std::string noTime = "the server clock gives no usable time\n";
    // The clock rows fix the usable range: 1e15 is answered, while 2e15, -1, NaN and infinity give
    // a 500 instead of a number.
    const Case cases[] = {
        {"the game's request", timeRequest, kNewYear2026 + 0.75, "200 OK", "1767225600", true},
        {"HTTP/1.0 with bare line feeds", "GET /index.php?index=get_time HTTP/1.0\n\n", kNewYear2026, "200 OK",
         "1767225600", true},
        {"other parameters and escapes", "GET /index.php?lang=en&index=get%5Ftime HTTP/1.1\r\n\r\n", kNewYear2026,
         "200 OK", "1767225600", true},
        {"HEAD gets the headers only", "HEAD /index.php?index=get_time HTTP/1.1\r\n\r\n", kNewYear2026, "200 OK",
         "1767225600", false},
        {"the latest usable time", timeRequest, 1e15, "200 OK", "1000000000000000", true},
        {"POST with a body", "POST /index.php?index=get_time HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello", kNewYear2026,
         "404 Not Found", "unknown request\n", true},
        {"clock gives NaN", timeRequest, std::nan(""), "500 Internal Server Error", noTime, true},
        {"clock before 1970", timeRequest, -1.0, "500 Internal Server Error", noTime, true},
        {"clock past any sensible time", timeRequest, 2e15, "500 Internal Server Error", noTime, true},
        {"clock gives infinity", timeRequest, std::numeric_limits<double>::infinity(), "500 Internal Server Error",
         noTime, true},
        {"no request line", "hello\r\n\r\n", kNewYear2026, "400 Bad Request", "bad request\n", true},
        {"no HTTP version", "GET /index.php?index=get_time\r\n\r\n", kNewYear2026, "400 Bad Request", "bad request\n",
         true},
        {"headers past 8 KiB",
         "GET /index.php?index=get_time HTTP/1.1\r\nX-Big: " + std::string(9000, 'x') + "\r\n\r\n", kNewYear2026,
         "431 Request Header Fields Too Large", "request too large\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::TimeServer server([clock = c.clock] { return clock; });
        ASSERT_TRUE(server.Start(0)) << server.LastError();
        RawPeer client(server.Port());
        ASSERT_TRUE(client.Send(c.request));
        const std::string expected =
            std::string("HTTP/1.1 ") + c.status +
            "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(c.body.size()) +
            "\r\nConnection: close\r\n\r\n" + (c.bodySent ? c.body : std::string());
        // Receive() has no stop text here, so it reads until the close. A stray byte after the
        // body would therefore fail the comparison, and a connection left open would fail the next
        // check.
        EXPECT_EQ(client.Receive(5s), expected);
        EXPECT_TRUE(client.Closed()) << "the answer must end with the connection";
    }
}

TEST(TimeServerTest, SlowClientsNeitherDelayOthersNorOutstayTheDeadline) {
    struct Case {
        const char* name;
        int slowClients;
    };
    // 100 clients exceed maxConnections of 64, so the normal request has to get through even when
    // slow ones could fill the server.
    for (const Case& c : {Case{"one dripping client", 1}, Case{"more dripping clients than the server holds", 100}}) {
        SCOPED_TRACE(c.name);
        engine::TimeServer server([] { return kNewYear2026; },
                                  engine::TimeServer::Options{.requestDeadline = 1500ms, .maxConnections = 64});
        ASSERT_TRUE(server.Start(0)) << server.LastError();
        Drip drip(server.Port(), c.slowClients);
        HttpTextRequest requests;
        TextResult answer = Fetch(requests, engine::ServerTimeUrl(server.BaseUrl()));
        EXPECT_TRUE(answer.ok) << answer.error;
        EXPECT_EQ(answer.text, "1767225600");
        EXPECT_GT(drip.Open(), 0) << "the answer waited until the slow clients were gone";
        // Each drip would go on for some 20 s; only the deadline ends it this soon.
        EXPECT_TRUE(drip.AllClosedWithin(10s)) << drip.Open() << " slow clients outstayed the deadline";
    }
}

TEST(TimeServerTest, StopClosesEveryConnectionWhateverTheClientsDo) {
    // Both deadlines are set to 60 s, well beyond this test, so that a connection that closes was
    // closed by Stop() and not by a deadline.
    engine::TimeServer server([] { return kNewYear2026; },
                              engine::TimeServer::Options{.requestDeadline = 60s, .answerDeadline = 60s});
    ASSERT_TRUE(server.Start(0)) << server.LastError();
    const int port = server.Port();
    Drip drip(port, 10);
    RawPeer silent(port);
    RawPeer unread(port); // takes its answer, never closes
    ASSERT_TRUE(unread.Send("GET /index.php?index=get_time HTTP/1.1\r\n\r\n"));
    // Stopping at the body leaves this connection answered but not closed by the client when
    // Stop() is called.
    EXPECT_NE(unread.Receive(5s, "1767225600").find("200 OK"), std::string::npos);

    // Only a bound to catch a hang: the clients would keep a waiting Stop() busy for some 20 s.
    const auto before = std::chrono::steady_clock::now();
    server.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 5s) << "Stop() waited on the clients";
    EXPECT_FALSE(server.Running());
    EXPECT_TRUE(drip.AllClosedWithin(5s)) << drip.Open() << " dripping clients still connected";
    // Closed() does not look at the socket itself; Receive() has to run into the close first.
    for (RawPeer* client : {&silent, &unread}) {
        client->Receive(5s);
        EXPECT_TRUE(client->Closed());
    }

    // The connections just closed do not keep the port from the next start.
    ASSERT_TRUE(server.Start(port)) << server.LastError();
    HttpTextRequest requests;
    EXPECT_TRUE(Fetch(requests, engine::ServerTimeUrl(server.BaseUrl())).ok);
}

class HttpTextRequestTest : public ::testing::Test {
protected:
    // GoogleTest builds a fresh fixture for each test, and a client declared in the test body is
    // destroyed before this server.
    MisbehavingServer server;
};

TEST_F(HttpTextRequestTest, GarbageBodiesArriveIntactAndGiveNoServerTime) {
    HttpTextRequest requests;
    for (const char* body : {"hello", "NaN", "inf", "-5", "1e400", "99999999999999"}) {
        SCOPED_TRACE(body);
        TextResult answer = Fetch(requests, server.Url(std::string("/say/") + body));
        ASSERT_TRUE(answer.ok) << answer.error;
        EXPECT_EQ(answer.text, body);
        EXPECT_EQ(engine::ParseServerTime(answer.text), std::nullopt);
    }
}

TEST_F(HttpTextRequestTest, BodiesPastTheLimitAreRefused) {
    // The second option is the read timeout and the third the size limit. The limit is inclusive:
    // 1000 bytes pass and 1001 do not.
    HttpTextRequest small(HttpTextRequest::Options{5s, 5s, 1000});
    EXPECT_TRUE(Fetch(small, server.Url("/sized/1000")).ok);
    TextResult over = Fetch(small, server.Url("/sized/1001"));
    EXPECT_FALSE(over.ok);
    EXPECT_NE(over.error.find("answer larger than 1000 bytes"), std::string::npos) << over.error;

    HttpTextRequest requests;
    for (const char* target : {"/huge", "/huge-chunked"}) {
        SCOPED_TRACE(target);
        TextResult answer = Fetch(requests, server.Url(target));
        EXPECT_FALSE(answer.ok);
        EXPECT_TRUE(answer.text.empty());
        EXPECT_NE(answer.error.find("answer larger than 65536 bytes"), std::string::npos) << answer.error;
    }
}

TEST_F(HttpTextRequestTest, SlowAnswerArrivesLaterWithoutStallingSendOrPoll) {
    HttpTextRequest requests;
    Outcome outcome;
    requests.Send(server.Url("/slow"), outcome.Record());
    // The server holds /slow for up to 3 s unless Release() is called, so this Poll() finds no
    // answer yet.
    requests.Poll();
    EXPECT_EQ(outcome.calls, 0) << "the server has not answered yet";
    EXPECT_EQ(requests.Pending(), 1u);

    server.Release();
    ASSERT_TRUE(PollUntil(requests, [&] { return outcome.calls > 0; }));
    EXPECT_TRUE(outcome.result.ok) << outcome.result.error;
    EXPECT_EQ(outcome.thread, std::this_thread::get_id());
}

TEST_F(HttpTextRequestTest, SilenceLongerThanTheReadTimeoutFails) {
    // 300 ms of silence are allowed, and the handler holds on for up to 3 s, so the timeout comes
    // first.
    HttpTextRequest requests(HttpTextRequest::Options{1s, 300ms, 64 * 1024});
    TextResult answer = Fetch(requests, server.Url("/slow"));
    EXPECT_FALSE(answer.ok);
    EXPECT_NE(answer.error.find("no complete answer"), std::string::npos) << answer.error;
}

TEST_F(HttpTextRequestTest, NotFoundRefusedAndFailedHandshakesFail) {
    HttpTextRequest requests;
    TextResult missing = Fetch(requests, server.Url("/missing"));
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.status, 404);
    EXPECT_NE(missing.error.find("404"), std::string::npos) << missing.error;

    TextResult refused = Fetch(requests, "http://127.0.0.1:" + std::to_string(UnusedPort()) + "/index.php");
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.status, 0);
    EXPECT_NE(refused.error.find("could not connect"), std::string::npos) << refused.error;

    // substr(4) drops "http" and leaves the rest from "://" on, so a TLS handshake is tried on a
    // port that speaks plain HTTP.
    TextResult notSecure = Fetch(requests, "https" + server.Url("/say/1767225600").substr(4));
    EXPECT_FALSE(notSecure.ok);
    EXPECT_NE(notSecure.error.find("secure connection"), std::string::npos) << notSecure.error;
}

TEST_F(HttpTextRequestTest, CancelledCallbacksNeverRun) {
    HttpTextRequest requests;
    Outcome cancelledInFlight;
    Outcome cancelledQueued;
    Outcome kept;
    auto inFlight = requests.Send(server.Url("/say/1767225600"), cancelledInFlight.Record());
    auto queued = requests.Send(server.Url("/say/1767225601"), cancelledQueued.Record());
    requests.Send(server.Url("/say/1767225602"), kept.Record());
    requests.Cancel(inFlight);
    requests.Cancel(queued);
    // Cancelling twice must be harmless and must not lower the count again: 3 sent less 2
    // cancelled leaves 1.
    requests.Cancel(queued);
    EXPECT_EQ(requests.Pending(), 1u);

    // The worker answers in order, so once the last answer is in, the others have been dropped.
    ASSERT_TRUE(PollUntil(requests, [&] { return kept.calls > 0; }));
    requests.Poll();
    EXPECT_EQ(cancelledInFlight.calls, 0);
    EXPECT_EQ(cancelledQueued.calls, 0);
    EXPECT_EQ(kept.result.text, "1767225602");
}

TEST_F(HttpTextRequestTest, StuckFetchGivesWayToTheRequestsQueuedBehindIt) {
    struct Case {
        const char* name;
        std::chrono::milliseconds totalTimeout;
        bool cancel;
    };
    // With a total time of 60 s in the second case, only the cancelling can free the queue within
    // the wait.
    for (const Case& c : {Case{"the total time runs out", 500ms, false}, Case{"the game cancels it", 60s, true}}) {
        SCOPED_TRACE(c.name);
        Drip dripping;
        HttpTextRequest requests(HttpTextRequest::Options{.totalTimeout = c.totalTimeout});
        Outcome stuck;
        Outcome queued;
        auto id = requests.Send(dripping.Url(), stuck.Record());
        requests.Send(server.Url("/say/queued"), queued.Record());
        if (c.cancel) {
            // Waits until the fetch has reached the drip, so that Cancel() hits a request in
            // progress and not one still queued.
            ASSERT_TRUE(PollUntil(requests, [&] { return dripping.Arrived() > 0; }));
            requests.Cancel(id);
        }
        // The drip never lets the read timeout pass, and lasts far longer than PollUntil waits.
        ASSERT_TRUE(PollUntil(requests, [&] { return queued.calls > 0; }));
        EXPECT_TRUE(queued.result.ok) << queued.result.error;
        EXPECT_EQ(queued.result.text, "queued");
        requests.Poll();
        if (c.cancel) {
            EXPECT_EQ(stuck.calls, 0);
        } else {
            ASSERT_EQ(stuck.calls, 1);
            EXPECT_FALSE(stuck.result.ok);
            EXPECT_EQ(stuck.thread, std::this_thread::get_id());
            EXPECT_NE(stuck.result.error.find("within the 0.5 s allowed for a request"), std::string::npos)
                << stuck.result.error;
        }
        EXPECT_EQ(requests.Pending(), 0u);
        EXPECT_TRUE(dripping.AllClosedWithin(5s)) << "the stuck fetch was never broken off";
    }
}

TEST_F(HttpTextRequestTest, DestroyingWithARequestInFlightDropsItAtOnce) {
    Drip dripping;
    struct Case {
        const char* name;
        std::string url;
        std::function<int()> arrived;
    };
    const Case cases[] = {
        {"a silent server", server.Url("/slow"), [this] { return server.SlowArrived(); }},
        {"a dripping server", dripping.Url(), [&dripping] { return dripping.Arrived(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Compared with a count taken beforehand, so that arrivals from an earlier request are not
        // mistaken for this one.
        const int arrivedBefore = c.arrived();
        Outcome outcome;
        auto destroyed = std::chrono::steady_clock::time_point{};
        {
            HttpTextRequest requests;
            requests.Send(c.url, outcome.Record());
            // Shares the Outcome with the first request, so a count of 0 covers the one in flight
            // and the one queued.
            requests.Send(server.Url("/say/queued"), outcome.Record());
            ASSERT_TRUE(PollUntil(requests, [&] { return c.arrived() > arrivedBefore; }));
            destroyed = std::chrono::steady_clock::now();
        }
        // Only a bound to catch a hang: waiting on the server would take seconds.
        EXPECT_LT(std::chrono::steady_clock::now() - destroyed, 2s) << "destruction waited on the network";
        EXPECT_EQ(outcome.calls, 0);
    }
}

TEST(HttpTextRequestUrlTest, MalformedUrlsFailThroughPoll) {
    HttpTextRequest requests;
    // Ports 0 and 65536 lie just outside the range. The URL with a line break would otherwise put
    // a header line of its own into the request.
    for (const char* url :
         {"", "ftp://127.0.0.1/", "127.0.0.1:80/index.php", "http://", "http://:80/", "http://127.0.0.1:0/",
          "http://127.0.0.1:65536/", "http://127.0.0.1:8a/", "http://127.0.0.1:/", "http://user@127.0.0.1/",
          "http://127.0.0.1/a b", "http://127.0.0.1/\r\nHost: evil", "http://[::1/", "http://ho$t/"}) {
        SCOPED_TRACE(url);
        Outcome outcome;
        // Send() must not call back by itself even for a URL it can refuse at once. A single
        // Poll() without waiting must then deliver the failure.
        requests.Send(url, outcome.Record());
        EXPECT_EQ(outcome.calls, 0) << "answers wait for Poll";
        requests.Poll();
        ASSERT_EQ(outcome.calls, 1);
        EXPECT_FALSE(outcome.result.ok);
        EXPECT_FALSE(outcome.result.error.empty());
        std::string whyNot;
        EXPECT_EQ(HttpTextRequest::ParseUrl(url, whyNot), std::nullopt);
    }
}

TEST(HttpTextRequestUrlTest, AcceptedUrlsSplitIntoHostPortAndTarget) {
    struct Case {
        const char* url;
        bool secure;
        const char* host;
        int port;
        const char* target;
    };
    // The rows show the defaults: port 443 or 80 by scheme, and / for a missing path, also in
    // front of a query. The scheme ignores case, the brackets of an IPv6 host are dropped, and so
    // is the fragment after #.
    const Case cases[] = {
        {"http://127.0.0.1:8080/index.php?index=get_time", false, "127.0.0.1", 8080, "/index.php?index=get_time"},
        {"HTTPS://time.example", true, "time.example", 443, "/"},
        {"http://time.example?index=get_time", false, "time.example", 80, "/?index=get_time"},
        {"http://[::1]:9000/x#top", false, "::1", 9000, "/x"},
        {"https://a-b.example:65535/", true, "a-b.example", 65535, "/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        std::string whyNot;
        auto parts = HttpTextRequest::ParseUrl(c.url, whyNot);
        ASSERT_TRUE(parts.has_value()) << whyNot;
        EXPECT_EQ(parts->secure, c.secure);
        EXPECT_EQ(parts->host, c.host);
        EXPECT_EQ(parts->port, c.port);
        EXPECT_EQ(parts->target, c.target);
    }
}

} // namespace
