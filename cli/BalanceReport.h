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

// Within the first `window` seconds of play (all of it for infinity); the time before the first
// purchase and after the last one count as waits too.
Wait LongestWait(const Outcome& outcome, double window);

engine::Json ReportJson(const std::vector<Outcome>& runs);
std::string ReportHtml(const std::vector<Outcome>& runs);

} // namespace cli::balance
