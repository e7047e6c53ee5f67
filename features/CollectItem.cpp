/*
 * Splits an amount of cash into a burst of coins and pays it coin by coin. Collect cuts the amount
 * with Shares and fills one pool slot per share; Update then takes each slot through Waiting,
 * Bursting and Homing, and Arrive empties it and pays. A slot that is not Idle still owes its
 * cash, which is what PayAll and AmountInFlight go by.
 */
#include "features/CollectItem.h"

#include <algorithm>
#include <cmath>

#include "core/Rounding.h"
#include "engine/Random.h"

namespace {

// One frame's step toward `target`: a fixed part of the way that grows with the speed.
engine::Vector3 Approach(engine::Vector3 from, engine::Vector3 target, float factor) {
    // Clamped so that a long frame lands on the target instead of passing it. A delta of 0.1 at
    // speed 5 covers half of the way left, so the gap shrinks without quite closing, hence the
    // kArrival test.
    return from + (target - from) * std::clamp(factor, 0.0F, 1.0F);
}

} // namespace

CollectItem::CollectItem(const MineLayout::Pickups& values_, Services services_)
    : values(values_), services(std::move(services_)) {}

std::vector<double> CollectItem::Shares(double cash, std::int32_t count) {
    std::vector<double> shares(static_cast<std::size_t>(std::max(1, count)), 0.0);
    if (!(cash > 0) || !std::isfinite(cash)) return shares;
    const double share = RoundEven(cash / static_cast<double>(shares.size()));
    // Summed in this order the shares give back `cash`: the last is what the others left, and
    // that difference is exact because they took at least half of it.
    double paid = 0;
    for (std::size_t i = 0; i + 1 < shares.size(); ++i) {
        // The cap keeps the last share from going below 0 when the part was rounded up: 3 over 5
        // coins rounds 0.6 to 1 and gives 1, 1, 1, 0, 0. Rounded down, the last gets more: 10 over
        // 4 gives 2, 2, 2, 4.
        shares[i] = std::min(share, cash - paid);
        paid += shares[i];
    }
    shares.back() = cash - paid;
    return shares;
}

CollectItem::CashItem& CollectItem::FreeItem() {
    for (CashItem& item : items)
        if (item.step == CashItem::Step::Idle) return item;
    // Growing may move the coins in memory, so a reference to one holds only until the next call.
    return items.emplace_back();
}

void CollectItem::Collect(double cash) { Collect(cash, values.sourcePoint); }

void CollectItem::Collect(double cash, engine::Vector3 source) {
    const std::vector<double> shares = Shares(cash, values.itemCount);
    float wait = 0;
    for (const double share : shares) {
        // Adds up over the loop, so the coins leave one after another, the first after one delay.
        wait += values.delayTime;
        const float range = services.random.RangeFloat(values.minRange, values.maxRange);
        const engine::Vector3 spread = services.random.InsideUnitSphere() * range;
        CashItem& item = FreeItem();
        item = CashItem{.step = CashItem::Step::Waiting,
                        .cash = share,
                        .speed = values.firstSpeed,
                        .wait = wait,
                        .position = source,
                        .firstTarget = {source.x + spread.x, source.y + spread.y, source.z},
                        .lastTarget = values.targetPoint};
    }
}

void CollectItem::Arrive(CashItem& item) const {
    const double cash = item.cash;
    // Emptied before paying, so a callback that reads AmountInFlight does not find this share both
    // there and in the balance.
    item = CashItem{};
    if (services.pay) services.pay(cash);
}

void CollectItem::Update(float delta) {
    for (CashItem& item : items) {
        switch (item.step) {
        case CashItem::Step::Idle: break;
        case CashItem::Step::Waiting:
            item.wait -= delta;
            if (item.wait <= 0) item.step = CashItem::Step::Bursting;
            break;
        case CashItem::Step::Bursting:
            item.position = Approach(item.position, item.firstTarget, delta * item.speed);
            if (engine::Distance(item.position, item.firstTarget) < kArrival) {
                item.step = CashItem::Step::Homing;
                item.speed = values.lastSpeed;
            }
            break;
        case CashItem::Step::Homing:
            item.position = Approach(item.position, item.lastTarget, delta * item.speed);
            if (engine::Distance(item.position, item.lastTarget) < kArrival) {
                Arrive(item);
                if (services.arrived) services.arrived();
            }
            break;
        }
    }
}

void CollectItem::PayAll() {
    for (CashItem& item : items)
        if (item.step != CashItem::Step::Idle) Arrive(item);
}

std::int32_t CollectItem::CoinsInFlight() const {
    return static_cast<std::int32_t>(
        std::count_if(items.begin(), items.end(), [](const CashItem& i) { return i.step != CashItem::Step::Idle; }));
}

double CollectItem::AmountInFlight() const {
    double left = 0;
    for (const CashItem& item : items)
        if (item.step != CashItem::Step::Idle) left += item.cash;
    return left;
}
