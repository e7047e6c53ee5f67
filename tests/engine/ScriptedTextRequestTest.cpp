#include "engine/ScriptedTextRequest.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using engine::ScriptedTextRequest;
using engine::TextResult;

// Collects what reached each callback, in order.
struct Answers {
    std::vector<TextResult> got;
    engine::TextRequest::Callback Record() {
        return [this](const TextResult& result) { got.push_back(result); };
    }
};

TEST(ScriptedTextRequestTest, AnswersOnTheNextPollWithTheLatestMatchingScript) {
    ScriptedTextRequest requests;
    Answers answers;
    requests.Answer("get_time", TextResult::Success("100"));
    requests.Send("http://time/index.php?index=get_time", answers.Record());
    requests.Send("http://elsewhere/", answers.Record());
    EXPECT_TRUE(answers.got.empty());
    EXPECT_EQ(requests.Pending(), 2u);

    // Scripting after sending still counts, and overrides the earlier answer.
    requests.Answer("index=get_time", TextResult::Failure("server down"));
    requests.Poll();
    ASSERT_EQ(answers.got.size(), 2u);
    EXPECT_FALSE(answers.got[0].ok);
    EXPECT_EQ(answers.got[0].error, "server down");
    EXPECT_FALSE(answers.got[1].ok);
    EXPECT_NE(answers.got[1].error.find("not scripted"), std::string::npos);
    EXPECT_EQ(requests.Pending(), 0u);
    EXPECT_EQ(requests.Sent(), (std::vector<std::string>{"http://time/index.php?index=get_time", "http://elsewhere/"}));
}

TEST(ScriptedTextRequestTest, CancelHoldAndRequestsSentFromCallbacks) {
    ScriptedTextRequest requests;
    requests.Answer("", TextResult::Success("x"));
    Answers answers;
    int chained = 0;
    auto cancelled = requests.Send("a", answers.Record());
    requests.Send("b", [&](const TextResult&) { requests.Send("c", [&](const TextResult&) { ++chained; }); });
    requests.Cancel(cancelled);

    requests.Hold(true);
    requests.Poll();
    // The cancelled request is gone and the held one is still queued, so holding delays a reply
    // without losing it.
    EXPECT_EQ(requests.Pending(), 1u);

    requests.Hold(false);
    requests.Poll();
    EXPECT_TRUE(answers.got.empty());
    EXPECT_EQ(chained, 0) << "a request sent from a callback waits for the next Poll";
    requests.Poll();
    EXPECT_EQ(chained, 1);
    // Counts a, b and c: a cancelled request stays in the record of what was sent.
    EXPECT_EQ(requests.Sent().size(), 3u);
}

} // namespace
