#include "engine/HttpTextRequest.h"
#include "engine/ServerTime.h"
#include "engine/TimeServer.h"

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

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
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        requests.Poll();
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// Sends one request and polls until its answer arrives, checking it arrives once, on this thread.
TextResult Fetch(HttpTextRequest& requests, const std::string& url) {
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
    MisbehavingServer() {
        server.Get("/say/(.*)", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(request.matches[1].str(), "text/plain");
        });
        server.Get(R"(/sized/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(std::string(std::stoul(request.matches[1].str()), 'x'), "text/plain");
        });
        server.Get("/huge", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(1 << 20, '7'), "text/plain");
        });
        // No length up front: the client only finds out while reading.
        server.Get("/huge-chunked", [](const httplib::Request&, httplib::Response& response) {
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
        Release();
        server.stop();
        listener.join();
    }
    void Release() {
        {
            std::lock_guard lock(mutex);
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

// A port nothing listens on: one a server just gave up.
int UnusedPort() {
    engine::TimeServer probe;
    EXPECT_TRUE(probe.Start(0)) << probe.LastError();
    return probe.Port();
}

TEST(TimeServerTest, AnswersGetTimeWithWholeSecondsThatParse) {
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

class HttpTextRequestTest : public ::testing::Test {
protected:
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
    requests.Poll();
    EXPECT_EQ(outcome.calls, 0) << "the server has not answered yet";
    EXPECT_EQ(requests.Pending(), 1u);

    server.Release();
    ASSERT_TRUE(PollUntil(requests, [&] { return outcome.calls > 0; }));
    EXPECT_TRUE(outcome.result.ok) << outcome.result.error;
    EXPECT_EQ(outcome.thread, std::this_thread::get_id());
}

TEST_F(HttpTextRequestTest, SilenceLongerThanTheReadTimeoutFails) {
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
    requests.Cancel(queued);
    EXPECT_EQ(requests.Pending(), 1u);

    // The worker answers in order, so once the last answer is in, the others have been dropped.
    ASSERT_TRUE(PollUntil(requests, [&] { return kept.calls > 0; }));
    requests.Poll();
    EXPECT_EQ(cancelledInFlight.calls, 0);
    EXPECT_EQ(cancelledQueued.calls, 0);
    EXPECT_EQ(kept.result.text, "1767225602");
}

TEST_F(HttpTextRequestTest, DestroyingWithARequestInFlightDropsIt) {
    Outcome outcome;
    {
        HttpTextRequest requests(HttpTextRequest::Options{1s, 300ms, 64 * 1024});
        requests.Send(server.Url("/slow"), outcome.Record());
        requests.Send(server.Url("/say/queued"), outcome.Record());
        ASSERT_TRUE(PollUntil(requests, [&] { return server.SlowArrived() > 0; }));
    }
    EXPECT_EQ(outcome.calls, 0);
}

TEST(HttpTextRequestUrlTest, MalformedUrlsFailThroughPoll) {
    HttpTextRequest requests;
    for (const char* url :
         {"", "ftp://127.0.0.1/", "127.0.0.1:80/index.php", "http://", "http://:80/", "http://127.0.0.1:0/",
          "http://127.0.0.1:65536/", "http://127.0.0.1:8a/", "http://127.0.0.1:/", "http://user@127.0.0.1/",
          "http://127.0.0.1/a b", "http://127.0.0.1/\r\nHost: evil", "http://[::1/", "http://ho$t/"}) {
        SCOPED_TRACE(url);
        Outcome outcome;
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
