/*
 * Sums what the staffed shafts dig, cuts it to what elevator and warehouse can carry, and takes a
 * percentage.
 */
#include "mine/IdleIncome.h"

#include <algorithm>

#include "core/Rounding.h"
#include "mine/Elevator.h"
#include "mine/MineShaft.h"
#include "mine/Warehouse.h"

double ManagedIdleIncome(const std::vector<std::unique_ptr<MineShaft>>& shafts, const Elevator& elevator,
                         const Warehouse& warehouse, double ratePercent) {
    if (!elevator.Profiles() || !warehouse.HasManager()) return 0;
    double extraction = 0;
    for (const auto& shaft : shafts) {
        if (shaft->HasManager()) extraction += shaft->Property().totalExtraction;
    }
    // Shafts giving 500, an elevator carrying 300 and a warehouse 400 leave 300; at 50 percent
    // that pays 150.
    extraction =
        std::min({extraction, elevator.Property().totalTransportation, warehouse.Property().totalTransportation});
    return RoundEven(extraction / 100.0 * ratePercent);
}
