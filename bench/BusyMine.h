#pragma once
// The saved game the frame benchmarks play: a mine of `shafts` shafts at level 120 (every
// milestone miner hired), elevator and warehouse at level 600, a manager on every station and no
// barrier in the way.

#include "core/Database.h"
#include "core/MineLayout.h"
#include "core/Model.h"
#include "core/Setting.h"
#include "engine/Random.h"

inline Database::Data BusyMine(const Setting& setting, const MineLayout& layout, int shafts) {
    engine::SeededRandom random(1);
    Model model(setting, random);
    Database::Data data;
    data.cash = 1e12;
    data.Initialize();
    auto& mine = data.mine[0];
    const float walk = layout.shaft.exploitedPoint.x - layout.shaft.gatheringPoint.x;
    auto manager = [](Position position, int floor) {
        Profile profile;
        profile.assign = true;
        profile.position = position;
        profile.floor = floor;
        profile.experience = Experience::Junior;
        return profile;
    };
    for (int floor = 0; floor < shafts; ++floor) {
        mine.mineShaft.push_back(model.GetMineShaftProperty(walk, floor, 1, 119, 1.0F));
        mine.profile.push_back(manager(Position::MineShaft, floor));
    }
    mine.elevator = model.GetElevatorProperty(setting.mineShaft.mineShaftOffset * static_cast<float>(shafts), 1, 599);
    mine.warehouse =
        model.GetWarehouseProperty(layout.warehouse.gatheringPoint.x - layout.warehouse.exploitedPoint.x, 1, 599);
    mine.profile.push_back(manager(Position::Elevator, 0));
    mine.profile.push_back(manager(Position::Warehouse, 0));
    mine.fenceIndex = 100;
    return data;
}
