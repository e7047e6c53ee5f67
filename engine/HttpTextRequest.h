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
// them out. A fetch that outlasts its total time fails from Poll() and is left behind on its old
// thread while a fresh one takes the rest of the queue, so one server dripping its answer cannot
// hold up the requests after it. Destroying it drops queued requests, breaks off the one in flight
// and returns at once, so quitting the game never waits on the network.
class HttpTextRequest final : public TextRequest {
public:
    struct Options {
        // Time allowed to reach the server.
        std::chrono::milliseconds connectTimeout{5000};
        // Longest silence allowed while waiting for or reading the answer.
        std::chrono::milliseconds readTimeout{5000};
        // The answers we expect are a few bytes; anything larger is refused, not buffered.
        std::size_t maxBodyBytes = std::size_t{64} * 1024;
        // Longest a whole fetch may take from its start, however the bytes trickle in.
        std::chrono::milliseconds totalTimeout{10000};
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
    // Starts the worker on the current shared state; without a thread the queued requests fail.
    void StartWorker();
    // Fails the fetch that has run past its total time and hands the queue to a fresh worker.
    void AbandonOverdueFetch();
    // Stops the worker and breaks off its fetch; joins it if it ends within `grace`, otherwise lets
    // it go with its own share of the state.
    void LetWorkerGo(std::chrono::milliseconds grace);

    Options options;
    RequestId nextId = 1;
    // Only the frame loop's thread touches the callbacks; the worker never sees them.
    std::unordered_map<RequestId, Callback> callbacks;
    // What the worker and the frame loop share. The worker keeps its own reference, so a worker
    // stuck in a name lookup or on a dripping server can be let go.
    std::shared_ptr<Shared> shared;
    std::thread worker;
};

} // namespace engine
