/*
 * Prints the skill tower as one JSON object, reading everything from the SkillBuilder and its
 * Property without changing them. The points, percentages and floors are present at any time,
 * while "popup" is null unless the tower is open.
 */
#include "cli/SkillTowerState.h"

#include "features/SkillBuilder.h"

namespace cli {

using engine::Json;

Json SkillTowerStateJson(const SkillBuilder& tower) {
    const SkillBuilder::Properties& p = tower.Property;
    Json floors = Json::array();
    for (const auto& row : tower.Floors())
        floors.push_back(Json{{"caption", row.caption}, {"built", row.built}, {"fill", row.fill}, {"next", row.next}});
    // Turns an absent floor into null, so "building" and "preview" keep their keys even when there
    // is no such floor.
    const auto optional = [](const std::optional<std::int32_t>& floor) { return floor ? Json(*floor) : Json(nullptr); };
    // "buildEnabled" and "closeShown" are opposites derived from PointWaiting: with a point
    // waiting the popup offers building, without one it offers closing.
    Json popup = tower.IsOpen() ? Json{{"progress", tower.ProgressText()},
                                       {"buildEnabled", tower.PointWaiting()},
                                       {"closeShown", !tower.PointWaiting()},
                                       {"building", optional(tower.BuildingFloor())},
                                       {"preview", optional(tower.PreviewFloor())}}
                                : Json(nullptr);
    return Json{{"points", p.currentSkill},
                {"floorsBuilt", p.lastSkill},
                {"floorCount", tower.FloorCount()},
                {"pointWaiting", tower.PointWaiting()},
                {"bonusesPaid", tower.BonusesPaid()},
                {"adsBoostTime", p.adsBoostTime},
                {"adsBoostBonus", p.adsBoostBonus},
                {"managerBoostTime", p.managerBoostTime},
                {"productionAllMine", p.productionAllMine},
                {"maximumAdsBoostTime", p.maximumAdsBoostTime},
                {"floors", std::move(floors)},
                {"popup", std::move(popup)}};
}

} // namespace cli
