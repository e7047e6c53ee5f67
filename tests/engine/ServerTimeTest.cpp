/*
 * Checks how the text of a time answer becomes seconds and how a server's base address becomes the
 * request URL. Both functions are called directly, with no network in between, and a refused text
 * shows as nullopt.
 */
#include "engine/ServerTime.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

using engine::ParseServerTime;

TEST(ServerTimeTest, ReadsPlainDecimalSeconds) {
    struct Case {
        std::string body;
        double seconds;
    };
    // Surrounding blanks, leading zeros and a fraction are accepted, and 946684800 and 7258118400
    // are the lowest and highest values let through.
    const Case cases[] = {
        {"1767225600", 1767225600.0}, {" \t1767225600\r\n", 1767225600.0}, {"1767225600.25", 1767225600.25},
        {"946684800", 946684800.0},   {"7258118400", 7258118400.0},        {"0001767225600", 1767225600.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        std::optional<double> parsed = ParseServerTime(c.body);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_DOUBLE_EQ(*parsed, c.seconds);
    }
}

TEST(ServerTimeTest, RefusesAnythingButAPlausibleDecimalNumber) {
    // The range is closed at both ends: 946684799.9 and 7258118400.5 just miss it. The last body
    // is given its length of 11, so its NUL byte stays in the string instead of ending it.
    const std::string bodies[] = {
        "",
        "   \n",
        "hello",
        "NaN",
        "nan",
        "inf",
        "-inf",
        "-5",
        "-1767225600",
        "+1767225600",
        "1e400",
        "1.7e9",
        "1E9",
        "0x69559A80",
        "99999999999999",
        "1767225600.",
        ".5",
        "1767225600 1",
        "1,767,225,600",
        "1767225600s",
        "<html>1767225600</html>",
        "946684799.9",
        "7258118400.5",
        std::string(400, '9'),
        std::string("1767225600\0", 11),
    };
    for (const auto& body : bodies) {
        SCOPED_TRACE(body);
        EXPECT_EQ(ParseServerTime(body), std::nullopt);
    }
}

TEST(ServerTimeTest, UrlAppendsTheQueryToTheServerBase) {
    EXPECT_EQ(engine::ServerTimeUrl("http://127.0.0.1:8080"), "http://127.0.0.1:8080/index.php?index=get_time");
    // A base that already ends in a slash must not get a second one.
    EXPECT_EQ(engine::ServerTimeUrl("http://127.0.0.1:8080/"), "http://127.0.0.1:8080/index.php?index=get_time");
    EXPECT_EQ(engine::ServerTimeUrl("https://time.example/api/"), "https://time.example/api/index.php?index=get_time");
}

} // namespace
