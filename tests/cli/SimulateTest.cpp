// `orefall simulate` as a designer uses it: scripts in, the game's state out as JSON.
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "core/Utilities.h"
#include "engine/Json.h"
#include "support/TestPaths.h"

namespace {

// What one run of the program left behind. An exit code of -1 means that the process did not start
// or did not end by a normal exit.
struct Outcome {
    int exitCode = -1;
    std::string output;
    std::string errors;
};

// Writes the script into a temporary folder, runs the built program on it through the shell and
// collects its output, errors and exit code. The folder is gone when this returns, so files a test
// wants to keep must be written elsewhere. The text in extra goes into the command line as it
// stands and may hold several options.
Outcome Simulate(const std::string& scriptText, const std::string& extra = "") {
    auto dir = testing_support::FreshTempDir("simulate");
    auto script = dir / "script.json";
    // The temporary stream closes at the end of this statement, so the whole script is on disk
    // before the program starts.
    std::ofstream(script) << scriptText;
    // The pipe carries standard output alone. Errors go to a file of their own, so the output
    // stays readable as JSON.
    std::string command = std::string(OREFALL_BINARY_PATH) + " simulate " + script.string() + " " + extra + " 2>" +
                          (dir / "errors.txt").string();
    Outcome outcome;
    FILE* pipe = ::popen(command.c_str(), "r");
    std::array<char, 4096> buffer{};
    // A line longer than the buffer arrives in several pieces, which are joined again here. With
    // no pipe the loop is skipped.
    while (pipe && std::fgets(buffer.data(), buffer.size(), pipe))
        outcome.output += buffer.data();
    // Closing the pipe waits for the process to end, so the exit code and the error file are
    // complete only after this.
    int status = pipe ? ::pclose(pipe) : -1;
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream errors(dir / "errors.txt");
    outcome.errors.assign(std::istreambuf_iterator<char>(errors), {});
    std::filesystem::remove_all(dir);
    return outcome;
}

std::string Example() {
    std::ifstream in(testing_support::SourceDir() / "examples" / "first-minutes.json");
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(SimulateTest, TheExampleRunsFromRockFaceToCash) {
    auto outcome = Simulate(Example());
    ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
    auto prints = engine::Json::parse(outcome.output);
    ASSERT_EQ(prints.size(), 3U);
    const auto& afterUnlock = prints[0];
    EXPECT_EQ(afterUnlock["scene"], "Game");
    ASSERT_EQ(afterUnlock["mineShafts"].size(), 1U);
    EXPECT_EQ(afterUnlock["mineShafts"][0]["labels"]["level"], "Level\n1");
    EXPECT_TRUE(afterUnlock["mineShafts"][0]["buttons"]["appoint"]["interactable"].get<bool>());

    // One tap per station carried the first loads all the way to the warehouse.
    const auto& afterTaps = prints[1];
    EXPECT_GT(afterTaps["cash"].get<double>(), afterUnlock["cash"].get<double>());
    // The label is checked against the formatter applied to the same print's cash, not against a
    // fixed text.
    EXPECT_EQ(afterTaps["labels"]["cash"], Utilities::ConvertCash(afterTaps["cash"].get<double>()));

    // Under managers every station keeps working.
    const auto& managed = prints[2];
    EXPECT_GT(managed["cash"].get<double>(), afterTaps["cash"].get<double>());
    bool minerBusy = false;
    // One miner out of the resting phase is enough, as the others may be resting at the moment of
    // the print.
    for (const auto& miner : managed["mineShafts"][0]["miners"])
        minerBusy |= miner["phase"] != "Resting";
    EXPECT_TRUE(minerBusy);
    EXPECT_FALSE(managed["elevator"]["manager"].is_null());
    EXPECT_FALSE(managed["warehouse"]["manager"].is_null());
}

TEST(SimulateTest, TheSameScriptGivesTheSameState) {
    // Two separate processes, so nothing kept in memory can make the results agree.
    auto first = Simulate(Example());
    auto second = Simulate(Example());
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    EXPECT_EQ(first.output, second.output);
}

// Plays each example twice, once with the default way of passing time and once frame by frame. The
// printed state and the bytes of the save must both agree, so a shortcut in the calculation may
// not change even the last digit.
TEST(SimulateTest, EveryExampleGivesTheSameStateAndSaveWorkedOutAheadAsFrameByFrame) {
    auto dir = testing_support::FreshTempDir("simulate-ahead");
    auto read = [](const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    int examples = 0;
    for (const auto& entry : std::filesystem::directory_iterator(testing_support::SourceDir() / "examples")) {
        if (entry.path().extension() != ".json") continue;
        ++examples;
        const std::string text = read(entry.path());
        // The saves go to this test's own folder, because Simulate removes the one it works in
        // before it returns.
        const auto ahead = Simulate(text, "--save-out " + (dir / "ahead.save").string());
        const auto stepped = Simulate(text, "--frame-by-frame --save-out " + (dir / "stepped.save").string());
        ASSERT_EQ(ahead.exitCode, 0) << entry.path() << ahead.errors;
        EXPECT_EQ(ahead.output, stepped.output) << entry.path();
        EXPECT_EQ(read(dir / "ahead.save"), read(dir / "stepped.save")) << entry.path();
    }
    // Guards against a loop that found nothing to compare and would pass without checking
    // anything.
    EXPECT_GE(examples, 5);
    std::filesystem::remove_all(dir);
}

TEST(SimulateTest, ALoadedSaveContinuesWhereItStopped) {
    auto dir = testing_support::FreshTempDir("simulate-save");
    auto save = dir / "save.json";
    auto first = Simulate(Example(), "--save-out " + save.string());
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    ASSERT_TRUE(std::filesystem::exists(save));
    // The save is read as plain JSON, so the loaded game is compared with what was stored and not
    // with the first run's printout.
    auto stored = engine::Json::parse(std::ifstream(save));
    ASSERT_EQ(stored["mine"][0]["mineShaft"].size(), 1U);

    // The load has to be the first step, since a load after another step is refused.
    auto second = Simulate(R"({"steps": [{"do": "load", "file": ")" + save.string() + R"("}, {"do": "print"}]})");
    ASSERT_EQ(second.exitCode, 0) << second.errors;
    auto state = engine::Json::parse(second.output)[0];
    EXPECT_EQ(state["mineShafts"].size(), 1U);
    EXPECT_EQ(state["mineShafts"][0]["properties"]["level"], stored["mine"][0]["mineShaft"][0]["level"]);
    std::filesystem::remove_all(dir);
}

TEST(SimulateTest, WithoutAnyVideoThePlayerIsToldSo) {
    // Both ad sources are set to fill 0 percent of requests, so the notice does not depend on
    // chance.
    auto outcome = Simulate(R"({"ads": {"sdk": {"fillPercent": 0}, "service": {"fillPercent": 0}},
        "steps": [{"do": "newGame"}, {"do": "advance", "seconds": 3}, {"do": "supportUs"}, {"do": "print"}]})");
    ASSERT_EQ(outcome.exitCode, 0) << outcome.errors;
    auto state = engine::Json::parse(outcome.output)[0];
    EXPECT_EQ(state["labels"]["notification"], "No video rewarded.");
}

// Each script breaks a different rule, from the JSON itself to a single argument. A refusal must
// give a non-zero exit code and name the cause on standard error; step numbers in the messages
// count from 1.
TEST(SimulateTest, BadScriptsAreRefusedNamingTheStep) {
    struct Case {
        std::string script;
        std::string mentions;
    } cases[] = {
        {"not json", "not valid JSON"},
        {R"({"ads": {"sdk": {"fillPercent": "lots"}}, "steps": []})", "fillPercent"},
        {R"({"steps": [{"do": "dance"}]})", "step 1 (dance): unknown action"},
        {R"({"steps": [{"do": "newGame"}, {"do": "advance"}]})", "step 2 (advance): needs \"seconds\""},
        {R"({"steps": [{"do": "newGame"}, {"do": "tap", "station": "mineShaft", "floor": 3, "button": "appoint"}]})",
         "no shaft on floor 3"},
        {R"({"steps": [{"do": "newGame"}, {"do": "load", "file": "x.json"}]})", "first step only"},
        {R"({"steps": [{"do": "load", "file": "/nonexistent/save.json"}]})", "/nonexistent/save.json"},
        {R"({"steps": [{"do": "newGame"}, {"do": "tap", "station": "kitchen", "button": "level"}]})",
         "\"station\" must be"},
    };
    for (const auto& c : cases) {
        auto outcome = Simulate(c.script);
        EXPECT_NE(outcome.exitCode, 0) << c.script;
        EXPECT_NE(outcome.errors.find(c.mentions), std::string::npos) << c.script << " -> " << outcome.errors;
    }
}

} // namespace
