/*
 * Queues requests as they are sent and answers them in order when polled, choosing each answer
 * only at that moment. Callbacks run inside Poll and may send, cancel or hold, so its loop looks
 * at the queue and the hold flag again after each one.
 */
#include "engine/ScriptedTextRequest.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

namespace engine {

void ScriptedTextRequest::Answer(std::string urlSubstring, TextResult result) {
    rules.push_back({std::move(urlSubstring), std::move(result)});
}

RequestId ScriptedTextRequest::Send(std::string url, Callback onDone) {
    RequestId id = nextId++;
    sent.push_back(url);
    waiting.push_back({id, std::move(url), std::move(onDone)});
    return id;
}

void ScriptedTextRequest::Poll() {
    if (held || waiting.empty()) {
        return;
    }
    // Requests sent by the callbacks below wait for the next Poll, as they would on a real network.
    const RequestId lastBefore = waiting.back().id;
    // Ids only grow: with 1 and 2 waiting, a request sent by the first callback gets 3, which ends
    // the loop.
    while (!held && !waiting.empty() && waiting.front().id <= lastBefore) {
        Waiting request = std::move(waiting.front());
        // Popped before its callback runs, so Pending() no longer counts it there.
        waiting.pop_front();
        if (request.onDone) {
            request.onDone(AnswerFor(request.url));
        }
    }
}

void ScriptedTextRequest::Cancel(RequestId id) {
    waiting.erase(std::remove_if(waiting.begin(), waiting.end(), [id](const Waiting& w) { return w.id == id; }),
                  waiting.end());
}

TextResult ScriptedTextRequest::AnswerFor(const std::string& url) const {
    // The rule given last wins.
    const auto rule = std::find_if(rules.rbegin(), rules.rend(),
                                   [&](const Rule& r) { return url.find(r.urlSubstring) != std::string::npos; });
    if (rule != rules.rend()) return rule->result;
    return TextResult::Failure(fmt::format("not scripted: no answer for '{}'", url));
}

} // namespace engine
