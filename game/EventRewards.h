#pragma once
// The main mine's side of the event's rewards: a chest drawn and shown, an item for the
// inventory, super cash, super manager cards, the main save stored at once, and the way to the
// event mine.

#include "features/EventHost.h"

class Controller;
class Inventory;
class Manager;
class ManagerChest;

class EventRewards final : public event::EventHost {
public:
    EventRewards(Controller& controller, ManagerChest& chest, Inventory& inventory, Manager& manager);

    void OpenEventChest() override;
    void AddEventItem(const Item& item) override;
    void AddEventSuperCash(std::int32_t value) override;
    void AddEventManagerCard(const ManagerCard& card) override;
    bool StoreMainSave() override;
    void EnterEventMine() override;

private:
    Controller& controller;
    ManagerChest& chest;
    Inventory& inventory;
    Manager& manager;
};
