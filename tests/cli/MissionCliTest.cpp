// The command line over the daily mission mine's balance: `validate` reads it beside the main
// balance, and `model --mine mission` evaluates its formulas.
#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "core/MissionConfigurationLoader.h"
#include "core/MissionSystem.h"
#include "engine/Json.h"
#include "engine/Random.h"
#include "support/TestPaths.h"

namespace {

// An exitCode of -1 means the program could not be started or did not exit normally. No normal
// exit gives it, because WEXITSTATUS yields 0 to 255.
struct Outcome {
    int exitCode = -1;
    std::string output; // standard output and standard error together
};

// The environment variable OREFALL_BINARY wins over the path compiled in. The line goes through a
// shell, so spaces split the arguments and a path with a space in it would need quotes from the
// caller.
Outcome RunOrefall(const std::string& arguments) {
    const char* binary = std::getenv("OREFALL_BINARY");
    const std::string command = std::string(binary ? binary : OREFALL_BINARY_PATH) + " " + arguments + " 2>&1";
    Outcome outcome;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return outcome;
    std::array<char, 4096> buffer{};
    // fgets returns at a newline or after 4095 characters, so a longer line arrives in pieces that
    // the append joins again. Everything is read before pclose, so the program is not cut off
    // while it still writes.
    while (std::fgets(buffer.data(), buffer.size(), pipe))
        outcome.output += buffer.data();
    // pclose waits for the program and returns a wait status, not the exit code: on Linux an exit
    // with 1 arrives as 256. The macros take the code out of it.
    const int status = ::pclose(pipe);
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

std::filesystem::path DataDir() { return testing_support::SourceDir() / "data"; }

// Parses the whole output, standard error included, so a stray warning line would make the parse
// throw. The exit code is checked first so that a refusal's own message is in the test log before
// that happens.
engine::Json ResultOf(const Outcome& outcome) {
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
    return engine::Json::parse(outcome.output).at("result");
}

// A data folder with the shipped main balance and layout and the given mission file (none when
// empty).
std::filesystem::path DataWithMission(const std::string& name, const std::string& mission) {
    auto dir = testing_support::FreshTempDir(name);
    // The main balance and the layout are copied unchanged, so a refusal by `validate` can be put
    // down to the mission file alone.
    std::filesystem::copy_file(DataDir() / "setting.json", dir / "setting.json");
    std::filesystem::create_directories(dir / "scenes");
    std::filesystem::copy_file(DataDir() / "scenes" / "game.json", dir / "scenes" / "game.json");
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the program is started on the folder.
    if (!mission.empty()) std::ofstream(dir / "mission.json") << mission;
    return dir;
}

// Runs `validate` over three folders: the shipped data, a copy with one bad field and a copy with
// no mission file. The first also pins the printed summary, so a change of the shipped shaft range
// needs a change here.
TEST(CliMissionValidateTest, ChecksTheMissionBalance) {
    const auto shipped = RunOrefall("validate " + DataDir().string());
    EXPECT_EQ(shipped.exitCode, 0) << shipped.output;
    EXPECT_NE(shipped.output.find("mission.json (missions of 3 to 10 shafts"), std::string::npos) << shipped.output;

    auto json = engine::Json::parse(std::ifstream(DataDir() / "mission.json"));
    // One field is broken and the rest stays as shipped, so the message has to name exactly this
    // file, field path and rule.
    json["mineShaft"]["floorStep"] = 0;
    const auto broken = DataWithMission("validate-mission", json.dump(2));
    const auto refused = RunOrefall("validate " + broken.string());
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_NE(refused.output.find((broken / "mission.json").string() + ": mineShaft.floorStep: must be greater than 0"),
              std::string::npos)
        << refused.output;

    // The empty text makes DataWithMission write no mission.json at all, which is a different case
    // from a file that is empty.
    const auto missing = DataWithMission("validate-no-mission", "");
    const auto absent = RunOrefall("validate " + missing.string());
    EXPECT_NE(absent.exitCode, 0);
    EXPECT_NE(absent.output.find("mission.json: cannot be read"), std::string::npos) << absent.output;
    std::filesystem::remove_all(broken);
    std::filesystem::remove_all(missing);
}

TEST(CliEventValidateTest, RefusesABadBarrierTimeNamingFileFieldAndRule) {
    auto dir = testing_support::FreshTempDir("validate-event-barrier");
    // The whole data folder is copied, not just the files DataWithMission takes, because
    // event.json is the one to break here. Writing it again below replaces the copy.
    std::filesystem::copy(DataDir(), dir, std::filesystem::copy_options::recursive);
    auto json = engine::Json::parse(std::ifstream(DataDir() / "event.json"));
    // The index counts from 0, in the JSON and in the message alike, so this is the second entry.
    json["blockUnlockAtFloor"][1]["blockTime"] = 0;
    std::ofstream(dir / "event.json") << json.dump(2);
    const auto refused = RunOrefall("validate " + dir.string());
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_NE(refused.output.find((dir / "event.json").string() +
                                  ": blockUnlockAtFloor[1].blockTime: must be greater than 0"),
              std::string::npos)
        << refused.output;
    std::filesystem::remove_all(dir);
}

// Each argument must reach the formula in its place: compare with the formulas evaluated here.
TEST(CliMissionModelTest, AgreesWithTheFormulas) {
    // The same file is loaded here and handed to the program by --setting, so both sides evaluate
    // one balance.
    const auto file = DataDir() / "mission.json";
    const mission::Configuration configuration = LoadMissionConfiguration(file);
    engine::SeededRandom random(1);
    mission::System system(configuration, random);
    const std::string s = "model --mine mission --setting " + file.string() + " ";

    // The doubles are compared exactly, so the program must print enough digits for the parsed
    // value to be the computed one.
    EXPECT_EQ(ResultOf(RunOrefall(s + "GetMineShaftUnlockPrice 7")).get<double>(), system.GetMineShaftUnlockPrice(7));
    EXPECT_EQ(ResultOf(RunOrefall(s + "GetUpgradePrice 9 10 MineShaft 3")).get<double>(),
              system.GetUpgradePrice(9, 10, Position::MineShaft, 3));
    // The orders differ: the command line takes cash, level, reduced, position, floor, and the
    // method takes cash, floor, level, position, reduced. So 7 is the level, 20 the reduced and 2
    // the floor. Distinct numbers keep a swap from going unseen.
    EXPECT_EQ(ResultOf(RunOrefall(s + "GetMaxUpgradeLevel 123456.5 7 20 Warehouse 2")).get<int>(),
              system.GetMaxUpgradeLevel(123456.5, 2, 7, Position::Warehouse, 20));
    EXPECT_EQ(ResultOf(RunOrefall(s + "GetNextBoostAtLevel 10 Elevator")).get<int>(),
              system.GetNextBoostAtLevel(10, Position::Elevator));
    // A position may be given as its number as well as its name: 3 is the count and 2 stands for
    // MineShaft.
    EXPECT_EQ(ResultOf(RunOrefall(s + "GetManagerPrice 3 2")).get<double>(),
              system.GetManagerPrice(3, Position::MineShaft));
    // 2.7 has no exact binary form, so the float and the double differ slightly. The fields can
    // match exactly only if the program calculates with the float too.
    EXPECT_EQ(engine::FromJson<MineShaftProperties>(ResultOf(RunOrefall(s + "GetMineShaftProperties 2.7 4 12 1"))),
              system.GetMineShaftProperties(2.7F, 4, 12, 1));

    const auto warehouse = ResultOf(RunOrefall(s + "GetWarehouseProperties 4.5 25"));
    EXPECT_EQ(engine::FromJson<mission::WarehouseProperties>(warehouse), system.GetWarehouseProperties(4.5F, 25));
    // Records print every field by its name, in the declared order.
    std::vector<std::string> keys;
    // The order is part of the check: with sorted keys conveyorSpeed would come before level.
    for (const auto& item : warehouse.items())
        keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"box", "level", "conveyorSpeed", "loadPerBox", "loadingSpeed",
                                              "totalTransportation"}));
}

TEST(CliMissionModelTest, ListsReadsTheGameDataAndNamesBadArguments) {
    const auto listed = RunOrefall("model --mine mission --list");
    EXPECT_EQ(listed.exitCode, 0);
    // Each text ends in a newline, so an extra argument at the end of a listed line would be
    // noticed.
    for (const char* line :
         {"GetMineShaftUnlockPrice floor\n", "GetTotalPerformance loop distance movement performance capacity\n",
          "GetUpgradePrice level step location floor\n", "GetMaxUpgradeLevel cash level reduced position floor\n",
          "GetNextBoostAtLevel level position\n", "GetLastBoostAtLevel level position\n",
          "GetMineShaftProperties distance floor level multiplier\n", "GetElevatorProperties distance level\n",
          "GetWarehouseProperties distance level\n", "GetManagerProfile position price\n",
          "GetManagerPrice count position\n"})
        EXPECT_NE(listed.output.find(line), std::string::npos) << line;
    EXPECT_EQ(listed.output.find("GetFenceProperty"), std::string::npos); // a main mine formula

    // Without --setting the game's own data/mission.json is read.
    const auto draws = RunOrefall("model --mine mission --seed 5 --draws 50 GetManagerProfile Warehouse 0");
    // Stops here on a failure, since an error text would not parse as JSON below.
    ASSERT_EQ(draws.exitCode, 0) << draws.output;
    const engine::Json drawn = engine::Json::parse(draws.output);
    // With --draws the output holds a list under "results" in place of the single "result". The
    // fixed seed makes the 50 profiles the same on each run.
    for (const auto& profile : drawn.at("results")) {
        const auto skill = static_cast<Skill>(profile.at("skill").get<int>());
        EXPECT_NE(skill, Skill::MiningSpeed);
        EXPECT_NE(skill, Skill::MovementSpeed);
    }

    const struct {
        std::string args;
        std::string mentions;
    } cases[] = {
        {"GetMaxUpgradeLevel 1e6 ten", "argument 2 (level)"},
        {"GetUpgradePrice 1 1 Kitchen 0", "argument 3 (location)"},
        {"GetMineShaftPriceWithCash 1", "unknown operation 'GetMineShaftPriceWithCash' for the mission mine"},
        {"--cards [] GetManagerPrice 0 0", "--cards is for the main mine only"},
        {"--setting /nonexistent/mission.json GetManagerPrice 0 0", "/nonexistent/mission.json"},
    };
    // Arguments are counted from 1 after the operation's name: in "1e6 ten" the cash is accepted
    // and "ten" is argument 2.
    for (const auto& c : cases) {
        const auto outcome = RunOrefall("model --mine mission " + c.args);
        EXPECT_NE(outcome.exitCode, 0) << c.args;
        EXPECT_NE(outcome.output.find(c.mentions), std::string::npos) << c.args << " -> " << outcome.output;
    }
    EXPECT_NE(RunOrefall("model --mine event --list").exitCode, 0);
}

} // namespace
