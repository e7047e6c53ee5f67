#pragma once
// One slot of the inventory popup's grid: shows a stack of items and uses one of them.

#include <memory>
#include <string>

#include "core/Records.h"
#include "engine/SceneObjects.h"
#include "features/Inventory.h"
#include "ui/GUIButton.h"

// Shows one stack (its duration or "Forever", "Left: " and the count, its icon) and starts the
// boost of one of its items when used. Hidden once its stack is used up.
class ItemSlot {
public:
    // The inventory owns the slot and outlives it.
    explicit ItemSlot(Inventory& inventory);
    ~ItemSlot();
    // The use button's handler and the inventory's callback point at this slot.
    ItemSlot(const ItemSlot&) = delete;
    ItemSlot& operator=(const ItemSlot&) = delete;

    // Shows the stack and follows the changes of its count.
    void Init(std::shared_ptr<Item> value);
    // Starts the boost of one item; the last one hides the slot. Only boost items can be used.
    void Use();
    const std::shared_ptr<Item>& GetItem() const { return item; }

    // What the front-end draws.
    engine::Transform transform;
    engine::Label itemCount;
    engine::Label itemValue;
    // Asset name of the stack's icon; empty when it has none.
    std::string itemIcon;
    GUIButton useButton;

private:
    void RefreshCount();

    Inventory& inventory;
    std::shared_ptr<Item> item;
    Inventory::Subscription subscription = 0;
};
