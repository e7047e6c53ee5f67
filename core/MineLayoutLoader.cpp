/*
 * Turns layout JSON into a MineLayout that has passed the checks below, or throws BalanceError.
 * Loading reads the file's text, parsing builds the record from it, and validation then tests the
 * record field by field, ending at the first broken rule. The helpers put the file name and the
 * dotted field path, such as "shaft.gatheringPoint.x", into the error.
 */
#include "core/MineLayoutLoader.h"

#include <cmath>

#include "engine/Json.h"

namespace {

// Throwing on the spot lets a later check rely on the earlier ones having passed.
void Require(bool rule, const std::string& file, const std::string& field, const std::string& text) {
    if (!rule) throw BalanceError(file, field, text);
}

// Each axis is tested on its own so that the error names the coordinate at fault.
void RequireFinite(const engine::Vector3& point, const std::string& file, const std::string& field) {
    Require(std::isfinite(point.x), file, field + ".x", "must be a finite number");
    Require(std::isfinite(point.y), file, field + ".y", "must be a finite number");
    Require(std::isfinite(point.z), file, field + ".z", "must be a finite number");
}

// Positive infinity would pass `value > 0`, hence the finite test as well; `why` ends up in
// brackets after the rule.
void RequirePositive(float value, const std::string& file, const std::string& field, const std::string& why) {
    Require(std::isfinite(value) && value > 0, file, field, "must be a positive number (" + why + ")");
}

void ValidatePickups(const MineLayout& layout, const std::string& fileName) {
    const MineLayout::Pickups& p = layout.pickups;
    Require(p.itemCount >= 1 && p.itemCount <= 100, fileName, "pickups.itemCount",
            "must be 1 to 100 (collected cash flies in as that many coins)");
    Require(std::isfinite(p.minRange) && p.minRange >= 0, fileName, "pickups.minRange",
            "must be a finite number, 0 or more");
    // Comes after the minRange check, so the lower bound is known to be finite here. Equal values
    // pass: 0.8 to 0.8 is a burst of one fixed radius, while 0.8 to 0.5 is refused.
    Require(std::isfinite(p.maxRange) && p.maxRange >= p.minRange, fileName, "pickups.maxRange",
            "must be a finite number, not below pickups.minRange");
    Require(std::isfinite(p.delayTime) && p.delayTime >= 0, fileName, "pickups.delayTime",
            "must be a finite number of seconds, 0 or more");
    RequirePositive(p.firstSpeed, fileName, "pickups.firstSpeed", "a coin would never leave its source");
    RequirePositive(p.lastSpeed, fileName, "pickups.lastSpeed", "a coin would never reach the counter");
    RequireFinite(p.sourcePoint, fileName, "pickups.sourcePoint");
    RequireFinite(p.targetPoint, fileName, "pickups.targetPoint");
    Require(layout.recollect.storageTime >= 1, fileName, "recollect.storageTime",
            "must be 1 second or more (the offer would end before it is seen)");
    Require(layout.recollect.minOfflineTime >= 0, fileName, "recollect.minOfflineTime", "must be 0 or more seconds");
}

} // namespace

void ValidateMineLayout(const MineLayout& layout, const std::string& fileName) {
    RequireFinite(layout.shaft.gatheringPoint, fileName, "shaft.gatheringPoint");
    RequireFinite(layout.shaft.exploitedPoint, fileName, "shaft.exploitedPoint");
    RequireFinite(layout.elevator.cabinPosition, fileName, "elevator.cabinPosition");
    RequireFinite(layout.warehouse.gatheringPoint, fileName, "warehouse.gatheringPoint");
    RequireFinite(layout.warehouse.exploitedPoint, fileName, "warehouse.exploitedPoint");
    RequireFinite(layout.warehouse.jumpCashPoint, fileName, "warehouse.jumpCashPoint");
    RequireFinite(layout.barrierPosition, fileName, "barrierPosition");

    // The walking distances priced by the economy are these differences: they must be positive.
    Require(layout.shaft.exploitedPoint.x > layout.shaft.gatheringPoint.x, fileName, "shaft.exploitedPoint.x",
            "must lie to the right of shaft.gatheringPoint.x (the miners walk from the crate to the rock face)");
    // The order is the reverse of the shaft's: here the loading side has the smaller x. Loading at
    // 2 and unloading at 5 gives a walk of 3; equal values give 0 and are refused.
    Require(layout.warehouse.gatheringPoint.x > layout.warehouse.exploitedPoint.x, fileName,
            "warehouse.gatheringPoint.x",
            "must lie to the right of warehouse.exploitedPoint.x (the transporters walk from the elevator to the "
            "warehouse)");
    // Both offsets are stored as positive distances, even though transporters are spaced along -x,
    // so a negative one is refused too.
    Require(std::isfinite(layout.shaft.minerOffset) && layout.shaft.minerOffset > 0, fileName, "shaft.minerOffset",
            "must be a positive number (miners would dig on one spot)");
    Require(std::isfinite(layout.warehouse.transporterOffset) && layout.warehouse.transporterOffset > 0, fileName,
            "warehouse.transporterOffset", "must be a positive number (transporters would stand on one spot)");
    ValidatePickups(layout, fileName);
    Require(std::isfinite(layout.loadingTime) && layout.loadingTime >= 0, fileName, "loadingTime",
            "must be a finite number of seconds, 0 or more");
}

MineLayout ParseMineLayout(std::string_view text, const std::string& fileName) {
    MineLayout layout;
    try {
        layout = engine::FromJson<MineLayout>(engine::ParseJson(text));
    } catch (const engine::JsonError& e) {
        // The JSON error's path and rule carry over, so malformed JSON reaches the caller as the
        // same exception type as a broken layout rule.
        throw BalanceError(fileName, e.Path(), e.Rule());
    }
    ValidateMineLayout(layout, fileName);
    return layout;
}

MineLayout LoadMineLayout(const std::filesystem::path& file) {
    return ParseMineLayout(ReadDataFile(file), file.string());
}
