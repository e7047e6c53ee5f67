#pragma once
// What a mine earns per second without a tap: only managed stations work by themselves, and ore
// reaches the warehouse only as fast as the slowest link of the chain carries it.

#include <memory>
#include <vector>

class Elevator;
class MineShaft;
class Warehouse;

// The managed shafts' production, capped by the elevator's and the warehouse's throughput, as a
// rounded `ratePercent` percent; 0 unless the elevator and the warehouse both have a manager.
double ManagedIdleIncome(const std::vector<std::unique_ptr<MineShaft>>& shafts, const Elevator& elevator,
                         const Warehouse& warehouse, double ratePercent);
