/*
 * Evaluates one economy formula of the main or the mission mine from words on the command line and
 * prints the result as JSON. Each mine has a table of operations; the one picked by name reads its
 * words through an argument reader and calls the formula. The choice is made before the balance
 * file is loaded, so listing the operations needs no data. The formulas then run over that file
 * and a seeded random source, so the same seed repeats the same draws. A bad name, argument or
 * card list exits with 2, an unusable balance file with 1.
 */
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "cli/Commands.h"
#include "cli/DataPaths.h"
#include "core/ManagerCards.h"
#include "core/MissionConfigurationLoader.h"
#include "core/MissionSystem.h"
#include "core/Model.h"
#include "core/SettingLoader.h"
#include "engine/Random.h"

namespace cli {
namespace {

// The operation's arguments, read in order and named in every complaint.
class Arguments {
public:
    // The words are kept by reference, so the vector passed in must outlive the reader; here it is
    // the args field of the options.
    Arguments(const std::vector<std::string>& raw_, std::string operation_)
        : raw(raw_), operation(std::move(operation_)) {}

    // from_chars ignores the locale and takes neither leading spaces nor a plus sign, so " 5" and
    // "+5" are refused.
    std::int32_t Int(const char* name) {
        const auto& text = Next(name);
        std::int32_t value = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // Both tests are needed: "12x" parses as 12 without an error but stops before the x, while
        // 2147483648 reads to the end and reports overflow.
        if (error != std::errc() || end != text.data() + text.size())
            Fail(name, "a whole number from -2147483648 to 2147483647", text);
        return value;
    }
    // Accepts whatever strtod reads to the last character, so 1500, 1.5e3 and 0x10 all work.
    double Double(const char* name) {
        const auto& text = Next(name);
        char* end = nullptr;
        // strtod sets errno on a range error but does not clear it on success, so an old ERANGE
        // would otherwise reject a good number.
        errno = 0;
        double value = std::strtod(text.c_str(), &end);
        // The empty test is not redundant: for an empty word strtod leaves end at the start, which
        // is also the end of the text. 1e400 is caught by ERANGE, while "inf" and "nan" parse
        // without error and are caught by isfinite.
        if (text.empty() || end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(value))
            Fail(name, "a finite number", text);
        return value;
    }
    float Float(const char* name) {
        double value = Double(name);
        // The limit sits just under the largest float, about 3.4028e38, and is tested before the
        // cast because converting a double beyond float range is undefined. Double has already
        // moved index on, so the word to quote is at index - 1.
        if (std::fabs(value) > 3.4e38) Fail(name, "a number within float range", raw[index - 1]);
        return static_cast<float>(value);
    }
    // The word may be the station's name or its number; the parse result is empty for anything
    // else and becomes a complaint before it is dereferenced.
    Position Station(const char* name) {
        const auto& text = Next(name);
        auto value = enums::Parse<Position>(text);
        if (!value) Fail(name, "Elevator, Warehouse or MineShaft (or 0, 1, 2)", text);
        return *value;
    }
    Skill SkillName(const char* name) {
        const auto& text = Next(name);
        auto value = enums::Parse<Skill>(text);
        if (!value) Fail(name, "a skill's name or number, such as MiningSpeed or 1", text);
        return *value;
    }
    Mineral Mine(const char* name) {
        const auto& text = Next(name);
        auto value = enums::Parse<Mineral>(text);
        if (!value) Fail(name, "Gold, Diamond or Ruby (or 0, 1, 2)", text);
        return *value;
    }
    // Call it after the operation has run: index is then the number of words the operation read,
    // which is the only place that count exists. Two words for GetFenceProperty give "takes 1
    // argument(s) (floor), got 2". Too few words never get this far, because Next throws first.
    void Finish(const std::string& signature) const {
        if (index != raw.size())
            throw std::invalid_argument(
                fmt::format("{} takes {} argument(s) ({}), got {}", operation, index, signature, raw.size()));
    }

private:
    // Hands out the next word and moves on. The reference points into the caller's vector, so it
    // stays valid after later reads.
    const std::string& Next(const char* name) {
        // index has not moved yet, hence the + 1: with no words at all the message names argument
        // 1.
        if (index >= raw.size())
            throw std::invalid_argument(fmt::format("{}: missing argument {} ({})", operation, index + 1, name));
        return raw[index++];
    }
    // Expects Next to have been called for this argument, so index already is its position counted
    // from one. It always throws, which is why the readers can use their value right after the
    // check.
    [[noreturn]] void Fail(const char* name, const char* expected, const std::string& got) const {
        throw std::invalid_argument(
            fmt::format("{}: argument {} ({}) must be {}, got '{}'", operation, index, name, expected, got));
    }

    const std::vector<std::string>& raw;
    std::string operation;
    // Words read so far, which is also the zero-based place of the next one.
    std::size_t index = 0;
};

// One formula of a mine, by its name, with the arguments it reads in order.
template <class Formulas> struct Operation {
    const char* name;
    // Shown in the list and in the complaint about surplus words, but not used for parsing: the
    // order of reads in run decides, so the two must be changed together.
    const char* signature;
    // Reads its words from the reader and calls the formula; the result is converted to JSON on
    // return.
    std::function<engine::Json(Arguments&, Formulas&)> run;
};

// A super manager's values at the level of its card among --cards; refused without one.
const Setting::SuperManagerProfile& SuperManagerValues(const char* operation, Skill skill, const Model& model) {
    // The pointer is null when the cards give this skill no values. The message then builds a
    // sample card from the requested skill itself, with its number and its station, ready to paste
    // after --cards.
    const Setting::SuperManagerProfile* values = model.GetSuperManagerValues(skill);
    if (!values)
        throw std::invalid_argument(
            fmt::format("{}: --cards holds no card of {} at a level with a super manager (level 0 is locked; give e.g. "
                        "'[{{\"skill\":{},\"level\":1,\"position\":{}}}]')",
                        operation, enums::Name(skill), static_cast<int>(skill),
                        static_cast<int>(manager_cards::PositionOf(skill))));
    return *values;
}

// The main mine's formulas.
std::vector<Operation<Model>> Operations() {
    using J = engine::Json;
    // Words are read into locals first because C++ does not fix the order in which call arguments
    // are evaluated: two reads inside one call could swap words. Only the last read may stand in
    // the call itself. Keep to this when adding an entry.
    return {
        {"GetUpgradePrice", "floor currentLevel step position",
         [](Arguments& a, Model& m) -> J {
             auto floor = a.Int("floor");
             auto level = a.Int("currentLevel");
             auto step = a.Int("step");
             return m.GetUpgradePrice(floor, level, step, a.Station("position"));
         }},
        {"GetMaxUpgradeLevel", "cash floor currentLevel position reduce",
         [](Arguments& a, Model& m) -> J {
             auto cash = a.Double("cash");
             auto floor = a.Int("floor");
             auto level = a.Int("currentLevel");
             auto position = a.Station("position");
             return m.GetMaxUpgradeLevel(cash, floor, level, position, a.Int("reduce"));
         }},
        {"GetMineShaftPriceWithCash", "floor",
         [](Arguments& a, Model& m) -> J { return m.GetMineShaftPriceWithCash(a.Int("floor")); }},
        {"GetMineShaftPriceWithSuperCash", "floor idleCash",
         [](Arguments& a, Model& m) -> J {
             auto floor = a.Int("floor");
             return m.GetMineShaftPriceWithSuperCash(floor, a.Double("idleCash"));
         }},
        {"GetFenceProperty", "floor", [](Arguments& a, Model& m) -> J { return m.GetFenceProperty(a.Int("floor")); }},
        {"GetMineShaftProperty", "distance floor currentLevel step multiplier",
         [](Arguments& a, Model& m) -> J {
             auto distance = a.Float("distance");
             auto floor = a.Int("floor");
             auto level = a.Int("currentLevel");
             auto step = a.Int("step");
             return m.GetMineShaftProperty(distance, floor, level, step, a.Float("multiplier"));
         }},
        {"GetElevatorProperty", "distance currentLevel step",
         [](Arguments& a, Model& m) -> J {
             auto distance = a.Float("distance");
             auto level = a.Int("currentLevel");
             return m.GetElevatorProperty(distance, level, a.Int("step"));
         }},
        {"GetWarehouseProperty", "distance currentLevel step",
         [](Arguments& a, Model& m) -> J {
             auto distance = a.Float("distance");
             auto level = a.Int("currentLevel");
             return m.GetWarehouseProperty(distance, level, a.Int("step"));
         }},
        {"GetTotalPerformance", "loop distance speed performance capacity",
         [](Arguments& a, Model& m) -> J {
             auto loop = a.Int("loop");
             auto distance = a.Float("distance");
             auto speed = a.Float("speed");
             auto performance = a.Double("performance");
             return m.GetTotalPerformance(loop, distance, speed, performance, a.Double("capacity"));
         }},
        {"GetNextBoostAtLevel", "level position",
         [](Arguments& a, Model& m) -> J {
             auto level = a.Int("level");
             return m.GetNextBoostAtLevel(level, a.Station("position"));
         }},
        {"GetLastBoostAtLevel", "level position",
         [](Arguments& a, Model& m) -> J {
             auto level = a.Int("level");
             return m.GetLastBoostAtLevel(level, a.Station("position"));
         }},
        {"GetSuperCashBonus", "nextLevel currentLevel position",
         [](Arguments& a, Model& m) -> J {
             auto next = a.Int("nextLevel");
             auto current = a.Int("currentLevel");
             return m.GetSuperCashBonus(next, current, a.Station("position"));
         }},
        {"GetManagerPrice", "count position",
         [](Arguments& a, Model& m) -> J {
             auto count = a.Int("count");
             return m.GetManagerPrice(count, a.Station("position"));
         }},
        {"GetManagerProfile", "position price",
         [](Arguments& a, Model& m) -> J {
             auto position = a.Station("position");
             // The profile is drawn at random, so this is the operation for which --seed and
             // --draws matter.
             return *m.GetManagerProfile(position, a.Double("price"));
         }},
        {"GetSuperManagerEffective", "skill",
         [](Arguments& a, Model& m) -> J {
             // The skill is read first and then looked up among the cards; a skill without a
             // usable card throws, which Evaluate reports like any bad argument.
             return SuperManagerValues("GetSuperManagerEffective", a.SkillName("skill"), m).effective;
         }},
        {"GetSuperManagerCooldown", "skill",
         [](Arguments& a, Model& m) -> J {
             return SuperManagerValues("GetSuperManagerCooldown", a.SkillName("skill"), m).cooldown;
         }},
        {"GetSuperManagerDuration", "skill",
         [](Arguments& a, Model& m) -> J {
             return SuperManagerValues("GetSuperManagerDuration", a.SkillName("skill"), m).duration;
         }},
        {"GetInstantCash", "idleCash",
         [](Arguments& a, Model& m) -> J { return m.GetInstantCash(a.Double("idleCash")); }},
        {"GetMineUnlockPrice", "mineral",
         [](Arguments& a, Model& m) -> J { return m.GetMineUnlockPrice(a.Mine("mineral")); }},
        {"GetPrestigePrice", "mineral reset",
         [](Arguments& a, Model& m) -> J {
             auto mineral = a.Mine("mineral");
             return m.GetPrestigePrice(mineral, a.Int("reset"));
         }},
        {"GetSuperCashBonusOnReset", "mineral",
         [](Arguments& a, Model& m) -> J { return m.GetSuperCashBonusOnReset(a.Mine("mineral")); }},
        {"GetMineMultiplier", "mineral reset",
         [](Arguments& a, Model& m) -> J {
             auto mineral = a.Mine("mineral");
             return m.GetMineMultiplier(mineral, a.Int("reset"));
         }},
    };
}

// The daily mission mine's formulas, with their own names and argument orders.
std::vector<Operation<mission::System>> MissionOperations() {
    using J = engine::Json;
    using S = mission::System;
    // An operation may share its name with one of the main mine and still want its words in
    // another order. Floor 2, level 10, step 1 is "2 10 1 MineShaft" for GetUpgradePrice there and
    // "10 1 MineShaft 2" here.
    return {
        {"GetMineShaftUnlockPrice", "floor",
         [](Arguments& a, S& m) -> J { return m.GetMineShaftUnlockPrice(a.Int("floor")); }},
        {"GetTotalPerformance", "loop distance movement performance capacity",
         [](Arguments& a, S& m) -> J {
             auto loop = a.Int("loop");
             auto distance = a.Float("distance");
             auto movement = a.Float("movement");
             auto performance = a.Double("performance");
             return m.GetTotalPerformance(loop, distance, movement, performance, a.Double("capacity"));
         }},
        {"GetUpgradePrice", "level step location floor",
         [](Arguments& a, S& m) -> J {
             auto level = a.Int("level");
             auto step = a.Int("step");
             auto location = a.Station("location");
             return m.GetUpgradePrice(level, step, location, a.Int("floor"));
         }},
        {"GetMaxUpgradeLevel", "cash level reduced position floor",
         [](Arguments& a, S& m) -> J {
             auto cash = a.Double("cash");
             auto level = a.Int("level");
             auto reduced = a.Int("reduced");
             auto position = a.Station("position");
             // The words arrive as cash, level, reduced, position, floor, but the method takes the
             // floor second and the reduction last, so this call is not in reading order.
             return m.GetMaxUpgradeLevel(cash, a.Int("floor"), level, position, reduced);
         }},
        {"GetNextBoostAtLevel", "level position",
         [](Arguments& a, S& m) -> J {
             auto level = a.Int("level");
             return m.GetNextBoostAtLevel(level, a.Station("position"));
         }},
        {"GetLastBoostAtLevel", "level position",
         [](Arguments& a, S& m) -> J {
             auto level = a.Int("level");
             return m.GetLastBoostAtLevel(level, a.Station("position"));
         }},
        {"GetMineShaftProperties", "distance floor level multiplier",
         [](Arguments& a, S& m) -> J {
             auto distance = a.Float("distance");
             auto floor = a.Int("floor");
             auto level = a.Int("level");
             return m.GetMineShaftProperties(distance, floor, level, a.Float("multiplier"));
         }},
        {"GetElevatorProperties", "distance level",
         [](Arguments& a, S& m) -> J {
             auto distance = a.Float("distance");
             return m.GetElevatorProperties(distance, a.Int("level"));
         }},
        {"GetWarehouseProperties", "distance level",
         [](Arguments& a, S& m) -> J {
             auto distance = a.Float("distance");
             return m.GetWarehouseProperties(distance, a.Int("level"));
         }},
        {"GetManagerProfile", "position price",
         [](Arguments& a, S& m) -> J {
             auto position = a.Station("position");
             return *m.GetManagerProfile(position, a.Double("price"));
         }},
        {"GetManagerPrice", "count position",
         [](Arguments& a, S& m) -> J {
             auto count = a.Int("count");
             return m.GetManagerPrice(count, a.Station("position"));
         }},
    };
}

// Filled in by the command line parser and only read afterwards. The defaults here are what an
// absent option means.
struct ModelOptions {
    std::string mine = "main";
    // Left empty, it selects the mine's own balance file.
    std::string setting;
    std::string operation;
    std::vector<std::string> args;
    std::uint32_t seed = 1;
    std::string cards;
    // With 1 the output holds a single "result"; with more it holds a "results" array, even if the
    // operation draws nothing at random.
    int draws = 1;
    bool list = false;
};

// The operation the options name, or the exit code when there is nothing to evaluate: the list
// asked for (0) or shown because no operation was named (2), or an unknown name (2).
template <class Formulas>
const Operation<Formulas>* Choose(const ModelOptions& options, const std::vector<Operation<Formulas>>& operations,
                                  int& exitCode) {
    // Tested before the name is looked up, so --list wins even when an operation is given too.
    if (options.list || options.operation.empty()) {
        for (const auto& op : operations)
            std::printf("%s %s\n", op.name, op.signature);
        exitCode = options.list ? 0 : 2;
        return nullptr;
    }
    // The match is exact, including case. The pointer returned points into the caller's vector,
    // which must stay alive and unchanged while the operation is used.
    for (const auto& op : operations)
        if (options.operation == op.name) return &op;
    std::fprintf(stderr, "orefall model: unknown operation '%s' for the %s mine (see orefall model --mine %s --list)\n",
                 options.operation.c_str(), options.mine.c_str(), options.mine.c_str());
    exitCode = 2;
    return nullptr;
}

// Runs the operation (`draws` times for a random draw) and prints its result as JSON.
template <class Formulas>
int Evaluate(const ModelOptions& options, const Operation<Formulas>& chosen, Formulas& formulas) {
    engine::Json out;
    out["operation"] = chosen.name;
    try {
        // The shape of the output depends on the number of draws, so a script reading it must look
        // for "result" or "results" accordingly.
        if (options.draws == 1) {
            Arguments args(options.args, chosen.name);
            out["result"] = chosen.run(args, formulas);
            // Surplus words show only once the formula has run. The throw still comes before
            // anything is printed, so standard output never carries a result for a wrong call.
            args.Finish(chosen.signature);
        } else {
            // The reference points into out, so no other key should be added to out while the loop
            // fills the array.
            auto& results = out["results"] = engine::Json::array();
            for (int i = 0; i < options.draws; ++i) {
                // Each round needs a fresh reader, since a run uses up the words. The formulas
                // object is shared instead, so its random source moves on and the draws can
                // differ.
                Arguments args(options.args, chosen.name);
                results.push_back(chosen.run(args, formulas));
                args.Finish(chosen.signature);
            }
        }
    } catch (const std::invalid_argument& e) {
        // Covers the reader's complaints and the missing super manager card; exceptions of other
        // types pass through to the caller.
        std::fprintf(stderr, "orefall model: %s\n", e.what());
        return 2;
    }
    std::printf("%s\n", out.dump(2).c_str());
    return 0;
}

// The balance file the options name, or the mine's own in the game's data folder.
std::filesystem::path BalanceFile(const ModelOptions& options, const char* fileName) {
    // The data folder is looked up only when no file was named, so --setting works without one.
    return options.setting.empty() ? FindDataDir() / fileName : std::filesystem::path(options.setting);
}

// Order matters here: the operation is chosen first, then the balance is loaded, then the cards
// are parsed. The setting, cards and random source are declared before the model, so they outlive
// it.
int RunMain(const ModelOptions& options) {
    auto operations = Operations();
    int exitCode = 0;
    const auto* chosen = Choose(options, operations, exitCode);
    if (!chosen) return exitCode;
    Setting setting;
    try {
        setting = LoadSetting(BalanceFile(options, "setting.json"));
    } catch (const BalanceError& e) {
        std::fprintf(stderr, "orefall model: %s\n", e.what());
        return 1;
    }
    std::vector<ManagerCard> cards;
    // Without --cards the list stays empty.
    if (!options.cards.empty()) {
        try {
            // Parsing the text and converting it to cards are both inside the try, so malformed
            // JSON and a wrong shape are reported the same way, as a usage mistake with code 2.
            cards = engine::FromJson<std::vector<ManagerCard>>(engine::ParseJson(options.cards));
        } catch (const engine::JsonError& e) {
            std::fprintf(stderr, "orefall model: --cards: %s\n", e.what());
            return 2;
        }
    }
    engine::SeededRandom random(options.seed);
    Model model(setting, random);
    // The model receives a pointer, so cards must stay in place until Evaluate has returned.
    model.SetCards(&cards);
    return Evaluate(options, *chosen, model);
}

// Follows the same steps as RunMain with the mission formulas. The operation is chosen before
// --cards is refused, so --list still prints the table when both are given.
int RunMission(const ModelOptions& options) {
    auto operations = MissionOperations();
    int exitCode = 0;
    const auto* chosen = Choose(options, operations, exitCode);
    if (!chosen) return exitCode;
    // The mission mine has no super managers, so there are no cards to hold.
    if (!options.cards.empty()) {
        std::fprintf(stderr, "orefall model: --cards is for the main mine only\n");
        return 2;
    }
    mission::Configuration configuration;
    try {
        configuration = LoadMissionConfiguration(BalanceFile(options, "mission.json"));
    } catch (const BalanceError& e) {
        std::fprintf(stderr, "orefall model: %s\n", e.what());
        return 1;
    }
    // As in the main mine, configuration and random source are locals declared ahead of the system
    // that works with them.
    engine::SeededRandom random(options.seed);
    mission::System system(configuration, random);
    return Evaluate(options, *chosen, system);
}

} // namespace

// The parser stores references to the option fields and writes to them later, when the command
// line is parsed, so the options cannot be plain locals. The returned function holds the shared
// pointer that keeps them alive; the caller must therefore keep the returned Command until parsing
// and running are done.
Command AddModelCommand(CLI::App& app) {
    auto options = std::make_shared<ModelOptions>();
    auto* sub = app.add_subcommand("model", "Evaluate one economy formula and print the result as JSON");
    // The check lets only these two names through, which is why the function below can treat
    // everything but "mission" as the main mine.
    sub->add_option("--mine", options->mine, "whose formulas: main (default) or mission (the daily mission mine)")
        ->check(CLI::IsMember({"main", "mission"}));
    sub->add_option("--setting", options->setting,
                    "balance file (default: the game's data/setting.json, or data/mission.json with --mine mission)");
    sub->add_option("--seed", options->seed, "seed of the random draws (GetManagerProfile)");
    sub->add_option(
        "--cards", options->cards,
        R"(super manager cards owned, as JSON, e.g. '[{"skill":1,"level":2,"position":2}]' (GetManagerProfile, GetSuperManager...))");
    // The range rules out 0 and negative counts, so a "results" array is never empty.
    sub->add_option("--draws", options->draws, "repeat a random draw this many times")->check(CLI::Range(1, 100000));
    sub->add_flag("--list", options->list, "list the operations and their arguments");
    // Not marked as required: leaving it out reaches Choose, which prints the table and exits with
    // 2.
    sub->add_option("OPERATION", options->operation, "operation name, e.g. GetUpgradePrice");
    // Takes the words after the operation's name as raw text; they are converted only when the
    // chosen operation reads them.
    sub->add_option("ARGS", options->args, "the operation's arguments, in order");
    return {sub, [options]() { return options->mine == "mission" ? RunMission(*options) : RunMain(*options); }};
}

} // namespace cli
