#pragma once
// The main mine's economy formulas: every price, capacity, speed, milestone and recruitment draw,
// computed from the balance record and the caller's arguments.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/Enums.h"
#include "core/Records.h"
#include "core/Setting.h"
#include "core/StationEconomy.h"

namespace engine {
class Random;
}

// The formulas hold no game state of their own. Where a step is worked in 32-bit floats before
// widening, that is deliberate: the balance was tuned with it, and prices shown, prices charged
// and stored station values must agree to the unit.
// The code's Model is the main mine's economy: every price, production and recruitment formula.
class Model final : public StationEconomy {
public:
    Model(const Setting& setting, engine::Random& random);

    // The manager roster's super manager cards; recruitment consults them. nullptr means none.
    void SetCards(const std::vector<ManagerCard>* roster) { cards = roster; }

    // Cash price of raising a station from `currentLevel` by `step` levels: the sum of the
    // single-level prices, one level from L costing base x growth^L.
    double GetUpgradePrice(std::int32_t floor, std::int32_t currentLevel, std::int32_t step,
                           Position position) const override;
    // Whole levels `cash` buys from `currentLevel` with the price lowered by `reduce` percent.
    std::int32_t GetMaxUpgradeLevel(double cash, std::int32_t floor, std::int32_t currentLevel, Position position,
                                    std::int32_t reduce) const override;
    // Cash price of the shaft with index `floor` (the number of shafts before it).
    double GetMineShaftPriceWithCash(std::int32_t floor) const;
    // Super cash price of that shaft: one per minute of idle income it represents, kept in bounds.
    std::int32_t GetMineShaftPriceWithSuperCash(std::int32_t floor, double idleCash) const;
    // A fresh, locked barrier after `floor` shafts.
    FenceProperties GetFenceProperty(std::int32_t floor) const;
    MineShaftProperties GetMineShaftProperty(float distance, std::int32_t floor, std::int32_t currentLevel,
                                             std::int32_t step, float multiplier) const override;
    ElevatorProperties GetElevatorProperty(float distance, std::int32_t currentLevel, std::int32_t step) const override;
    WarehouseProperties GetWarehouseProperty(float distance, std::int32_t currentLevel,
                                             std::int32_t step) const override;
    // The main mine's stations rise without end.
    std::int32_t MaxLevel(Position) const override { return kNoMaxLevel; }
    // What one worker moves per second: a full load, `loop` handling phases and a walk there and back.
    double GetTotalPerformance(std::int32_t loop, float distance, float speed, double performance,
                               double capacity) const;

    // Milestones. Each query remembers the station kind's milestone table; a position that names
    // no station kind reuses the table of the previous query.
    std::int32_t GetNextBoostAtLevel(std::int32_t level, Position position) override;
    std::int32_t GetLastBoostAtLevel(std::int32_t level, Position position) override;
    std::int32_t GetSuperCashBonus(std::int32_t nextLevel, std::int32_t currentLevel, Position position) override;

    // Price of the next manager of a kind when `count` were already recruited in this mine.
    double GetManagerPrice(std::int32_t count, Position position) const;
    // Draws a new manager; with a usable card owned it may be a super manager. Every draw is a
    // new object, so a profile the caller keeps is never changed by a later draw.
    std::shared_ptr<Profile> GetManagerProfile(Position position, double price);
    // A super manager from one of the owned cards of this position.
    std::shared_ptr<Profile> GetSuperManagerProfile(Position position, double price);
    // A super manager's effect, duration and cooldown at the current level of its card among the
    // owned ones; nullptr without a card of the skill, or for a card still locked at level 0.
    const Setting::SuperManagerProfile* GetSuperManagerValues(Skill skill) const;

    double GetInstantCash(double idleCash) const;
    double GetMineUnlockPrice(Mineral mineral) const;
    double GetPrestigePrice(Mineral mineral, std::int32_t reset) const;
    std::int32_t GetSuperCashBonusOnReset(Mineral mineral) const;
    float GetMineMultiplier(Mineral mineral, std::int32_t reset) const;

    // The profile of the last recruitment draw (null before the first).
    const std::shared_ptr<Profile>& CacheProfile() const { return cacheProfile; }

private:
    using Milestones = std::vector<Setting::NextBoostAtLevel>;

    // The table of the station kind, remembered for later queries; null or empty means no milestones.
    const Milestones* SelectMilestones(Position position);
    // Fills `cacheProfile` as an ordinary (non-super) manager.
    void DrawPlainProfile(Position position, double price);
    // Fills `cacheProfile` from an owned card, or as an ordinary manager when no card is usable.
    void DrawSuperProfile(Position position, double price);
    bool HasUsableCard(Position position) const;

    const Setting& setting;
    engine::Random& random;
    const std::vector<ManagerCard>* cards = nullptr;
    std::shared_ptr<Profile> cacheProfile;
    const Milestones* nextBoostAtLevel = nullptr;
};
