#pragma once
// The analytics service of tests: keeps every event so a test can read back what was sent.

#include <string>
#include <vector>

#include "services/AnalyticsSink.h"

// Records the events it is given, in order, and sends them nowhere.
class RecordingAnalyticsSink final : public AnalyticsSink {
public:
    struct Event {
        std::string name;
        Parameters parameters;
        bool operator==(const Event&) const = default;
    };

    void Log(std::string_view name, const Parameters& parameters) override;

    // The names of the events so far, for tests that only care which events went out.
    std::vector<std::string> Names() const;

    std::vector<Event> events;
};
