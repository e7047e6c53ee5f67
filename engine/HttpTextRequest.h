#pragma once
// Text requests over HTTP and HTTPS, fetched one after another on a background thread.

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>

#include "engine/TextRequest.h"

namespace engine {

// The real network behind TextRequest. One worker thread, started by the first request, fetches
// the queued URLs in order; finished answers wait in a queue until the frame loop's Poll() hands
// them out. Destroying it drops queued requests and breaks off the one in flight, so quitting the
// game never waits on a silent server for longer than the timeouts.
class HttpTextRequest final : public TextRequest {
public:
    struct Options {
        // Time allowed to reach the server.
        std::chrono::milliseconds connectTimeout{5000};
        // Longest silence allowed while waiting for or reading the answer.
        std::chrono::milliseconds readTimeout{5000};
        // The answers we expect are a few bytes; anything larger is refused, not buffered.
        std::size_t maxBodyBytes = 64 * 1024;
    };

    // The pieces of an accepted URL.
    struct UrlParts {
        bool secure = false; // https
        std::string host;    // without the brackets of an IPv6 address
        int port = 0;
        std::string target; // path and query, at least "/"
    };

    HttpTextRequest();
    explicit HttpTextRequest(Options options);
    ~HttpTextRequest() override;
    HttpTextRequest(const HttpTextRequest&) = delete;
    HttpTextRequest& operator=(const HttpTextRequest&) = delete;

    RequestId Send(std::string url, Callback onDone) override;
    void Poll() override;
    void Cancel(RequestId id) override;
    std::size_t Pending() const override;

    // Accepts http://host[:port][/path][?query] and the https form; a fragment is dropped.
    // Anything else gives nullopt and a sentence in whyNot naming what is wrong.
    static std::optional<UrlParts> ParseUrl(std::string_view url, std::string& whyNot);

private:
    struct Shared;
    static void WorkerLoop(std::shared_ptr<Shared> shared);

    Options options;
    RequestId nextId = 1;
    // Only the frame loop's thread touches the callbacks; the worker never sees them.
    std::unordered_map<RequestId, Callback> callbacks;
    // What the worker and the frame loop share. The worker keeps its own reference, so a worker
    // stuck in a name lookup can be let go when the game shuts down.
    std::shared_ptr<Shared> shared;
    std::thread worker;
};

} // namespace engine
