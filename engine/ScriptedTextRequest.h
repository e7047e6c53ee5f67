#pragma once
// Text requests answered from a script, so tests decide what every server says.

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "engine/TextRequest.h"

namespace engine {

// The test double for TextRequest. Answers are chosen when Poll() hands them out: the most
// recently scripted answer whose substring occurs in the URL, or a "not scripted" failure. A
// test may therefore send first and script afterwards, and a later Answer() overrides an earlier
// one for the same URL (a server that starts failing, say).
class ScriptedTextRequest final : public TextRequest {
public:
    // Every later request whose URL contains urlSubstring gets result (until overridden).
    void Answer(std::string urlSubstring, TextResult result);
    // While held, Poll() answers nothing, as when the server is slow to reply.
    void Hold(bool held_) { held = held_; }
    // Every URL sent so far, in order, cancelled ones included.
    std::vector<std::string> Sent() const { return sent; }

    RequestId Send(std::string url, Callback onDone) override;
    void Poll() override;
    void Cancel(RequestId id) override;
    std::size_t Pending() const override { return waiting.size(); }

private:
    struct Rule {
        std::string urlSubstring;
        TextResult result;
    };
    struct Waiting {
        RequestId id = 0;
        std::string url;
        Callback onDone;
    };

    TextResult AnswerFor(const std::string& url) const;

    std::vector<Rule> rules;
    std::deque<Waiting> waiting;
    std::vector<std::string> sent;
    RequestId nextId = 1;
    bool held = false;
};

} // namespace engine
