#pragma once
// The report of `orefall balance`: the same figures as JSON (for diffing) and as one HTML page
// with its plots drawn in inline SVG (it needs nothing from outside to open).

#include <string>
#include <vector>

#include "cli/BalancePlayer.h"
#include "engine/Json.h"

namespace cli::balance {

// The longest time of play without a purchase inside a window of play.
struct Wait {
    double seconds = 0;
    // Seconds of play when the wait began.
    double from = 0;
};

// Among the purchases of the first `window` seconds of game time (or, `ofPlay`, of time of play;
// all of them for infinity); the time before the first purchase counts as a wait too.
Wait LongestWait(const Outcome& outcome, double window, bool ofPlay = false);

engine::Json ReportJson(const std::vector<Outcome>& runs);
std::string ReportHtml(const std::vector<Outcome>& runs);

} // namespace cli::balance
