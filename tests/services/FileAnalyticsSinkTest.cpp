/*
 * Checks the analytics log on real files: events go through the sink into a temporary folder, then
 * are read back and parsed as JSON. A hand-driven clock fixes the timestamps, so whole lines can
 * be compared. The cases cover the line format, rotation at a size limit, a path that cannot be
 * written and constructor arguments that are refused.
 */
#include "services/FileAnalyticsSink.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/DateTime.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "support/TestPaths.h"

namespace {

std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class FileAnalyticsSinkTest : public ::testing::Test {
protected:
    ~FileAnalyticsSinkTest() override { std::filesystem::remove_all(dir); }

    std::filesystem::path dir = testing_support::FreshTempDir("analytics");
    // Time moves only when a test advances it: 61 seconds after 05:06:07 is 05:07:08, which
    // carries into the minutes.
    engine::ManualClock clock{*engine::DateTime::FromCivil(2026, 3, 4, 5, 6, 7)};
};

TEST_F(FileAnalyticsSinkTest, AppendsOneJsonLinePerEventCreatingTheFolder) {
    FileAnalyticsSink sink(dir / "deeper" / "analytics.jsonl", clock);
    sink.Log("cash_use", {{"cash_number", "40"}, {"type_items", "7"}, {"action_type", "unlock_room"}});
    clock.Advance(61);
    sink.Log("Event_Count", {});
    // Text that is not UTF-8 must not cost the line.
    sink.Log("ads_revenue", {{"position", std::string("Bad\xff")}});

    auto lines = Lines(sink.File());
    ASSERT_EQ(lines.size(), 3u);
    auto first = engine::ParseJson(lines[0]);
    EXPECT_EQ(first.dump(), R"({"time":"2026-03-04 05:06:07","name":"cash_use","parameters":)"
                            R"({"cash_number":"40","type_items":"7","action_type":"unlock_room"}})");
    auto second = engine::ParseJson(lines[1]);
    EXPECT_EQ(second["time"], "2026-03-04 05:07:08");
    EXPECT_TRUE(second["parameters"].is_object() && second["parameters"].empty());
    auto third = engine::ParseJson(lines[2]);
    // The lone byte 0xFF comes back as EF BF BD, the UTF-8 form of the replacement character
    // U+FFFD.
    EXPECT_EQ(third["parameters"]["position"], "Bad\xEF\xBF\xBD");
}

TEST_F(FileAnalyticsSinkTest, RotatesBeforePassingTheLimitAndKeepsOneOlderFile) {
    const std::uintmax_t limit = 300;
    FileAnalyticsSink sink(dir / "analytics.jsonl", clock, limit);
    // A line here takes around 90 bytes, so 40 of them overrun 300 bytes many times and force
    // repeated rotations.
    for (int i = 0; i < 40; ++i)
        sink.Log("tutorial", {{"tutorial_start", "Step " + std::to_string(i)}});

    ASSERT_TRUE(std::filesystem::exists(sink.RotatedFile()));
    EXPECT_LE(std::filesystem::file_size(sink.File()), limit);
    EXPECT_LE(std::filesystem::file_size(sink.RotatedFile()), limit);
    std::vector<std::string> directory;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        directory.push_back(entry.path().filename());
    EXPECT_EQ(directory.size(), 2u);
    // The newest events are in the current file, the ones just before them in the older one, and
    // every line there is whole.
    auto current = Lines(sink.File());
    auto older = Lines(sink.RotatedFile());
    ASSERT_FALSE(current.empty());
    EXPECT_EQ(engine::ParseJson(current.back())["parameters"]["tutorial_start"], "Step 39");
    // With n lines in the current file it starts at step 40 - n, so the older one must end at 39 -
    // n: two lines would be steps 38 and 39, after step 37. A gap would mean an event lost in
    // rotation.
    EXPECT_EQ(engine::ParseJson(older.back())["parameters"]["tutorial_start"],
              "Step " + std::to_string(39 - static_cast<int>(current.size())));
}

TEST_F(FileAnalyticsSinkTest, AnUnwritableFileDropsEventsWithOneWarning) {
    // A folder at the file's own path makes opening it for writing fail.
    std::filesystem::create_directories(dir / "in-the-way");
    FileAnalyticsSink sink(dir / "in-the-way", clock);
    std::vector<std::string> warnings;
    auto previous = engine::SetLogSink([&](engine::LogLevel, std::string_view line) { warnings.emplace_back(line); });
    sink.Log("rate", {{"button_click", "5Star"}});
    sink.Log("rate", {{"button_click", "NotGood"}});
    // Restored before the assertions, because a failed ASSERT returns at once and the log sink
    // would keep a reference to the dead local vector.
    engine::SetLogSink(previous);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("\"rate\" was dropped"), std::string::npos) << warnings[0];
}

TEST_F(FileAnalyticsSinkTest, RefusesAnEmptyPathOrNoRoom) {
    EXPECT_THROW(FileAnalyticsSink("", clock), std::invalid_argument);
    EXPECT_THROW(FileAnalyticsSink(dir / "a.jsonl", clock, 0), std::invalid_argument);
}

} // namespace
