#pragma once
// The coin burst that pays cash collected from a popup: the coins spring out round a point, home
// in on the cash counter and each adds its share as it arrives.

#include <cstdint>
#include <functional>
#include <vector>

#include "core/MineLayout.h"
#include "engine/Geometry.h"

namespace engine {
class Random;
} // namespace engine

// Pays an amount as a handful of flying coins whose shares add up to exactly that amount. What
// has not arrived yet is still the player's: PayAll hands it over at once, and AmountInFlight
// lets a save count it.
class CollectItem {
public:
    // One coin of the burst.
    struct CashItem {
        enum class Step : std::uint8_t { Idle, Waiting, Bursting, Homing };
        Step step = Step::Idle;
        double cash = 0;
        float speed = 0;
        // Seconds until it leaves, while it waits its turn.
        float wait = 0;
        engine::Vector3 position;
        engine::Vector3 firstTarget;
        engine::Vector3 lastTarget;
        bool Shown() const { return step == Step::Bursting || step == Step::Homing; }
    };

    struct Services {
        engine::Random& random;
        // Adds a coin's share to the balance.
        std::function<void(double cash)> pay;
        // A coin arrived (its sound).
        std::function<void()> arrived;
    };

    // A coin closer than this to where it heads has got there.
    static constexpr float kArrival = 0.2F;

    CollectItem(const MineLayout::Pickups& values, Services services);

    // The shares of `cash` over `count` coins: each is the even-rounded equal part, the last takes
    // what remains, and none is below 0, so they add up to `cash` exactly (an amount that is not
    // a positive number pays nothing).
    static std::vector<double> Shares(double cash, std::int32_t count);

    // Pays `cash` as a burst from `source`, or from the scene's source point.
    void Collect(double cash);
    void Collect(double cash, engine::Vector3 source);
    // Moves the coins; those that arrive pay.
    void Update(float delta);
    // Pays every coin still on its way at once (the game pauses, the scene closes).
    void PayAll();

    std::int32_t CoinsInFlight() const;
    double AmountInFlight() const;
    const std::vector<CashItem>& Items() const { return items; }

private:
    CashItem& FreeItem();
    // Pays the coin's share and returns it to the pool.
    void Arrive(CashItem& item) const;

    MineLayout::Pickups values;
    Services services;
    // Reused once their coin has paid; grows when bursts overlap.
    std::vector<CashItem> items;
};
