/*
 * Passes each event reward straight to the object of the main mine that keeps it, holding no state
 * of its own; the four references must outlive it.
 */
#include "game/EventRewards.h"

#include "core/Database.h"
#include "features/Inventory.h"
#include "features/ManagerChest.h"
#include "game/Controller.h"
#include "mine/Manager.h"

EventRewards::EventRewards(Controller& controller_, ManagerChest& chest_, Inventory& inventory_, Manager& manager_)
    : controller(controller_), chest(chest_), inventory(inventory_), manager(manager_) {}

void EventRewards::OpenEventChest() {
    // Both limits of the draw come from the small chest; the draw comes before Apply.
    chest.RandomCard(chest.MaxCard(ManagerChest::Kind::Small), chest.SameCard(ManagerChest::Kind::Small));
    chest.Apply();
}

void EventRewards::AddEventItem(const Item& item) { inventory.Add(item); }

void EventRewards::AddEventSuperCash(std::int32_t value) { controller.SetSuperCash(value); }

void EventRewards::AddEventManagerCard(const ManagerCard& card) { manager.AddManagerCard(card); }

bool EventRewards::StoreMainSave() {
    controller.StoreData();
    // StoreData returns no result, so the database is asked instead; with no database there is
    // nothing unsaved and the answer is true.
    return !Database::instance || !Database::instance->Unsaved();
}

void EventRewards::EnterEventMine() { controller.ComeInEventMine(); }
