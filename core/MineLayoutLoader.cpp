#include "core/MineLayoutLoader.h"

#include <cmath>

#include "engine/Json.h"

namespace {

void Require(bool rule, const std::string& file, const std::string& field, const std::string& text) {
    if (!rule) throw BalanceError(file, field, text);
}

void RequireFinite(const engine::Vector3& point, const std::string& file, const std::string& field) {
    Require(std::isfinite(point.x), file, field + ".x", "must be a finite number");
    Require(std::isfinite(point.y), file, field + ".y", "must be a finite number");
    Require(std::isfinite(point.z), file, field + ".z", "must be a finite number");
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
    Require(layout.warehouse.gatheringPoint.x > layout.warehouse.exploitedPoint.x, fileName,
            "warehouse.gatheringPoint.x",
            "must lie to the right of warehouse.exploitedPoint.x (the transporters walk from the elevator to the "
            "warehouse)");
    Require(std::isfinite(layout.shaft.minerOffset) && layout.shaft.minerOffset > 0, fileName, "shaft.minerOffset",
            "must be a positive number (miners would dig on one spot)");
    Require(std::isfinite(layout.warehouse.transporterOffset) && layout.warehouse.transporterOffset > 0, fileName,
            "warehouse.transporterOffset", "must be a positive number (transporters would stand on one spot)");
    Require(std::isfinite(layout.loadingTime) && layout.loadingTime >= 0, fileName, "loadingTime",
            "must be a finite number of seconds, 0 or more");
}

MineLayout ParseMineLayout(std::string_view text, const std::string& fileName) {
    MineLayout layout;
    try {
        layout = engine::FromJson<MineLayout>(engine::ParseJson(text));
    } catch (const engine::JsonError& e) {
        throw BalanceError(fileName, e.Path(), e.Rule());
    }
    ValidateMineLayout(layout, fileName);
    return layout;
}

MineLayout LoadMineLayout(const std::filesystem::path& file) {
    return ParseMineLayout(ReadDataFile(file), file.string());
}
