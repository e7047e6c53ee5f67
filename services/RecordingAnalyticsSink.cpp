/*
 * Appends each event with its own copy of the name, since the view passed in may not outlive the
 * call.
 */
#include "services/RecordingAnalyticsSink.h"

void RecordingAnalyticsSink::Log(std::string_view name, const Parameters& parameters) {
    events.push_back(Event{std::string(name), parameters});
}

std::vector<std::string> RecordingAnalyticsSink::Names() const {
    std::vector<std::string> names;
    names.reserve(events.size());
    for (const auto& event : events)
        names.push_back(event.name);
    return names;
}
