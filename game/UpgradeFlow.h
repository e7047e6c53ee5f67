#pragma once
// The upgrade of a station, one flow for the shafts, the elevator and the warehouse: the popup
// a station's Level button opens (the offered levels by the chosen step, their price and what they
// add), buying them, and the level buttons that light up when the cash covers a level.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/Enums.h"
#include "core/Records.h"

class Elevator;
class GraphicGame;
class MineShaft;
class Sound;
class StationEconomy;
class Wallet;
class Warehouse;

class UpgradeFlow {
public:
    // All belong to the mine and outlive the flow. The shaft list grows as shafts open.
    struct Collaborators {
        // The mine's formulas: the main mine's or a side mine's.
        StationEconomy& economy;
        // The distance between two shafts, which the elevator travels per floor.
        float mineShaftOffset;
        GraphicGame& graphic;
        Sound& sound;
        Wallet& wallet;
        Elevator& elevator;
        Warehouse& warehouse;
        const std::vector<std::unique_ptr<MineShaft>>& shafts;
        // Bought levels count towards the leaderboard and pay the milestones they pass.
        std::function<void(std::int32_t step, std::int32_t bonus)> payLevels;
        // A bought level changes what the mine earns by itself.
        std::function<void()> updateIdleCash;
        // The mine's prestige multiplier, which a shaft's production carries.
        std::function<float()> mineMultiplier;
        // Told after every bought upgrade, with the station's level before and after it.
        std::function<void(Position position, std::int32_t before, std::int32_t after)> upgraded = {};
    };

    explicit UpgradeFlow(Collaborators collaborators);

    // Opens (or refreshes) the station's popup; opening one closes the other kinds' popups, since
    // they share the offered step.
    void Show(MineShaft& shaft);
    void Show(Elevator& station);
    void Show(Warehouse& station);
    // Buys the levels the open popup of that kind offers; without the cash, or past the station's
    // highest level, nothing changes.
    void Buy(Position position);
    void Close(Position position);
    // The step choice of a station kind: 1, 10, 50 or 0 for as many levels as the cash allows
    // (any other number counts as 0); it stays chosen while the mine runs.
    void SetStep(Position position, std::int32_t step);
    // The level buttons of that kind follow the cash, and its open popup with them.
    void CheckAffordable(Position position);

    bool IsOpen(Position position) const { return Seat(position).open; }
    std::int32_t Step(Position position) const { return Seat(position).choice; }
    // The levels the open popup offers.
    std::int32_t OfferedLevels() const { return offered; }
    // The shaft whose popup is open, or nullptr.
    MineShaft* TargetMineShaft() const { return targetMineShaft; }
    // What `step` more levels of a station would cost now (with its discount) and make of it, for
    // a player weighing one offer against another before opening any popup.
    double Charge(const MineShaft& shaft, std::int32_t step) const;
    double Charge(const Elevator& station, std::int32_t step) const;
    double Charge(const Warehouse& station, std::int32_t step) const;
    MineShaftProperties Preview(const MineShaft& shaft, std::int32_t step) const;
    ElevatorProperties Preview(const Elevator& station, std::int32_t step) const;
    WarehouseProperties Preview(const Warehouse& station, std::int32_t step) const;

private:
    struct PopupSeat {
        bool open = false;
        std::int32_t choice = 1;
    };
    PopupSeat& Seat(Position position) { return seats[static_cast<std::size_t>(position)]; }
    const PopupSeat& Seat(Position position) const { return seats[static_cast<std::size_t>(position)]; }

    template <class Station> void ShowStation(Station& station);
    template <class Station> void BuyStation(Station& station);
    template <class Station> void CheckStation(Station& station);
    // What `step` levels from the station's current ones make of it.
    MineShaftProperties Next(const MineShaft& shaft, std::int32_t level, std::int32_t step) const;
    ElevatorProperties Next(const Elevator& station, std::int32_t level, std::int32_t step) const;
    WarehouseProperties Next(const Warehouse& station, std::int32_t level, std::int32_t step) const;
    // The step an open popup offers from `level`: the choice, or as many levels as the cash buys
    // with the discount, at least one and never past the highest level.
    std::int32_t OfferedStep(std::int32_t choice, std::int32_t floor, std::int32_t level, Position position,
                             std::int32_t reduce) const;
    void CloseOthers(Position keep);

    Collaborators c;
    // By Position: Elevator, Warehouse, MineShaft.
    std::array<PopupSeat, 3> seats{};
    std::int32_t offered = 1;
    MineShaft* targetMineShaft = nullptr;
};
