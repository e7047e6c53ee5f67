/*
 * Finds which repeat of the event schedule a given moment falls in, and looks up a difficulty's
 * entry by its type.
 */
#include "core/EventConfiguration.h"

#include <cmath>

#include <fmt/format.h>

namespace event {

std::optional<Configuration::Window> Configuration::WindowAt(const engine::DateTime& now) const {
    const auto first = engine::DateTime::Parse(schedule.firstStart);
    if (!first || schedule.lengthHours <= 0 || schedule.everyHours < schedule.lengthHours) return std::nullopt;
    const double since = now.SecondsSince(*first);
    if (since < 0) return std::nullopt;
    const double every = static_cast<double>(schedule.everyHours) * 3600.0;
    // With everyHours 72 and lengthHours 48, a moment 100 hours after the first start gives n = 1:
    // the window runs from hour 72 to hour 120 and is named event-2. At hour 130 n is still 1, but
    // that window has ended.
    const auto n = static_cast<std::int64_t>(std::floor(since / every));
    const engine::DateTime start = first->AddSeconds(static_cast<double>(n) * every);
    const engine::DateTime end = start.AddSeconds(static_cast<double>(schedule.lengthHours) * 3600.0);
    if (!(now < end)) return std::nullopt;
    return Window{.id = fmt::format("event-{}", n + 1), .start = start, .end = end};
}

const Configuration::EventMission* Configuration::FindMission(MissionTYPE type) const {
    for (const auto& entry : eventMission)
        if (entry.missionTYPE == type) return &entry;
    return nullptr;
}

} // namespace event
