// The command line as a user runs it: the real program, its output and its exit code.
#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/Model.h"
#include "core/SettingLoader.h"
#include "engine/HttpTextRequest.h"
#include "engine/Json.h"
#include "engine/Random.h"
#include "engine/ServerTime.h"
#include "support/TestPaths.h"

namespace {

// Runs the built program in child processes and judges it by exit code and printed text. Most
// tests go through RunOrefall, which waits for the program to end; the time server has to be
// queried while it runs, so its test forks and stops the child itself. Results of the model
// command are compared with the same formulas called in this process on the same setting file.
// Tests that change data or create a save work in a fresh temporary directory, so the repository's
// data and the user's own save stay as they were.
struct Outcome {
    // Keeps -1 when the pipe cannot be opened or the process does not exit normally, a value that
    // no real exit code has.
    int exitCode = -1;
    std::string output; // standard output and standard error together
};

// The environment variable wins over the path compiled in, so the same tests can be pointed at
// another build.
std::string Binary() {
    const char* path = std::getenv("OREFALL_BINARY");
    return path ? path : OREFALL_BINARY_PATH;
}

// The whole line is read by a shell. The environment stands before the program as assignments,
// such as "XDG_DATA_HOME=/tmp/x orefall play", and so holds for that one command. Quoting the
// arguments is left to the caller.
Outcome RunOrefall(const std::string& arguments, const std::string& environment = "") {
    std::string command = environment + " " + Binary() + " " + arguments + " 2>&1";
    Outcome outcome;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return outcome;
    std::array<char, 4096> buffer{};
    // Longer lines arrive in several pieces and are joined here. The output is read to its end
    // before pclose, because a child facing a full pipe would wait and never exit.
    while (std::fgets(buffer.data(), buffer.size(), pipe))
        outcome.output += buffer.data();
    // pclose gives a wait status, not the exit code itself, so the code has to be taken out with
    // the macros.
    int status = ::pclose(pipe);
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

std::string SettingPath() { return (testing_support::SourceDir() / "data" / "setting.json").string(); }

// Standard error is mixed into the output, so a successful command must print its Json and nothing
// else for this parse to work. A failed run is recorded with its output first, before the parse
// can throw.
engine::Json ResultOf(const Outcome& outcome) {
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
    return engine::Json::parse(outcome.output).at("result");
}

TEST(CliValidateTest, ShippedDataIsSound) {
    auto outcome = RunOrefall("validate " + (testing_support::SourceDir() / "data").string());
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
    EXPECT_NE(outcome.output.find("ok: "), std::string::npos);
}

TEST(CliValidateTest, BrokenBalanceIsRefusedWithFileFieldAndRule) {
    auto dir = testing_support::FreshTempDir("validate");
    auto json = engine::Json::parse(std::ifstream(SettingPath()));
    json["mineShaft"]["barrierUnlockStep"] = 0;
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before the program reads it.
    std::ofstream(dir / "setting.json") << json.dump(2);
    auto outcome = RunOrefall("validate " + dir.string());
    EXPECT_NE(outcome.exitCode, 0);
    EXPECT_NE(outcome.output.find("setting.json"), std::string::npos) << outcome.output;
    EXPECT_NE(outcome.output.find("mineShaft.barrierUnlockStep"), std::string::npos) << outcome.output;

    // A directory that does not exist is reported through the file expected in it, so the user
    // sees which path was tried.
    auto missing = RunOrefall("validate " + (dir / "nowhere").string());
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_NE(missing.output.find("setting.json"), std::string::npos) << missing.output;
    std::filesystem::remove_all(dir);
}

TEST(CliValidateTest, ABrokenSkinCatalogueIsRefusedWithFileFieldAndRule) {
    auto dir = testing_support::FreshTempDir("validate-skins");
    // All the data is copied, subdirectories included, so that the skin catalogue is the only
    // thing wrong and the refusal can come from nowhere else.
    std::filesystem::copy(testing_support::SourceDir() / "data", dir, std::filesystem::copy_options::recursive);
    const auto skins = dir / "scenes" / "skins.json";
    auto json = engine::Json::parse(std::ifstream(skins));
    // Two assistants now share one multiplier. The message is expected to blame the later entry,
    // index 2, and to quote the value copied from index 1.
    json["assistant"][2]["effective"] = json["assistant"][1]["effective"];
    std::ofstream(skins) << json.dump(2);
    auto outcome = RunOrefall("validate " + dir.string());
    EXPECT_NE(outcome.exitCode, 0);
    EXPECT_NE(outcome.output.find(skins.string() + ": assistant[2].effective: multiplier 1.5 is used twice"),
              std::string::npos)
        << outcome.output;
    std::filesystem::remove_all(dir);
}

// The command line must hand each argument to the formula in its place: compare with the
// formulas evaluated here.
TEST(CliModelTest, AgreesWithTheFormulas) {
    auto setting = LoadSetting(SettingPath());
    engine::SeededRandom random(1);
    Model model(setting, random);
    const std::string s = "model --setting " + SettingPath() + " ";

    // The numbers 3, 9 and 10 all differ, so two arguments handed over in the wrong order would
    // change the price. The comparison is exact, which requires the printed number to keep enough
    // digits to read back as the same double.
    EXPECT_EQ(ResultOf(RunOrefall(s + "GetUpgradePrice 3 9 10 MineShaft")).get<double>(),
              model.GetUpgradePrice(3, 9, 10, Position::MineShaft));
    EXPECT_EQ(ResultOf(RunOrefall(s + "GetMaxUpgradeLevel 123456.5 2 7 Warehouse 20")).get<int>(),
              model.GetMaxUpgradeLevel(123456.5, 2, 7, Position::Warehouse, 20));
    EXPECT_EQ(ResultOf(RunOrefall(s + "GetMineShaftPriceWithSuperCash 4 2.5")).get<int>(),
              model.GetMineShaftPriceWithSuperCash(4, 2.5));
    // The position is given as the number 1 here and by name above; both forms must reach the same
    // enum value.
    EXPECT_EQ(ResultOf(RunOrefall(s + "GetSuperCashBonus 60 9 1")).get<int>(),
              model.GetSuperCashBonus(60, 9, Position::Warehouse));
    EXPECT_EQ(ResultOf(RunOrefall(s + "GetPrestigePrice Diamond 2")).get<double>(),
              model.GetPrestigePrice(Mineral::Diamond, 2));
    EXPECT_EQ(ResultOf(RunOrefall(s + "GetMineMultiplier 2 3")).get<float>(),
              model.GetMineMultiplier(Mineral::Ruby, 3));

    auto shaft = ResultOf(RunOrefall(s + "GetMineShaftProperty 2.5 3 4 1 2"));
    EXPECT_EQ(engine::FromJson<MineShaftProperties>(shaft), model.GetMineShaftProperty(2.5F, 3, 4, 1, 2.0F));
    auto fence = ResultOf(RunOrefall(s + "GetFenceProperty 5"));
    EXPECT_EQ(engine::FromJson<FenceProperties>(fence), model.GetFenceProperty(5));
    // Records print every field by its name, in the saved order.
    std::vector<std::string> keys;
    for (const auto& item : fence.items())
        keys.push_back(item.key());
    // The list is compared in order. Keys sorted by the alphabet would begin with cashPrice and
    // fail, so the order has to survive both printing and parsing.
    EXPECT_EQ(keys, (std::vector<std::string>{"unlock", "locked", "process", "reduced", "duration", "remaining",
                                              "superCashPrice", "cashPrice"}));
}

TEST(CliModelTest, DrawsRepeatForTheSameSeed) {
    // With --draws the program answers with a "results" list, not the single "result" that
    // ResultOf expects, so the output is parsed by hand below.
    const std::string s = "model --setting " + SettingPath() + " --seed 7 --draws 20 GetManagerProfile MineShaft 1000";
    auto first = RunOrefall(s);
    auto second = RunOrefall(s);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_EQ(first.output, second.output);
    auto results = engine::Json::parse(first.output).at("results");
    ASSERT_EQ(results.size(), 20U);
    // These three skills must not turn up for a mine shaft manager. Twenty draws from one seed are
    // a repeatable sample, not a proof for every seed. The price is the 1000 passed in, carried
    // into each profile.
    for (const auto& profile : results) {
        auto skill = static_cast<Skill>(profile.at("skill").get<int>());
        EXPECT_NE(skill, Skill::LoadExpansion);
        EXPECT_NE(skill, Skill::MovementSpeed);
        EXPECT_NE(skill, Skill::LoadingSpeed);
        EXPECT_EQ(profile.at("price").get<double>(), 1000);
    }
}

TEST(CliModelTest, BadArgumentsAreNamed) {
    const std::string s = "model --setting " + SettingPath() + " ";
    struct Case {
        std::string args;
        std::string mentions;
    } cases[] = {
        {"GetUpgradePrice 0 ten 1 MineShaft", "argument 2 (currentLevel)"},
        {"GetUpgradePrice 0 1 1 Kitchen", "argument 4 (position)"},
        {"GetUpgradePrice 0 1", "missing argument 3 (step)"},
        {"GetUpgradePrice 0 1 1 MineShaft 9", "takes 4 argument"},
        {"GetInstantCash nan", "argument 1 (idleCash)"},
        {"GetMineUnlockPrice Silver", "argument 1 (mineral)"},
        {"NoSuchThing 1", "unknown operation"},
    };
    for (const auto& c : cases) {
        auto outcome = RunOrefall(s + c.args);
        EXPECT_NE(outcome.exitCode, 0) << c.args;
        EXPECT_NE(outcome.output.find(c.mentions), std::string::npos) << c.args << " -> " << outcome.output;
    }
    auto badSetting = RunOrefall("model --setting /nonexistent/setting.json GetInstantCash 1");
    EXPECT_NE(badSetting.exitCode, 0);
    EXPECT_NE(badSetting.output.find("/nonexistent/setting.json"), std::string::npos);
}

// A super manager's values are its card's level's, for the skill named or numbered.
TEST(CliModelTest, SuperManagerValuesFollowTheCardsLevel) {
    const Setting setting = LoadSetting(SettingPath());
    // The single quotes keep the shell from removing the double quotes that the Json needs. The
    // cards are skill 1 at level 2, skill 15 at level 5 and skill 8 at level 0, the last one being
    // locked.
    const std::string s = "model --setting " + SettingPath() + " --cards '[{\"skill\":1,\"level\":2,\"position\":2}," +
                          "{\"skill\":15,\"level\":5,\"position\":1},{\"skill\":8,\"level\":0,\"position\":0}]' ";
    struct Case {
        const char* skill;
        Skill asked;
        std::int32_t level;
    };
    // One skill is asked for by name and the other by number. Their levels differ, so values taken
    // from the wrong card or from a fixed level would not match.
    for (const Case& c : {Case{"MiningSpeed", Skill::MiningSpeed, 2}, Case{"15", Skill::GiftPigAppearRate, 5}}) {
        SCOPED_TRACE(c.skill);
        const auto* values = setting.FindSuperManagerProfile(c.asked, c.level);
        ASSERT_NE(values, nullptr);
        EXPECT_EQ(ResultOf(RunOrefall(s + "GetSuperManagerEffective " + c.skill)).get<int>(), values->effective);
        EXPECT_EQ(ResultOf(RunOrefall(s + "GetSuperManagerCooldown " + c.skill)).get<int>(), values->cooldown);
        EXPECT_EQ(ResultOf(RunOrefall(s + "GetSuperManagerDuration " + c.skill)).get<int>(), values->duration);
    }
    // No card of the skill, a card still locked, and no skill at all are refused.
    for (const char* refused : {"WalkingSpeed", "MovementSpeedAndLoadingSpeed", "Dancing"}) {
        auto outcome = RunOrefall(s + "GetSuperManagerEffective " + refused);
        // Exactly 2 is demanded, not just any failure, so that a crash is not mistaken for a
        // refusal.
        EXPECT_EQ(outcome.exitCode, 2) << refused;
        EXPECT_NE(outcome.output.find("GetSuperManagerEffective"), std::string::npos) << outcome.output;
    }
}

TEST(CliValidateTest, AChestWithMoreCardsOfOneSkillThanItHoldsIsRefused) {
    auto dir = testing_support::FreshTempDir("validate-chest");
    std::filesystem::copy(testing_support::SourceDir() / "data", dir, std::filesystem::copy_options::recursive);
    auto json = engine::Json::parse(std::ifstream(dir / "setting.json"));
    // 26 is one more than the 25 cards the medium chest holds, the smallest value that breaks the
    // rule. The message must give both numbers.
    json["superManagerConfig"]["managerChest"]["mediumBoxSameCard"] = 26;
    std::ofstream(dir / "setting.json") << json.dump(2);
    auto outcome = RunOrefall("validate " + dir.string());
    EXPECT_NE(outcome.exitCode, 0);
    EXPECT_NE(outcome.output.find((dir / "setting.json").string() +
                                  ": superManagerConfig.managerChest.mediumBoxSameCard: must not exceed "
                                  "mediumBoxMaxCard (26 > 25)"),
              std::string::npos)
        << outcome.output;
    std::filesystem::remove_all(dir);
}

TEST(CliModelTest, ListsEveryOperation) {
    auto outcome = RunOrefall("model --list");
    EXPECT_EQ(outcome.exitCode, 0);
    // Each name is searched for with a space after it. Without the space GetSuperCashBonus would
    // be found inside GetSuperCashBonusOnReset even if its own line were gone.
    for (const char* name :
         {"GetUpgradePrice", "GetMaxUpgradeLevel", "GetMineShaftPriceWithCash", "GetMineShaftPriceWithSuperCash",
          "GetFenceProperty", "GetMineShaftProperty", "GetElevatorProperty", "GetWarehouseProperty",
          "GetTotalPerformance", "GetNextBoostAtLevel", "GetLastBoostAtLevel", "GetSuperCashBonus", "GetManagerPrice",
          "GetManagerProfile", "GetInstantCash", "GetMineUnlockPrice", "GetPrestigePrice", "GetSuperCashBonusOnReset",
          "GetMineMultiplier"})
        EXPECT_NE(outcome.output.find(std::string(name) + " "), std::string::npos) << name;
}

TEST(CliTimeServerTest, AnswersTheTimeOnLoopback) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // The child sends its standard output into the pipe and becomes the server. If the program
    // cannot be started, _exit ends the child at once, without running the test program's exit
    // handlers a second time. Port 0 lets the system pick a free port, so the real one has to be
    // read from what the server prints.
    pid_t child = ::fork();
    if (child == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::close(fds[0]);
        ::execl(Binary().c_str(), Binary().c_str(), "timeserver", "--port", "0", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    std::string line;
    char c = 0;
    // Stops at the line end or when the pipe closes. The parent has closed its own writing end
    // above; otherwise a child that died early would leave this read waiting for ever.
    while (::read(fds[0], &c, 1) == 1 && c != '\n')
        line += c;
    ::close(fds[0]);
    auto at = line.find("127.0.0.1:");
    ASSERT_NE(at, std::string::npos) << line;
    // The text searched for is 10 characters long, so the port's digits start 10 past its
    // beginning; stoi stops at the first character that is not a digit.
    int port = std::stoi(line.substr(at + 10));

    engine::HttpTextRequest request;
    // Stays empty when the request fails, while done is set either way, so that a failure ends the
    // wait at once.
    std::optional<double> answer;
    bool done = false;
    request.Send(engine::ServerTimeUrl("http://127.0.0.1:" + std::to_string(port)), [&](const engine::TextResult& r) {
        done = true;
        if (r.ok) answer = engine::ParseServerTime(r.text);
    });
    // The request moves on only as it is polled. After 500 rounds of 10 ms, about five seconds,
    // the wait is given up.
    for (int i = 0; i < 500 && !done; ++i) {
        request.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(child, SIGTERM);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Checked only after the server has been stopped and reaped, since a failing ASSERT leaves the
    // test and would otherwise leave the child running.
    ASSERT_TRUE(answer);
    auto now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    // The clock is read after the server has answered and shut down, so the five seconds allow for
    // that delay.
    EXPECT_NEAR(*answer, now, 5.0);
    // The server has to catch SIGTERM and leave with code 0. Ended by the signal's default action,
    // it would not count as exited.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(CliPlayTest, CreatesTheSaveThenLoadsIt) {
    auto dir = testing_support::FreshTempDir("play");
    // Points the program's data directory at an empty place, so the first run finds no save and
    // the user's own is not touched. The second run gets the same directory and so must find what
    // the first one wrote.
    std::string env = "XDG_DATA_HOME=" + dir.string();
    auto first = RunOrefall("play --headless", env);
    EXPECT_EQ(first.exitCode, 0) << first.output;
    EXPECT_NE(first.output.find("new game"), std::string::npos) << first.output;
    EXPECT_TRUE(std::filesystem::exists(dir / "orefall" / "orefall.db"));
    auto second = RunOrefall("play --headless", env);
    EXPECT_EQ(second.exitCode, 0) << second.output;
    EXPECT_NE(second.output.find("loads your mine"), std::string::npos) << second.output;
    std::filesystem::remove_all(dir);
}

} // namespace

namespace {

TEST(CliPlayTest, TheProgramAloneStartsTheGameAndTellsItsVersion) {
    auto dir = testing_support::FreshTempDir("alone");
    // No display to open a window on: the game runs headless and reports the save.
    auto alone = RunOrefall("", "XDG_DATA_HOME=" + dir.string() + " SDL_VIDEODRIVER=absent");
    EXPECT_EQ(alone.exitCode, 0) << alone.output;
    EXPECT_NE(alone.output.find("new game"), std::string::npos) << alone.output;
    EXPECT_TRUE(std::filesystem::exists(dir / "orefall" / "orefall.db"));
    std::filesystem::remove_all(dir);

    auto version = RunOrefall("--version");
    EXPECT_EQ(version.exitCode, 0);
    // "orefall 1.2.3" and a line end: the version as CMake's project gives it.
    const std::string prefix = "orefall ";
    // Guards the subtraction below, which is unsigned and would wrap round on a shorter output.
    ASSERT_GT(version.output.size(), prefix.size() + 1) << version.output;
    EXPECT_EQ(version.output.substr(0, prefix.size()), prefix);
    // Cuts off the prefix and the line end: "orefall 1.2.3" with its line end has 14 characters,
    // and 14 - 8 - 1 leaves the 5 of "1.2.3".
    const std::string number = version.output.substr(prefix.size(), version.output.size() - prefix.size() - 1);
    EXPECT_EQ(std::count(number.begin(), number.end(), '.'), 2) << number;
    EXPECT_EQ(number.find_first_not_of("0123456789."), std::string::npos) << number;
    EXPECT_EQ(version.output.back(), '\n');
}

} // namespace
