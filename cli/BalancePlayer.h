#pragma once
// `orefall balance`: a sensible player that plays the real game headless, through the same steps
// a script uses, and keeps what a designer wants to see of the pace: cash, income and shafts over
// time, the milestones as they come and the waits between purchases.

#include <cstdint>
#include <string>
#include <vector>

#include "features/SkinCatalogue.h"

struct MineLayout;
struct Setting;
struct ShopCatalogue;

namespace mission {
struct Configuration;
}

namespace cli::balance {

// How the player spends its time: visits of a fixed length spread evenly over each day (the game
// closed in between, its offline cash collected on return), or one visit that never ends.
struct Visits {
    int perDay = 4;
    double seconds = 30 * 60;
    bool continuous = false;
};

// Reads "4x30m" (visits a day, times their length in s, m or h) or "continuous"; throws
// std::invalid_argument naming the pattern otherwise.
Visits ParseVisits(const std::string& pattern);

struct Options {
    std::string strategy = "payback";
    double days = 7;
    std::uint32_t seed = 1;
    // Rewarded videos the player is willing to watch per hour of play; 0 never watches one.
    double videosPerHour = 4;
    Visits visits;
    // Frames per second of play: fewer is faster, the game's movements are the same.
    double fps = 10;
    // Seconds of play between two decisions.
    double tick = 2;
};

// The strategies by name, each with what it does in one line.
struct StrategyInfo {
    const char* name;
    const char* summary;
};
const std::vector<StrategyInfo>& Strategies();

struct Sample {
    double time = 0;
    double cash = 0;
    double income = 0;
    int shafts = 0;
};

struct Milestone {
    std::string name;
    double time = 0;
    // Seconds of play with the game open up to the milestone.
    double played = 0;
};

struct Purchase {
    double time = 0;
    double played = 0;
    std::string what;
};

struct Outcome {
    std::string label;
    std::vector<Sample> samples;
    std::vector<Milestone> milestones;
    std::vector<Purchase> purchases;
    double playedSeconds = 0;
    int videos = 0;
};

// The game's data a run plays with; everything outlives the run.
struct GameData {
    const Setting& setting;
    const MineLayout& layout;
    const mission::Configuration* mission = nullptr;
    const SkinCatalogue* skins = nullptr;
    const ShopCatalogue* shop = nullptr;
};

// Plays a new game for `options.days` days; throws std::invalid_argument for an unknown strategy.
Outcome Play(const GameData& data, const Options& options);

} // namespace cli::balance
