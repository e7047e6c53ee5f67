/*
 * Fetches text over HTTP or HTTPS on one background thread and hands each answer to its callback
 * on the thread that calls Poll. Send registers the callback and queues a parsed URL; the worker
 * takes jobs in order, fetches one at a time and stores the result, and Poll collects stored
 * results and runs the callbacks. Both threads meet in a Shared block under its mutex, while the
 * callback table is touched only by the calling side. A worker that overruns its time is left with
 * the old Shared, and a fresh block takes over the remaining work.
 */
#include "engine/HttpTextRequest.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace engine {

namespace {

// Longer URLs are refused outright; servers rarely accept more, and error texts quote the URL.
constexpr std::size_t kMaxUrlLength = 8000;
// How long destruction waits for a worker whose fetch was broken off before letting it go.
constexpr std::chrono::milliseconds kDestroyGrace{50};

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != prefix[i]) {
            return false;
        }
    }
    return true;
}

bool IsHostNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == '_';
}

bool IsIpv6Char(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' || c == '.';
}

// ParseUrl stores an IPv6 host without its brackets, so a colon in the host means they must go
// back: "::1" with port 80 becomes "[::1]:80", where "::1:80" would be ambiguous.
std::string HostAndPort(const HttpTextRequest::UrlParts& url) {
    if (url.host.find(':') != std::string::npos) {
        return fmt::format("[{}]:{}", url.host, url.port);
    }
    return fmt::format("{}:{}", url.host, url.port);
}

double Seconds(std::chrono::milliseconds duration) { return static_cast<double>(duration.count()) / 1000.0; }

} // namespace

// State held jointly by the request object and its worker through shared_ptr, so a detached worker
// can still use it after the owner has gone. The mutex guards the plain fields; `options` is const
// and the two flags are atomic, so Fetch reads them without locking.
struct HttpTextRequest::Shared {
    struct Job {
        RequestId id = 0;
        UrlParts url;
    };
    struct Done {
        RequestId id = 0;
        TextResult result;
    };

    explicit Shared(Options options_) : options(options_) {}

    const Options options;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable exited;
    std::deque<Job> jobs;
    std::vector<Done> done;
    // The request the worker is fetching; 0 once it has been cancelled.
    RequestId activeId = 0;
    // Whether a fetch is under way (cancelled or not), since when, and to where.
    bool busy = false;
    // Set when the worker takes a job, so time spent waiting in the queue does not count towards
    // the total timeout.
    std::chrono::steady_clock::time_point busySince;
    std::string busyWhere;
    // The connection of the fetch under way, so it can be broken off from the frame loop's thread.
    std::shared_ptr<httplib::ClientImpl> activeClient;
    // The condition LetWorkerGo waits on through `exited`; set once the worker has left its loop,
    // so a join after it is short.
    bool workerExited = false;
    // Read by the worker while a body streams in, so a cancelled or abandoned download stops early.
    std::atomic<bool> stopping{false};
    // Concerns the current fetch alone and is cleared when the next job is taken, whereas
    // `stopping` is never cleared and ends the worker.
    std::atomic<bool> abortActive{false};
};

HttpTextRequest::HttpTextRequest() : HttpTextRequest(Options{}) {}

// No thread exists yet; the first Send with a usable URL starts it.
HttpTextRequest::HttpTextRequest(Options options_) : options(options_), shared(std::make_shared<Shared>(options_)) {}

HttpTextRequest::~HttpTextRequest() { LetWorkerGo(kDestroyGrace); }

// Ends the worker, joining it if it exits within `grace` and detaching it otherwise. Either way
// `worker` is no longer joinable afterwards, which is what lets a new one be started. Jobs still
// queued in the current Shared are dropped, so a caller that wants them must move them out first.
void HttpTextRequest::LetWorkerGo(std::chrono::milliseconds grace) {
    if (!worker.joinable()) {
        return;
    }
    std::shared_ptr<httplib::ClientImpl> client;
    {
        // The flag is atomic, yet it is set under the mutex: otherwise the worker could test its
        // wait condition, miss the change and then sleep through the notification.
        std::lock_guard lock(shared->mutex);
        shared->stopping = true;
        shared->abortActive = true;
        shared->jobs.clear();
        client = shared->activeClient;
    }
    shared->wake.notify_all();
    // Shutting the socket down wakes a fetch waiting on the server. Only a worker stuck where that
    // does not reach (a hanging name lookup) outlives the grace; it holds its own share of the state.
    if (client) {
        client->stop();
    }
    bool finished = false;
    {
        std::unique_lock lock(shared->mutex);
        finished = shared->exited.wait_for(lock, grace, [&] { return shared->workerExited; });
    }
    if (finished) {
        worker.join();
    } else {
        worker.detach();
    }
}

// If the thread cannot be created, `worker` stays unjoinable and the queued jobs become failures
// for the next Poll; a later Send then tries again.
void HttpTextRequest::StartWorker() {
    try {
        worker = std::thread(WorkerLoop, shared);
    } catch (const std::system_error& e) {
        std::lock_guard lock(shared->mutex);
        for (Shared::Job& job : shared->jobs) {
            shared->done.push_back(
                {job.id, TextResult::Failure(fmt::format("could not start the network thread: {}", e.what()))});
        }
        shared->jobs.clear();
    }
}

// Enforces the limit on a whole fetch, which the connect and read timeouts cannot do: a server
// sending a little at a time satisfies each read yet may take forever. Checked only from Poll, so
// the limit takes effect at the first Poll after it passes.
void HttpTextRequest::AbandonOverdueFetch() {
    std::shared_ptr<Shared> fresh;
    RequestId overdue = 0;
    std::string where;
    {
        std::lock_guard lock(shared->mutex);
        if (!shared->busy || std::chrono::steady_clock::now() - shared->busySince < options.totalTimeout) {
            return;
        }
        fresh = std::make_shared<Shared>(options);
        // Queued jobs and finished answers move to the new block before LetWorkerGo clears the old
        // queue, so only the overdue fetch is given up.
        fresh->jobs.swap(shared->jobs);
        fresh->done.swap(shared->done);
        // Zero here means the fetch was already cancelled, and then no failure is reported for it.
        // Clearing the id also keeps the old worker from storing a late answer.
        overdue = std::exchange(shared->activeId, 0);
        where = shared->busyWhere;
    }
    // With no grace the frame loop does not wait: the worker is joined if it has already exited,
    // else detached.
    LetWorkerGo(std::chrono::milliseconds(0));
    shared = std::move(fresh);
    bool queued = false;
    {
        std::lock_guard lock(shared->mutex);
        if (overdue != 0) {
            shared->done.push_back({overdue, TextResult::Failure(fmt::format(
                                                 "no complete answer from {} within the {:g} s allowed for a request",
                                                 where, Seconds(options.totalTimeout)))});
        }
        queued = !shared->jobs.empty();
    }
    // With nothing queued no thread is needed now; the next Send finds `worker` unjoinable and
    // starts one.
    if (queued) {
        StartWorker();
    }
}

// The callback is never run from inside Send. Even a URL that fails to parse gets an id, and its
// failure arrives through Poll like other answers.
RequestId HttpTextRequest::Send(std::string url, Callback onDone) {
    RequestId id = nextId++;
    callbacks.emplace(id, std::move(onDone));
    std::string whyNot;
    std::optional<UrlParts> parts = ParseUrl(url, whyNot);
    if (!parts) {
        std::lock_guard lock(shared->mutex);
        shared->done.push_back({id, TextResult::Failure(std::move(whyNot))});
        return id;
    }
    {
        std::lock_guard lock(shared->mutex);
        shared->jobs.push_back({id, std::move(*parts)});
    }
    if (!worker.joinable()) {
        StartWorker();
    }
    // A worker that has just started, or is busy, may miss this; it tests the queue before
    // sleeping, so the job is still found.
    shared->wake.notify_one();
    return id;
}

void HttpTextRequest::Poll() {
    AbandonOverdueFetch();
    std::vector<Shared::Done> arrived;
    {
        std::lock_guard lock(shared->mutex);
        // Taking the whole batch out frees the mutex before callbacks run, so they may call Send
        // or Cancel, which lock it themselves.
        arrived.swap(shared->done);
    }
    for (std::size_t i = 0; i < arrived.size(); ++i) {
        auto found = callbacks.find(arrived[i].id);
        if (found == callbacks.end()) {
            continue; // cancelled, possibly by an earlier callback of this same batch
        }
        // Moved out and erased before the call, since the callback may itself change the table.
        // While it runs, its own id is no longer pending and cancelling it does nothing.
        Callback onDone = std::move(found->second);
        callbacks.erase(found);
        if (!onDone) {
            continue;
        }
        try {
            onDone(arrived[i].result);
        } catch (...) {
            // Keep the answers not handed out yet for the next Poll rather than losing them.
            std::lock_guard lock(shared->mutex);
            // If the second of three callbacks throws, the third answer goes back in front of
            // newer ones, keeping the order. The throwing callback has had its answer and is not
            // called again.
            shared->done.insert(shared->done.begin(),
                                std::make_move_iterator(arrived.begin() + static_cast<std::ptrdiff_t>(i) + 1),
                                std::make_move_iterator(arrived.end()));
            throw;
        }
    }
}

// Drops the callback first, so no answer can reach it, then removes the request from wherever it
// stands: queued, finished, or being fetched. An id that is unknown or already delivered is
// ignored.
void HttpTextRequest::Cancel(RequestId id) {
    if (callbacks.erase(id) == 0) {
        return;
    }
    std::shared_ptr<httplib::ClientImpl> inFlight;
    {
        std::lock_guard lock(shared->mutex);
        auto& jobs = shared->jobs;
        jobs.erase(std::remove_if(jobs.begin(), jobs.end(), [id](const Shared::Job& job) { return job.id == id; }),
                   jobs.end());
        auto& done = shared->done;
        done.erase(std::remove_if(done.begin(), done.end(), [id](const Shared::Done& d) { return d.id == id; }),
                   done.end());
        // The id is compared under the lock, so an unrelated fetch that has since become active is
        // not broken off. The client may still be null here; the worker checks `abortActive` when
        // it publishes one.
        if (shared->activeId == id) {
            shared->activeId = 0;
            shared->abortActive = true;
            inFlight = shared->activeClient;
        }
    }
    // Breaking the connection off lets the requests queued behind it go ahead now.
    if (inFlight) {
        inFlight->stop();
    }
}

// Counts callbacks not yet handed an answer, including those whose result is stored and waiting
// for Poll.
std::size_t HttpTextRequest::Pending() const { return callbacks.size(); }

std::optional<HttpTextRequest::UrlParts> HttpTextRequest::ParseUrl(std::string_view url, std::string& whyNot) {
    if (url.empty()) {
        whyNot = "the URL is empty";
        return std::nullopt;
    }
    if (url.size() > kMaxUrlLength) {
        whyNot = fmt::format("the URL is {} characters long; at most {} are accepted", url.size(), kMaxUrlLength);
        return std::nullopt;
    }
    for (char c : url) {
        // Plain char may be signed, which would make bytes from 0x80 up negative and blur the
        // range test; as unsigned they are refused by the upper bound.
        auto code = static_cast<unsigned char>(c);
        if (code <= 0x20 || code >= 0x7f) {
            whyNot = "the URL contains a blank, a control character or a character outside plain ASCII";
            return std::nullopt;
        }
    }
    UrlParts parts;
    std::string_view rest;
    if (StartsWithNoCase(url, "http://")) {
        rest = url.substr(7);
    } else if (StartsWithNoCase(url, "https://")) {
        parts.secure = true;
        rest = url.substr(8);
    } else {
        whyNot = fmt::format("the URL '{}' does not start with http:// or https://", url);
        return std::nullopt;
    }

    // The host part ends at the first '/', '?' or '#', or at the end of the text. An '@' later in
    // the path or query is therefore accepted; only one before that point is refused.
    std::size_t authorityEnd = std::min(rest.find_first_of("/?#"), rest.size());
    std::string_view authority = rest.substr(0, authorityEnd);
    std::string_view tail = rest.substr(authorityEnd);
    if (authority.find('@') != std::string_view::npos) {
        whyNot = fmt::format("the URL '{}' carries a user name, which is not supported", url);
        return std::nullopt;
    }

    std::string_view host;
    std::string_view afterHost;
    if (!authority.empty() && authority.front() == '[') {
        std::size_t close = authority.find(']');
        if (close == std::string_view::npos) {
            whyNot = fmt::format("the URL '{}' opens an IPv6 address with '[' but never closes it", url);
            return std::nullopt;
        }
        host = authority.substr(1, close - 1);
        afterHost = authority.substr(close + 1);
        if (host.empty() || !std::all_of(host.begin(), host.end(), IsIpv6Char)) {
            whyNot = fmt::format("the URL '{}' has a malformed IPv6 address", url);
            return std::nullopt;
        }
    } else {
        std::size_t colon = std::min(authority.find(':'), authority.size());
        host = authority.substr(0, colon);
        afterHost = authority.substr(colon);
        if (host.empty()) {
            whyNot = fmt::format("the URL '{}' names no host", url);
            return std::nullopt;
        }
        if (!std::all_of(host.begin(), host.end(), IsHostNameChar)) {
            whyNot = fmt::format("the URL '{}' has a host name with characters a host name cannot hold", url);
            return std::nullopt;
        }
    }
    parts.host = std::string(host);

    parts.port = parts.secure ? 443 : 80;
    if (!afterHost.empty()) {
        // Reached only after a bracketed address, as in "[::1]x"; in the other branch what follows
        // the host is empty or starts with a colon.
        if (afterHost.front() != ':') {
            whyNot = fmt::format("the URL '{}' has something other than a port after the host", url);
            return std::nullopt;
        }
        std::string_view digits = afterHost.substr(1);
        int port = 0;
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
        // from_chars alone would accept a minus sign. A bare colon with no digits is refused too,
        // and a number too large for int shows up as `error`.
        bool allDigits =
            !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (!allDigits || error != std::errc{} || end != digits.data() + digits.size() || port < 1 || port > 65535) {
            whyNot = fmt::format("the URL '{}' has the port '{}'; a port is a number from 1 to 65535", url, digits);
            return std::nullopt;
        }
        parts.port = port;
    }

    // The fragment is for the client's own use and is not sent. Without a '#', find gives npos and
    // substr keeps everything.
    tail = tail.substr(0, tail.find('#'));
    if (tail.empty()) {
        parts.target = "/";
    } else if (tail.front() == '?') {
        parts.target = "/" + std::string(tail);
    } else {
        parts.target = std::string(tail);
    }
    return parts;
}

namespace {

// SSLClient derives from ClientImpl, so the rest of the code handles both kinds through one
// pointer type.
std::shared_ptr<httplib::ClientImpl> MakeClient(const HttpTextRequest::UrlParts& url) {
    if (url.secure) {
        return std::make_shared<httplib::SSLClient>(url.host, url.port);
    }
    return std::make_shared<httplib::ClientImpl>(url.host, url.port);
}

// Runs one GET on the worker thread and turns every outcome into a TextResult. The two callbacks
// given to the library return false to break off the transfer, either because a flag was raised or
// because the body is too large.
TextResult Fetch(httplib::ClientImpl& client, const HttpTextRequest::UrlParts& url,
                 const HttpTextRequest::Options& options, const std::atomic<bool>& stopping,
                 const std::atomic<bool>& abortActive) {
    const std::string where = HostAndPort(url);
    if (!client.is_valid()) {
        return TextResult::Failure(fmt::format("could not set up a secure connection to {}", where));
    }
    client.set_connection_timeout(options.connectTimeout);
    client.set_read_timeout(options.readTimeout);
    client.set_write_timeout(options.readTimeout);
    client.set_keep_alive(false);
    // A redirect is not followed, so a 301 or 302 ends as a failure by the status check below.
    client.set_follow_location(false);
    // The caller's URL goes out exactly as written; re-encoding would change a query it built.
    client.set_url_encode(false);

    const std::size_t limit = options.maxBodyBytes;
    std::string body;
    int status = 0;
    bool tooLarge = false;
    auto onHead = [&](const httplib::Response& response) {
        status = response.status;
        if (stopping || abortActive) {
            return false;
        }
        std::string length = response.get_header_value("Content-Length");
        std::uint64_t announced = 0;
        auto [end, error] = std::from_chars(length.data(), length.data() + length.size(), announced);
        // Refuses an oversized answer before downloading it. A missing or unreadable length passes
        // here and is caught by the running count in `onBody`; a length equal to the limit is
        // accepted.
        if (!length.empty() && error == std::errc{} && end == length.data() + length.size() && announced > limit) {
            tooLarge = true;
            return false;
        }
        return true;
    };
    auto onBody = [&](const char* data, std::size_t size) {
        if (stopping || abortActive) {
            return false;
        }
        // `body` never grows past `limit`, so the subtraction cannot wrap, whereas adding the
        // sizes could. With a limit of 100 and 90 bytes held, a chunk of 10 fits and one of 11 is
        // refused.
        if (size > limit - body.size()) {
            tooLarge = true;
            return false;
        }
        body.append(data, size);
        return true;
    };

    httplib::Result result = client.Get(url.target, httplib::Headers{}, onHead, onBody);
    // Tested before the library's error, because stopping from a callback is reported as Canceled,
    // which would hide the real reason.
    if (tooLarge) {
        return TextResult::Failure(fmt::format("answer larger than {} bytes from {}", limit, where), status);
    }
    if (!result) {
        switch (result.error()) {
        case httplib::Error::Connection: return TextResult::Failure(fmt::format("could not connect to {}", where));
        case httplib::Error::ConnectionTimeout:
            return TextResult::Failure(
                fmt::format("no connection to {} within {:g} s", where, Seconds(options.connectTimeout)));
        case httplib::Error::Read:
            return TextResult::Failure(
                fmt::format("no complete answer from {} within {:g} s", where, Seconds(options.readTimeout)), status);
        case httplib::Error::Write: return TextResult::Failure(fmt::format("could not send the request to {}", where));
        case httplib::Error::Canceled:
            return TextResult::Failure(fmt::format("the request to {} was called off", where), status);
        case httplib::Error::SSLConnection:
            return TextResult::Failure(fmt::format("the secure connection to {} failed", where));
        case httplib::Error::SSLServerVerification:
            return TextResult::Failure(fmt::format("the certificate of {} could not be verified", where));
        case httplib::Error::SSLLoadingCerts:
            return TextResult::Failure("could not load the trusted certificates for a secure connection");
        case httplib::Error::Compression:
            return TextResult::Failure(fmt::format("the answer from {} could not be unpacked", where), status);
        default:
            return TextResult::Failure(
                fmt::format("the request to {} failed: {}", where, httplib::to_string(result.error())), status);
        }
    }
    // Only 200 counts as success, so even 204 is a failure. The body is kept in the result because
    // servers often explain the error there.
    if (result->status != 200) {
        TextResult failure = TextResult::Failure(
            fmt::format("{} answered with HTTP status {} for {}", where, result->status, url.target), result->status);
        failure.text = std::move(body);
        return failure;
    }
    return TextResult::Success(std::move(body));
}

} // namespace

// Takes its own shared_ptr by value and touches no member of the request object, so it may outlive
// that object once detached.
void HttpTextRequest::WorkerLoop(std::shared_ptr<Shared> shared) {
    for (;;) {
        Shared::Job job;
        {
            std::unique_lock lock(shared->mutex);
            shared->wake.wait(lock, [&] { return shared->stopping || !shared->jobs.empty(); });
            // Tested before the queue, so jobs still waiting are not begun once the worker has
            // been told to stop.
            if (shared->stopping) {
                break;
            }
            job = std::move(shared->jobs.front());
            shared->jobs.pop_front();
            shared->activeId = job.id;
            // Cleared under the same lock that sets `activeId`, so an abort meant for the previous
            // fetch cannot end this one, and a Cancel for this one comes after the reset.
            shared->abortActive = false;
            shared->busy = true;
            shared->busySince = std::chrono::steady_clock::now();
            shared->busyWhere = HostAndPort(job.url);
        }
        TextResult result;
        try {
            std::shared_ptr<httplib::ClientImpl> client = MakeClient(job.url);
            bool calledOff = false;
            {
                // Handed to the frame loop's thread before connecting, so Cancel and destruction can
                // break it off.
                std::lock_guard lock(shared->mutex);
                // Catches a cancel that came after the job was taken but before the client was
                // published, when there was no connection to stop. The empty result left behind is
                // not delivered, since a cancel has zeroed `activeId` and a stop has set
                // `stopping`.
                calledOff = shared->stopping || shared->abortActive;
                shared->activeClient = client;
            }
            if (!calledOff) {
                result = Fetch(*client, job.url, shared->options, shared->stopping, shared->abortActive);
            }
        } catch (const std::exception& e) {
            result = TextResult::Failure(fmt::format("the request to {} failed: {}", HostAndPort(job.url), e.what()));
        }
        std::shared_ptr<httplib::ClientImpl> finished; // destroyed after the lock is released
        std::lock_guard lock(shared->mutex);
        // A cancelled fetch no longer matches its id, so its result is dropped here.
        if (!shared->stopping && shared->activeId == job.id) {
            shared->done.push_back({job.id, std::move(result)});
        }
        shared->activeId = 0;
        shared->busy = false;
        finished = std::move(shared->activeClient);
    }
    {
        // Set under the mutex so that LetWorkerGo cannot check the flag and fall asleep between
        // the change and the notification.
        std::lock_guard lock(shared->mutex);
        shared->workerExited = true;
    }
    shared->exited.notify_all();
}

} // namespace engine
