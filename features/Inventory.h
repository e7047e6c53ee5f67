#pragma once
// The player's inventory of boost and cash items, shared by every mine.

#include <memory>
#include <vector>

#include "core/Records.h"

class Inventory {
public:
    // The stacks in the order they were received; the controller saves them as the game's item list.
    std::vector<std::shared_ptr<Item>> Items;
};
