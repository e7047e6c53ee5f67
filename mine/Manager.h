#pragma once
// The manager roster of the running mine: the hired managers (shared with the stations they
// serve), the super manager cards, and the manager popup the stations' manager buttons open.

#include <memory>
#include <optional>
#include <vector>

#include "core/Enums.h"
#include "core/Records.h"

class Elevator;
class MineShaft;
class Warehouse;

class Manager {
public:
    std::vector<std::shared_ptr<Profile>> Profiles;
    std::vector<ManagerCard> Cards;

    // A station's manager button asks for the manager popup of that station.
    void ManagerPropertyDisplay(MineShaft& shaft);
    void ManagerPropertyDisplay(Elevator& elevator);
    void ManagerPropertyDisplay(Warehouse& warehouse);

    // The station whose manager popup was asked for last (the popup itself shows it).
    struct Request {
        Position position = Position::MineShaft;
        std::int32_t floor = 0;
    };
    const std::optional<Request>& LastRequest() const { return lastRequest; }

private:
    std::optional<Request> lastRequest;
};
