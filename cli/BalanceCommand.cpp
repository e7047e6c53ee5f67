/*
 * Registers the balance subcommand and, when its callback runs, plays one or two balance files
 * through the headless player and writes the results as JSON and HTML. The options CLI11 parses
 * land in a shared BalanceArguments, which the callback hands to RunBalance. RunBalance loads the
 * common game data once and plays each file with the same options, so that only the balance
 * differs between the runs. A bad visit pattern or strategy returns 2 before any report is
 * written, while exceptions from loading and writing pass on to the caller.
 */
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "cli/BalancePlayer.h"
#include "cli/BalanceReport.h"
#include "cli/Commands.h"
#include "cli/DataPaths.h"
#include "core/MineLayoutLoader.h"
#include "core/MissionConfigurationLoader.h"
#include "core/SettingLoader.h"
#include "core/ShopCatalogueLoader.h"
#include "features/SkinCatalogue.h"

namespace cli {

namespace {

struct BalanceArguments {
    std::string setting;
    std::string vs;
    // Kept as text because the report repeats the pattern as typed; RunBalance parses it into
    // options.visits.
    std::string visits = "4x30m";
    std::string out = "balance-report";
    balance::Options options;
};

void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // One check covers a failed open too: the stream stays in its failed state and ignores the
    // output.
    if (!out) throw std::runtime_error(fmt::format("{}: cannot be written", file.string()));
}

int RunBalance(const BalanceArguments& arguments) {
    // A copy, since the arguments are const and the parsed visits have to be filled in.
    balance::Options options = arguments.options;
    try {
        options.visits = balance::ParseVisits(arguments.visits);
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "orefall balance: %s\n", e.what());
        return 2;
    }
    const auto dataDir = FindDataDir();
    const auto layout = LoadMineLayout(dataDir / "scenes" / "game.json");
    const auto skins = LoadSkinCatalogue(dataDir / "scenes" / "skins.json");
    const auto shop = LoadShopCatalogue(dataDir / "scenes" / "shop.json");
    const auto mission = LoadMissionConfiguration(dataDir / "mission.json");
    // One run without --vs, two with it, in this order.
    std::vector<std::filesystem::path> files{arguments.setting.empty() ? dataDir / "setting.json"
                                                                       : std::filesystem::path(arguments.setting)};
    if (!arguments.vs.empty()) files.emplace_back(arguments.vs);
    std::vector<balance::Outcome> runs;
    // A steady clock, so a change of the system time during a long run cannot distort the printed
    // duration.
    const auto started = std::chrono::steady_clock::now();
    for (const auto& file : files) {
        // A balance file that does not load is named with its fault by the loader.
        const Setting setting = LoadSetting(file);
        balance::Outcome outcome;
        try {
            // GameData only refers to its parts: setting lives for this pass of the loop and the
            // others for the whole function, so they outlast the run.
            outcome = balance::Play({setting, layout, &mission, &skins, &shop}, options);
        } catch (const std::invalid_argument& e) {
            std::fprintf(stderr, "orefall balance: %s\n", e.what());
            return 2;
        }
        // Only the file name is kept, so a/setting.json and b/setting.json share a label and the
        // second becomes "setting.json (vs)".
        outcome.label = file.filename().string();
        // The same file twice is told apart by its place.
        if (runs.size() == 1 && runs.front().label == outcome.label) outcome.label += " (vs)";
        runs.push_back(std::move(outcome));
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Reached only when the runs have all succeeded. A folder that already exists is accepted.
    std::filesystem::create_directories(arguments.out);
    const std::filesystem::path out(arguments.out);
    engine::Json json = balance::ReportJson(runs);
    json["strategy"] = options.strategy;
    json["days"] = options.days;
    json["seed"] = options.seed;
    json["videosPerHour"] = options.videosPerHour;
    json["visits"] = arguments.visits;
    WriteText(out / "report.json", json.dump(1) + "\n");
    WriteText(out / "report.html", balance::ReportHtml(runs));
    std::printf("%s: %zu run(s) of %g days in %.1f s\n", (out / "report.html").string().c_str(), runs.size(),
                options.days, seconds);
    for (const balance::Outcome& run : runs) {
        std::printf("%s: %zu purchases, %d videos\n", run.label.c_str(), run.purchases.size(), run.videos);
        for (const balance::Milestone& m : run.milestones)
            std::printf("  %-32s %10.0f s  (%8.0f s of play)\n", m.name.c_str(), m.time, m.played);
    }
    return 0;
}

} // namespace

Command AddBalanceCommand(CLI::App& app) {
    // The callback shares ownership, so the variables CLI11 writes into outlive this function.
    auto arguments = std::make_shared<BalanceArguments>();
    auto* sub = app.add_subcommand(
        "balance", "Play a new game headless with a built-in player and write a report of its pace (HTML and JSON)");
    std::string strategies;
    // The help text is built from Strategies(), so a strategy listed there shows up here by
    // itself.
    for (const auto& info : balance::Strategies())
        strategies += fmt::format("\n  {}: {}", info.name, info.summary);
    sub->add_option("--setting", arguments->setting, "balance file (default: the game's data/setting.json)");
    sub->add_option("--vs", arguments->vs, "a second balance file, played with the same seed, in the same report");
    sub->add_option("--strategy", arguments->options.strategy, "how the player plays:" + strategies)
        ->default_val("payback");
    // The least value, 0.001 days, is 86.4 seconds of game time.
    sub->add_option("--days", arguments->options.days, "game days to play")
        ->default_val(7)
        ->check(CLI::Range(0.001, 400.0));
    sub->add_option("--seed", arguments->options.seed, "random seed of the game")->default_val(1);
    sub->add_option("--videos", arguments->options.videosPerHour,
                    "rewarded videos watched per hour of play at most (0: never)")
        ->default_val(4)
        ->check(CLI::Range(0.0, 120.0));
    sub->add_option("--visits", arguments->visits,
                    "visits a day and their length (4x30m), the game closed between them; or continuous")
        ->default_val("4x30m");
    // The lower bound keeps the frame length, 1 / fps, at one second or less.
    sub->add_option("--fps", arguments->options.fps, "frames per second of play")
        ->default_val(10)
        ->check(CLI::Range(1.0, 60.0));
    sub->add_option("--out", arguments->out, "folder for report.html and report.json")->default_val("balance-report");
    return {sub, [arguments]() { return RunBalance(*arguments); }};
}

} // namespace cli
