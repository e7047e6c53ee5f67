/*
 * Works out, shows and sells station upgrades, with templates for the shared work and small
 * overloads for what differs by station kind. Showing a popup turns the chosen step into the
 * offered level count; buying uses that stored count but prices it afresh from the station's
 * current level and discount. One count serves all three popups, so opening one kind closes the
 * others first. A purchase upgrades the station and then takes the cash, whose listeners refresh
 * the open popup.
 */
#include "game/UpgradeFlow.h"

#include <algorithm>
#include <limits>

#include "core/Constant.h"
#include "core/Rounding.h"
#include "core/StationEconomy.h"
#include "core/Utilities.h"
#include "core/Wallet.h"
#include "mine/Elevator.h"
#include "mine/MineShaft.h"
#include "mine/Warehouse.h"
#include "ui/GraphicGame.h"
#include "ui/Sound.h"

namespace {

// A price with the station's discount of `reduce` percent, exactly as it is charged.
double Discounted(double price, std::int32_t reduce) { return price + (price / -100.0) * static_cast<double>(reduce); }

// What tells the three kinds apart in the flow: the popup, the floor prices go by, and the
// values and the counting effect the popup shows.
constexpr Position PositionOf(const MineShaft&) { return Position::MineShaft; }
constexpr Position PositionOf(const Elevator&) { return Position::Elevator; }
constexpr Position PositionOf(const Warehouse&) { return Position::Warehouse; }

// Only a shaft passes its own floor to the price formulas; the elevator and the warehouse are
// priced with floor 0.
std::int32_t FloorOf(const MineShaft& shaft) { return shaft.Property().floor; }
std::int32_t FloorOf(const Elevator&) { return 0; }
std::int32_t FloorOf(const Warehouse&) { return 0; }

GraphicGame::Dialog DialogOf(Position position) {
    switch (position) {
    case Position::Elevator: return GraphicGame::Dialog::Elevator;
    case Position::Warehouse: return GraphicGame::Dialog::Warehouse;
    case Position::MineShaft: break;
    }
    return GraphicGame::Dialog::MineShaft;
}

void ShowValues(GraphicGame& graphic, const MineShaftProperties& current, const MineShaftProperties& next) {
    graphic.MineShaftPropertyDisplay(current, next);
}
void ShowValues(GraphicGame& graphic, const ElevatorProperties& current, const ElevatorProperties& next) {
    graphic.ElevatorPropertyDisplay(current, next);
}
void ShowValues(GraphicGame& graphic, const WarehouseProperties& current, const WarehouseProperties& next) {
    graphic.WarehousePropertyDisplay(current, next);
}

void ShowEffect(GraphicGame& graphic, const MineShaftProperties& current, const MineShaftProperties& next) {
    graphic.UpgradeMineShaftEffect(current, next);
}
void ShowEffect(GraphicGame& graphic, const ElevatorProperties& current, const ElevatorProperties& next) {
    graphic.UpgradeElevatorEffect(current, next);
}
void ShowEffect(GraphicGame& graphic, const WarehouseProperties& current, const WarehouseProperties& next) {
    graphic.UpgradeWarehouseEffect(current, next);
}

// The parts every station's popup shows alike: bonus, level, milestone bar, price, step and the
// button, which is live when the shown (rounded) price fits in the cash.
void ShowUpgradeOffer(GraphicGame& graphic, StationEconomy& economy, Position position, std::int32_t floor,
                      std::int32_t level, std::int32_t step, std::int32_t reduce, double cash) {
    graphic.BonusSuperCashDisplay(economy.GetSuperCashBonus(level + step, level, position), position);
    graphic.LevelDisplay(level, position);
    const std::int32_t next = economy.GetNextBoostAtLevel(level, position);
    const std::int32_t last = economy.GetLastBoostAtLevel(level, position);
    // A station at its highest level offers nothing more.
    if (level >= economy.MaxLevel(position)) {
        graphic.NextBoostAtLevelDisplay(GraphicGame::kNoMilestone, position);
        graphic.LevelSlideDisplay(level, GraphicGame::kNoMilestone, last, step, position);
        graphic.UpgradePriceDisplay("0", position);
        graphic.UpgradeLevelMaxDisplay(position);
        graphic.UpgradeButtonDisplay(false, position);
        return;
    }
    // With a price of 1000 and reduce 20, Discounted gives 1000 + (1000 / -100) * 20 = 800; a
    // reduce of 0 leaves the price as it is. The rounded result serves both the label and the
    // button's test, so the two agree.
    const double shown = RoundEven(Discounted(economy.GetUpgradePrice(floor, level, step, position), reduce));
    graphic.NextBoostAtLevelDisplay(next, position);
    graphic.LevelSlideDisplay(level, next, last, step, position);
    graphic.UpgradePriceDisplay(Utilities::FormatCash(shown), position);
    graphic.UpgradeLevelDisplay(step, position);
    // In 64 bits: a step past the highest level is shown with its price but cannot be bought.
    const bool fits = static_cast<std::int64_t>(level) + step <= economy.MaxLevel(position);
    graphic.UpgradeButtonDisplay(shown <= cash && fits, position);
}

} // namespace

UpgradeFlow::UpgradeFlow(Collaborators collaborators) : c(std::move(collaborators)) {}

MineShaftProperties UpgradeFlow::Next(const MineShaft& shaft, std::int32_t level, std::int32_t step) const {
    // The difference is signed: exploited minus gathering here, the reverse for the warehouse.
    // Swapping the operands would hand the formulas a negated distance.
    const float distance = shaft.ExploitedPoint().x - shaft.GatheringPoint().x;
    return c.economy.GetMineShaftProperty(distance, shaft.Property().floor, level, step, c.mineMultiplier());
}

ElevatorProperties UpgradeFlow::Next(const Elevator&, std::int32_t level, std::int32_t step) const {
    const auto count = static_cast<float>(c.shafts.size());
    // Read from the list at each call, so shafts opened since the last upgrade lengthen the
    // distance: 4 shafts at an offset of 3 give 12.
    return c.economy.GetElevatorProperty(c.mineShaftOffset * count, level, step);
}

WarehouseProperties UpgradeFlow::Next(const Warehouse& station, std::int32_t level, std::int32_t step) const {
    return c.economy.GetWarehouseProperty(station.GatheringPoint().x - station.ExploitedPoint().x, level, step);
}

namespace {
// Prices the way BuyStation does, unrounded, so for an equal step, level and discount this is the
// exact sum a purchase takes. It checks neither the cash nor the highest level.
template <class Station>
double StationCharge(const StationEconomy& economy, const Station& station, std::int32_t step) {
    return Discounted(economy.GetUpgradePrice(FloorOf(station), station.Property().level, step, PositionOf(station)),
                      station.Boosts().upgradeCost);
}
} // namespace

double UpgradeFlow::Charge(const MineShaft& shaft, std::int32_t step) const {
    return StationCharge(c.economy, shaft, step);
}
double UpgradeFlow::Charge(const Elevator& station, std::int32_t step) const {
    return StationCharge(c.economy, station, step);
}
double UpgradeFlow::Charge(const Warehouse& station, std::int32_t step) const {
    return StationCharge(c.economy, station, step);
}
MineShaftProperties UpgradeFlow::Preview(const MineShaft& shaft, std::int32_t step) const {
    return Next(shaft, shaft.Property().level, step);
}
ElevatorProperties UpgradeFlow::Preview(const Elevator& station, std::int32_t step) const {
    return Next(station, station.Property().level, step);
}
WarehouseProperties UpgradeFlow::Preview(const Warehouse& station, std::int32_t step) const {
    return Next(station, station.Property().level, step);
}

std::int32_t UpgradeFlow::OfferedStep(std::int32_t choice, std::int32_t floor, std::int32_t level, Position position,
                                      std::int32_t reduce) const {
    std::int32_t n = choice;
    // Only 1, 10 and 50 are taken as fixed counts; any other choice asks how many levels the cash
    // buys at the discounted price, which the clamp below lifts to at least 1.
    if (n != 1 && n != 10 && n != 50) n = c.economy.GetMaxUpgradeLevel(c.wallet.Cash(), floor, level, position, reduce);
    // A level count past the largest level could not be stored; a station with a highest level
    // never offers more than one level below it in one step.
    const std::int32_t storable = std::numeric_limits<std::int32_t>::max() - std::max(0, level);
    const std::int32_t highest = c.economy.MaxLevel(position);
    const std::int32_t ceiling = highest == StationEconomy::kNoMaxLevel ? storable : std::min(storable, highest - 1);
    // With a highest level of 100, a station at level 95 and a choice of 10 keeps the 10, as the
    // ceiling is 99; BuyStation then turns the purchase down. The inner max keeps the upper bound
    // from falling below 1, which std::clamp requires, as when highest is 1 and the ceiling 0.
    return std::clamp(n, 1, std::max(1, ceiling));
}

void UpgradeFlow::CloseOthers(Position keep) {
    for (Position position : {Position::MineShaft, Position::Elevator, Position::Warehouse}) {
        if (position != keep && IsOpen(position)) Close(position);
    }
}

template <class Station> void UpgradeFlow::ShowStation(Station& station) {
    const Position position = PositionOf(station);
    PopupSeat& seat = Seat(position);
    // A popup already open is only refreshed. The others close before offered is written below,
    // since a popup left open would then buy the count worked out for this station.
    if (!seat.open) CloseOthers(position);
    seat.open = true;
    const auto current = station.Property();
    const std::int32_t floor = FloorOf(station);
    const std::int32_t reduce = station.Boosts().upgradeCost;
    offered = OfferedStep(seat.choice, floor, current.level, position, reduce);
    // At the highest level both columns show the station as it is.
    const bool atTop = current.level >= c.economy.MaxLevel(position);
    const auto next = atTop ? current : Next(station, current.level, offered);
    ShowUpgradeOffer(c.graphic, c.economy, position, floor, current.level, offered, reduce, c.wallet.Cash());
    ShowValues(c.graphic, current, next);
    c.graphic.ShowPopup(true, DialogOf(position));
}

void UpgradeFlow::Show(MineShaft& shaft) {
    // Set first, and it survives ShowStation because CloseOthers skips the kind being shown.
    // Calling this for another shaft while the popup is open just switches the target.
    targetMineShaft = &shaft;
    ShowStation(shaft);
}
void UpgradeFlow::Show(Elevator& station) { ShowStation(station); }
void UpgradeFlow::Show(Warehouse& station) { ShowStation(station); }

template <class Station> void UpgradeFlow::BuyStation(Station& station) {
    const Position position = PositionOf(station);
    // A copy, since Upgrade changes the station's own record while the effect and the upgraded
    // callback still need the values from before.
    const auto current = station.Property();
    const std::int32_t floor = FloorOf(station);
    const std::int32_t step = offered;
    // Summed in 64 bits so that a large step cannot wrap around. At level 95 of 100 a step of 10
    // gives 105 and the purchase ends here, with nothing paid or changed.
    if (static_cast<std::int64_t>(current.level) + step > c.economy.MaxLevel(position)) return;
    const double charge =
        Discounted(c.economy.GetUpgradePrice(floor, current.level, step, position), station.Boosts().upgradeCost);
    if (c.wallet.Cash() < charge) return;
    c.payLevels(step, c.economy.GetSuperCashBonus(current.level + step, current.level, position));
    const auto next = Next(station, current.level, step);
    // Comes before the payment, or the refresh that the payment sets off would work out the next
    // offer from the old level.
    station.Upgrade(next);
    // The cash listeners show the open popup again with the new levels.
    c.wallet.AddCash(-charge);
    ShowEffect(c.graphic, current, next);
    c.updateIdleCash();
    c.sound.Play(Constant::upgrade);
    // The one callback that may be left empty; payLevels, updateIdleCash and mineMultiplier are
    // called without a check, and an empty std::function throws.
    if (c.upgraded) c.upgraded(position, current.level, next.level);
}

void UpgradeFlow::Buy(Position position) {
    // The offered count belongs to the popup on screen, so a call for a closed kind must not use
    // it.
    if (!IsOpen(position)) return;
    switch (position) {
    case Position::Elevator: BuyStation(c.elevator); return;
    case Position::Warehouse: BuyStation(c.warehouse); return;
    case Position::MineShaft:
        if (targetMineShaft) BuyStation(*targetMineShaft);
        return;
    }
}

void UpgradeFlow::Close(Position position) {
    Seat(position).open = false;
    // The target lasts as long as the shaft popup is open, so no later step change or cash check
    // reaches a shaft through a closed popup.
    if (position == Position::MineShaft) targetMineShaft = nullptr;
    c.graphic.ShowPopup(false, DialogOf(position));
}

void UpgradeFlow::SetStep(Position position, std::int32_t step) {
    // Stored before Show, which reads the choice to work out the offer. For the elevator and the
    // warehouse this also opens a closed popup; without a target shaft only the choice and its
    // display change.
    Seat(position).choice = step;
    c.graphic.UpgradeStepDisplay(step, position);
    switch (position) {
    case Position::Elevator: Show(c.elevator); return;
    case Position::Warehouse: Show(c.warehouse); return;
    case Position::MineShaft:
        if (targetMineShaft) Show(*targetMineShaft);
        return;
    }
}

template <class Station> void UpgradeFlow::CheckStation(Station& station) {
    const Position position = PositionOf(station);
    const double cash = c.wallet.Cash();
    const auto properties = station.Property();
    const std::int32_t floor = FloorOf(station);
    const std::int32_t reduce = station.Boosts().upgradeCost;
    const std::int32_t maxLevels = c.economy.GetMaxUpgradeLevel(cash, floor, properties.level, position, reduce);
    const bool below = properties.level < c.economy.MaxLevel(position);
    const double one = c.economy.GetUpgradePrice(floor, properties.level, 1, position);
    // The button needs one level to be affordable at its unrounded discounted price, while the
    // count drives the arrows: on the elevator, 12 levels light the first two of three. At the
    // highest level the count is 0 whatever maxLevels says.
    station.CanUpgrade(below && Discounted(one, reduce) <= cash, below ? maxLevels : 0);
}

void UpgradeFlow::CheckAffordable(Position position) {
    switch (position) {
    case Position::Elevator:
        CheckStation(c.elevator);
        // Guarded because Show would open a closed popup, and a mere change of cash would then
        // bring one up.
        if (IsOpen(position)) Show(c.elevator);
        return;
    case Position::Warehouse:
        CheckStation(c.warehouse);
        if (IsOpen(position)) Show(c.warehouse);
        return;
    case Position::MineShaft:
        for (const auto& shaft : c.shafts)
            CheckStation(*shaft);
        if (IsOpen(position) && targetMineShaft) Show(*targetMineShaft);
        return;
    }
}
