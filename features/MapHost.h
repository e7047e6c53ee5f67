#pragma once
// What the world map asks of the game around it: the saved game with the running mine's live state
// in it, the offline multiplier of a mine's record, and the three ways to leave the running mine
// (travel, unlock the next mine, prestige). The main mine's controller implements it.

#include <cstdint>

#include "core/Database.h"

class MapHost {
public:
    virtual ~MapHost() = default;

    // Copies the live state into the working record (writes nothing) and returns it.
    virtual Database::Data CurrentData() = 0;
    virtual std::int64_t OfflineMultiplier(const Database::Mine& mine) const = 0;
    virtual void EnterMine(std::int32_t index) = 0;
    virtual void UnlockMine(std::int32_t index) = 0;
    // The prestige of a mine: it starts over at its next multiplier.
    virtual void ResetMine(std::int32_t index) = 0;
};
