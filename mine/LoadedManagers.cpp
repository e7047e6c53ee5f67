/*
 * Walks a loaded roster in order and puts each assigned profile back on the station it names. A
 * seat that cannot be given clears the profile's assign flag, so roster and stations agree
 * afterwards.
 */
#include "mine/LoadedManagers.h"

#include <string>

#include <fmt/format.h>

#include "core/Records.h"
#include "engine/Log.h"
#include "mine/Elevator.h"
#include "mine/MineShaft.h"
#include "mine/RosterHost.h"
#include "mine/Warehouse.h"

bool AssignLoadedManager(RosterHost& host, const std::shared_ptr<Profile>& profile) {
    auto refuse = [&profile](const std::string& why) {
        engine::Log(engine::LogLevel::Warning,
                    fmt::format("a saved manager was assigned to {}; it goes back to the roster", why));
        profile->assign = false;
        return false;
    };
    switch (profile->position) {
    case Position::MineShaft: {
        const std::int32_t floor = profile->floor;
        MineShaft* shaft = host.ShaftAt(floor);
        if (!shaft) return refuse(fmt::format("shaft {}, which the mine does not have", floor));
        // When two assigned profiles name the same shaft, the earlier one in the roster keeps it
        // and the later one is refused.
        if (shaft->HasManager()) return refuse(fmt::format("shaft {}, which already has one", floor));
        // The station gets its profile before ManagerAssign is called, the same order as in
        // Manager::StationAssign.
        shaft->SetProfiles(profile);
        shaft->ManagerAssign();
        return true;
    }
    case Position::Elevator:
        if (host.GetElevator().Profiles()) return refuse("the elevator, which already has one");
        host.GetElevator().SetProfiles(profile);
        host.GetElevator().ManagerAssign();
        return true;
    case Position::Warehouse:
        if (host.GetWarehouse().HasManager()) return refuse("the warehouse, which already has one");
        host.GetWarehouse().SetProfiles(profile);
        host.GetWarehouse().ManagerAssign();
        return true;
    }
    // Reached when the stored number matches none of the three kinds, so a bad value still ends in
    // a refusal.
    return refuse(fmt::format("an unknown station kind {}", static_cast<std::int32_t>(profile->position)));
}

void AssignLoadedManagers(RosterHost& host, const std::vector<std::shared_ptr<Profile>>& roster) {
    for (const auto& profile : roster)
        if (profile->assign) AssignLoadedManager(host, profile);
}
