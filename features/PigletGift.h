#pragma once
// The flying piglet that brings gifts; for now it holds the cut of its cooldowns that a
// warehouse manager's skill grants while it runs.

#include <cstdint>

// The code's PigletGift is the flying piglet that brings gifts.
class PigletGift {
public:
    // Percent taken off the piglet's next cooldowns; 0 when no skill shortens them.
    std::int32_t ReduceTime() const { return reduceTime; }
    void SetReduceTime(std::int32_t value) { reduceTime = value; }

private:
    std::int32_t reduceTime = 0;
};
