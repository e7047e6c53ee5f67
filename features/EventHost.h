#pragma once
// What the event asks of the main mine around it: the rewards it pays (a chest with its show, an
// item for the inventory, super cash, super manager cards), the main save stored at once after a
// payment, and the trip to the event mine. The main mine's controller implements it.

#include <cstdint>

#include "core/Records.h"

namespace event {

class EventHost {
public:
    virtual ~EventHost() = default;

    // Draws a small chest's cards, gives them to the roster and plays the chest's show.
    virtual void OpenEventChest() = 0;
    virtual void AddEventItem(const Item& item) = 0;
    virtual void AddEventSuperCash(std::int32_t value) = 0;
    virtual void AddEventManagerCard(const ManagerCard& card) = 0;
    // Stores the main save now; false when the store refused it (the player is told).
    virtual bool StoreMainSave() = 0;
    // Saves the main mine and leaves for the event mine.
    virtual void EnterEventMine() = 0;
};

} // namespace event
