/*
 * Closes a run on a copy of the event state and hands the points, the next difficulty and both
 * flags back in a single SetData call.
 */
#include "features/EventRun.h"

#include <algorithm>
#include <limits>

#include "engine/Random.h"

namespace event {

std::int32_t CompleteRun(Database& database, const Configuration& configuration, engine::Random& random) {
    Database::Data data = database.GetData();
    const Configuration::EventMission* mission = configuration.FindMission(data.missionTYPE);
    if (!mission) return 0;
    if (data.missionUnlocked <= 1) ++data.missionUnlocked;
    // With 100 points and an offset of 20 the draw gives 80 to 119; an offset of 0 takes nothing
    // from the random generator.
    const std::int32_t points = mission->offset == 0 ? mission->missionRewardPoints
                                                     : random.Range(mission->missionRewardPoints - mission->offset,
                                                                    mission->missionRewardPoints + mission->offset);
    // Points stop at the largest count instead of wrapping round.
    data.eventPoints = static_cast<std::int32_t>(
        std::min<std::int64_t>(std::int64_t{data.eventPoints} + points, std::numeric_limits<std::int32_t>::max()));
    data.onGoing = false;
    data.completed = true;
    database.SetData(data);
    return points;
}

} // namespace event
