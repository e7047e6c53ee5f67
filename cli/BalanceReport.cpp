/*
 * Turns the outcomes of balance runs into a JSON document and an HTML page. Both walk the same
 * list of runs and the same table of windows and take their waits from LongestWait, so their
 * figures agree. The page lines up the runs' milestones in one table, adds the waits and totals,
 * and ends with plots that Plot draws as SVG text. The runs are only read, and the shared state is
 * the constant tables below.
 */
#include "cli/BalanceReport.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

namespace cli::balance {

using engine::Json;

namespace {

constexpr double kHour = 3600;
constexpr double kDay = 24 * kHour;
// A run takes the colour at its index modulo two, so a third run would share the first one's.
const char* const kColours[] = {"#c8102e", "#1f5fbf"};

// A stretch from the start over which the longest wait is reported: `key` names it in the JSON,
// `title` on the page, and `ofPlay` says whether `seconds` counts time of play or game time.
struct Window {
    const char* key;
    const char* title;
    double seconds;
    bool ofPlay;
};
// Infinity stands for the whole run because no purchase time is greater, so LongestWait does not
// stop early.
const Window kWindows[] = {{"firstHour", "first hour", kHour, false},
                           {"firstTwoHoursOfPlay", "first two hours of play", 2 * kHour, true},
                           {"firstDay", "first day", kDay, false},
                           {"overall", "overall", std::numeric_limits<double>::infinity(), false}};

// The result is not read again, so the ampersand of an entity just written is not escaped a second
// time. Single quotes pass unchanged: the text fits element content and double-quoted attributes.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// "45s", "12m 5s", "3h 20m", "2d 4h".
std::string Duration(double seconds) {
    // Infinity and NaN have no whole number of seconds to round to, so they must leave before
    // llround.
    if (!std::isfinite(seconds)) return "-";
    // Rounding comes before the unit is chosen: 59.6 becomes 60 and prints as "1m 0s", not as
    // "60s".
    const auto s = static_cast<long long>(std::llround(seconds));
    if (s < 60) return fmt::format("{}s", s);
    if (s < 3600) return fmt::format("{}m {}s", s / 60, s % 60);
    // The two largest units are kept and the rest is cut: 12059 seconds are 3 hours and 1259
    // seconds, which print as 20 minutes with 59 seconds dropped.
    if (s < 86400) return fmt::format("{}h {}m", s / 3600, s % 3600 / 60);
    return fmt::format("{}d {}h", s / 86400, s % 86400 / 3600);
}

// The pointer leads into the run's own list and holds only while that list is unchanged; null
// means the run did not reach the milestone.
const Milestone* Find(const Outcome& run, const std::string& name) {
    for (const Milestone& milestone : run.milestones)
        if (milestone.name == name) return &milestone;
    return nullptr;
}

// Every milestone any run reached, in the order of the first run that reached it.
std::vector<std::string> MilestoneNames(const std::vector<Outcome>& runs) {
    // A name keeps the time of the first run in the list that has it, even if a later run was
    // faster: 500 in the first and 300 in the second sorts as 500.
    std::vector<std::pair<double, std::string>> names;
    for (const Outcome& run : runs)
        for (const Milestone& milestone : run.milestones)
            if (std::none_of(names.begin(), names.end(), [&](const auto& n) { return n.second == milestone.name; }))
                names.emplace_back(milestone.time, milestone.name);
    // Stable, so milestones with equal times stay in the order they were found.
    std::stable_sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> out;
    out.reserve(names.size());
    for (auto& name : names)
        out.push_back(std::move(name.second));
    return out;
}

// One plot: time on a log scale across, the value on a log scale up (or plainly for counts).
std::string Plot(const std::vector<Outcome>& runs, const char* title, double (*value)(const Sample&), bool logValue) {
    // In pixels; the margins leave a field 670 wide and 230 high, from 70 to 740 across and from
    // 30 to 260 down.
    constexpr double width = 760;
    constexpr double height = 300;
    constexpr double left = 70;
    constexpr double right = 20;
    constexpr double top = 30;
    constexpr double bottom = 40;
    // The time axis starts at a minute and spans at least to two.
    const double tMin = 60;
    // Starting above tMin keeps the logarithmic span that x divides by above zero, even without
    // samples.
    double tMax = 120;
    double vMin = std::numeric_limits<double>::infinity();
    double vMax = 0;
    for (const Outcome& run : runs)
        for (const Sample& s : run.samples) {
            tMax = std::max(tMax, s.time);
            const double v = value(s);
            // Zero and negative values have no logarithm, so on a log scale they do not count
            // towards the range.
            if (!logValue || v > 0) {
                vMin = std::min(vMin, v);
                vMax = std::max(vMax, v);
            }
        }
    // Still infinite when no sample counted; a log axis then runs from 1 to 10.
    if (!std::isfinite(vMin)) vMin = logValue ? 1 : 0;
    if (logValue) {
        // Both ends move outwards to powers of ten: values from 35 to 4200 give an axis from 10 to
        // 10000. The upper end is at least ten times the lower, so y does not divide by zero when
        // all values are equal.
        vMin = std::pow(10, std::floor(std::log10(std::max(vMin, 1e-9))));
        vMax = std::pow(10, std::ceil(std::log10(std::max(vMax, vMin * 10))));
    } else {
        // Counts start at zero, and the top is at least 1 so that y has a range to divide by.
        vMin = 0;
        vMax = std::max(vMax, 1.0);
    }
    // With tMax at 6000, a time of 600 is one decade of two from the left edge, so it lands half
    // way, at 70 + 335 = 405.
    auto x = [&](double t) {
        const double clamped = std::clamp(t, tMin, tMax);
        return left + (std::log10(clamped) - std::log10(tMin)) / (std::log10(tMax) - std::log10(tMin)) *
                          (width - left - right);
    };
    // SVG counts downwards, so the height is taken off the bottom edge: vMin lies at 260 and vMax
    // at 30.
    auto y = [&](double v) {
        const double fraction =
            logValue ? (std::log10(std::max(v, vMin)) - std::log10(vMin)) / (std::log10(vMax) - std::log10(vMin))
                     : (v - vMin) / (vMax - vMin);
        return height - bottom - fraction * (height - top - bottom);
    };
    std::string svg = fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" width="{}" height="{}" )"
                                  R"(viewBox="0 0 {} {}" font-family="sans-serif" font-size="11">)"
                                  "\n<text x=\"{}\" y=\"18\" font-size=\"14\">{}</text>\n",
                                  width, height, width, height, left, Escape(title));
    svg += fmt::format(R"(<rect x="{}" y="{}" width="{}" height="{}" fill="none" stroke="#888"/>)"
                       "\n",
                       left, top, width - left - right, height - top - bottom);
    // Time ticks: a minute, ten minutes, an hour, six hours, a day, a week, a month.
    const std::pair<double, const char*> ticks[] = {{60, "1m"},         {600, "10m"},      {kHour, "1h"},
                                                    {6 * kHour, "6h"},  {kDay, "1d"},      {7 * kDay, "1w"},
                                                    {30 * kDay, "30d"}, {365 * kDay, "1y"}};
    for (const auto& [t, label] : ticks) {
        // x clamps to the axis, so ticks beyond its end would pile up on the right edge if they
        // were not skipped.
        if (t < tMin || t > tMax) continue;
        svg += fmt::format(R"(<line x1="{0:.1f}" x2="{0:.1f}" y1="{1}" y2="{2}" stroke="#ddd"/>)"
                           R"(<text x="{0:.1f}" y="{3}" text-anchor="middle">{4}</text>)"
                           "\n",
                           x(t), top, height - bottom, height - bottom + 14, label);
    }
    if (logValue) {
        // A line at every power of ten, a label at no more than about eight of them.
        const double decades = std::log10(vMax / vMin);
        // Twenty decades give ceil(20 / 8) = 3, so every third line is labelled.
        const int every = std::max(1, static_cast<int>(std::ceil(decades / 8)));
        int decade = 0;
        // Repeated multiplication can drift slightly past vMax; the margin keeps the top line from
        // being lost to that.
        for (double v = vMin; v <= vMax * 1.0001; v *= 10, ++decade) {
            svg += fmt::format(R"(<line x1="{0}" x2="{1}" y1="{2:.1f}" y2="{2:.1f}" stroke="#eee"/>)", left,
                               width - right, y(v));
            if (decade % every == 0)
                svg += fmt::format(R"(<text x="{0}" y="{1:.1f}" text-anchor="end">1e{2:.0f}</text>)", left - 4,
                                   y(v) + 4, std::log10(v));
            svg += "\n";
        }
    } else {
        // Five labels at the quarters of the axis: a top of 12 gives 0, 3, 6, 9 and 12.
        for (int i = 0; i <= 4; ++i) {
            const double v = vMax * i / 4;
            svg += fmt::format(R"(<text x="{}" y="{:.1f}" text-anchor="end">{:.0f}</text>)"
                               "\n",
                               left - 4, y(v) + 4, v);
        }
    }
    // The milestones of the first run, as thin marks with their names.
    if (!runs.empty()) {
        int number = 0;
        for (const Milestone& milestone : runs.front().milestones) {
            // Counted before the skip below, so the numbers match those ReportHtml puts in the
            // milestone table even when early ones are not drawn.
            ++number;
            if (milestone.time < tMin) continue;
            const double mx = x(milestone.time);
            svg += fmt::format(R"(<line x1="{0:.1f}" x2="{0:.1f}" y1="{1}" y2="{2}" stroke="#e0a000" )"
                               R"(stroke-dasharray="3,3"><title>{3} at {4}</title></line>)"
                               "\n",
                               mx, top, height - bottom, Escape(milestone.name), Duration(milestone.time));
            // The numbers cycle through six heights so that marks close together do not print over
            // each other.
            svg += fmt::format(R"(<text x="{:.1f}" y="{}" font-size="9" fill="#a07000">{}</text>)"
                               "\n",
                               mx + 2, top + 10 + 10 * (number % 6), number);
        }
    }
    for (std::size_t r = 0; r < runs.size(); ++r) {
        std::string points;
        for (const Sample& s : runs[r].samples) {
            // Times before the first minute would all be clamped onto the left edge, and values
            // without a logarithm onto the bottom; the line joins the points that remain.
            if (s.time < tMin || (logValue && value(s) <= 0)) continue;
            points += fmt::format("{:.1f},{:.1f} ", x(s.time), y(value(s)));
        }
        svg += fmt::format(R"(<polyline fill="none" stroke="{}" stroke-width="1.5" points="{}"/>)"
                           "\n",
                           kColours[r % 2], points);
        // The legend shares the title's row: the first run's label starts at 380, the second's at
        // 560.
        svg += fmt::format(R"(<text x="{}" y="18" fill="{}">{}</text>)"
                           "\n",
                           width - right - 360 + 180 * static_cast<double>(r), kColours[r % 2], Escape(runs[r].label));
    }
    svg += "</svg>\n";
    return svg;
}

} // namespace

// The window may be cut by either clock, but the wait itself is measured in time of play.
// Purchases at 10, 40 and 45 seconds of play give waits of 10, 30 and 5, so the result is 30 from
// 10. Of equal waits the earliest stays, and the time after the last counted purchase is left out.
Wait LongestWait(const Outcome& outcome, double window, bool ofPlay) {
    Wait longest;
    double last = 0;
    for (const Purchase& purchase : outcome.purchases) {
        // Stopping at the first purchase past the window relies on the purchases being in order of
        // time.
        if ((ofPlay ? purchase.played : purchase.time) > window) break;
        if (purchase.played - last > longest.seconds) longest = {purchase.played - last, last};
        last = purchase.played;
    }
    return longest;
}

Json ReportJson(const std::vector<Outcome>& runs) {
    Json out = Json::array();
    for (const Outcome& run : runs) {
        Json milestones = Json::array();
        for (const Milestone& m : run.milestones)
            milestones.push_back(Json{{"name", m.name}, {"time", m.time}, {"played", m.played}});
        Json waits = Json::object();
        for (const Window& window : kWindows) {
            const Wait wait = LongestWait(run, window.seconds, window.ofPlay);
            waits[window.key] = Json{{"seconds", wait.seconds}, {"fromPlayed", wait.from}};
        }
        Json samples = Json::array();
        // Rows without names keep a long series short; their order must match `samplesFields`
        // below.
        for (const Sample& s : run.samples)
            samples.push_back(Json::array({s.time, s.cash, s.income, s.shafts}));
        out.push_back(Json{{"label", run.label},
                           {"playedSeconds", run.playedSeconds},
                           {"purchases", run.purchases.size()},
                           {"videos", run.videos},
                           {"milestones", std::move(milestones)},
                           {"longestWaits", std::move(waits)},
                           {"samplesFields", Json::array({"time", "cash", "incomePerSecond", "shafts"})},
                           {"samples", std::move(samples)}});
    }
    return Json{{"runs", std::move(out)}};
}

std::string ReportHtml(const std::vector<Outcome>& runs) {
    // Plain text appended as it is, not a format string, so the braces of the style rules are not
    // doubled.
    std::string html = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Orefall balance</title>\n"
                       "<style>body{font-family:sans-serif;margin:2em;color:#222}table{border-collapse:collapse;"
                       "margin:1em 0}td,th{border:1px solid #bbb;padding:3px 8px;text-align:right}"
                       "td:first-child,th:first-child{text-align:left}</style></head><body>\n"
                       "<h1>Orefall balance</h1>\n<p>Times are game time since the start (the game closed between "
                       "visits counts); the time of play with the game open is in brackets.</p>\n";
    html += "<h2>Milestones</h2>\n<p>The plots mark the milestones of the first column by their numbers.</p>\n"
            "<table><tr><th>milestone</th>";
    for (const Outcome& run : runs)
        html += fmt::format("<th>{}</th>", Escape(run.label));
    html += "</tr>\n";
    for (const std::string& name : MilestoneNames(runs)) {
        // Stays empty for a milestone the first run did not reach, which has no mark in the plots
        // either.
        std::string number;
        if (!runs.empty())
            for (std::size_t i = 0; i < runs.front().milestones.size(); ++i)
                if (runs.front().milestones[i].name == name) number = fmt::format("{}. ", i + 1);
        html += fmt::format("<tr><td>{}{}</td>", number, Escape(name));
        for (const Outcome& run : runs) {
            const Milestone* m = Find(run, name);
            html += m ? fmt::format("<td>{} ({})</td>", Duration(m->time), Duration(m->played)) : "<td>-</td>";
        }
        html += "</tr>\n";
    }
    html += "</table>\n<h2>Longest waits between purchases (time of play)</h2>\n<table><tr><th>within</th>";
    for (const Outcome& run : runs)
        html += fmt::format("<th>{}</th>", Escape(run.label));
    html += "</tr>\n";
    for (const Window& window : kWindows) {
        html += fmt::format("<tr><td>{}</td>", window.title);
        for (const Outcome& run : runs) {
            const Wait wait = LongestWait(run, window.seconds, window.ofPlay);
            html += fmt::format("<td>{} (from {} of play)</td>", Duration(wait.seconds), Duration(wait.from));
        }
        html += "</tr>\n";
    }
    html += "</table>\n<table><tr><th></th>";
    for (const Outcome& run : runs)
        html += fmt::format("<th>{}</th>", Escape(run.label));
    html += "</tr>\n<tr><td>time of play</td>";
    for (const Outcome& run : runs)
        html += fmt::format("<td>{}</td>", Duration(run.playedSeconds));
    html += "</tr>\n<tr><td>purchases</td>";
    for (const Outcome& run : runs)
        html += fmt::format("<td>{}</td>", run.purchases.size());
    html += "</tr>\n<tr><td>videos watched</td>";
    for (const Outcome& run : runs)
        html += fmt::format("<td>{}</td>", run.videos);
    html += "</tr></table>\n<h2>Over time</h2>\n";
    // Plot takes a plain function pointer, so these lambdas must not capture anything.
    html += Plot(
        runs, "Cash", [](const Sample& s) { return s.cash; }, true);
    html += Plot(
        runs, "Income per second (managed)", [](const Sample& s) { return s.income; }, true);
    // The cast makes the lambda return double, as Plot's pointer type demands.
    html += Plot(
        runs, "Shafts", [](const Sample& s) { return static_cast<double>(s.shafts); }, false);
    html += "</body></html>\n";
    return html;
}

} // namespace cli::balance
