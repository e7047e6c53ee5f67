#pragma once
// Where the game's analytics events end up: a file in the player's data directory when playing,
// a recording in tests.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The analytics service as the game sees it: it takes named events with named text parameters.
class AnalyticsSink {
public:
    // Parameter names and their text values, in the order the event lists them.
    using Parameters = std::vector<std::pair<std::string, std::string>>;

    virtual ~AnalyticsSink() = default;
    // Records one event. Never throws: losing an analytics event must not stop the game.
    virtual void Log(std::string_view name, const Parameters& parameters) = 0;
};
