/*
 * Shows one stack and spends it item by item. Init ties the slot to a stack and subscribes it to
 * the inventory, Use passes one item's boost to the bound Boost and then lowers the count. The
 * count text follows from both sides: the slot rewrites it after a use, the inventory's callback
 * after a stack has grown.
 */
#include "features/ItemSlot.h"

#include <utility>

#include <fmt/format.h>

#include "core/Constant.h"
#include "core/Utilities.h"
#include "engine/Log.h"
#include "features/Boost.h"

ItemSlot::ItemSlot(Inventory& inventory_) : inventory(inventory_) {
    useButton.onClicked.push_back([this] { Use(); });
}

ItemSlot::~ItemSlot() {
    if (subscription != 0) inventory.Unsubscribe(subscription);
}

void ItemSlot::Init(std::shared_ptr<Item> value) {
    item = std::move(value);
    // A reused slot keeps its one subscription.
    if (subscription == 0) subscription = inventory.Subscribe([this] { RefreshCount(); });
    // Cleared first, so a reused slot or one with a cash item does not keep the last boost's text
    // and icon.
    itemValue.text.clear();
    itemIcon.clear();
    if (item && item->itemTYPE == ItemTYPE::BoostIncome) {
        itemValue.text =
            item->boostDuration <= 0 ? std::string(Constant::forever) : Utilities::ConvertTime(item->boostDuration);
        itemIcon = inventory.GetItemSprite(item->boostDuration, item->boostEffective);
    }
    RefreshCount();
}

void ItemSlot::Use() {
    if (!item || !transform.active) return;
    if (item->itemTYPE != ItemTYPE::BoostIncome) {
        // Cash and super cash are paid when received; an old save's stack of them stays as it is.
        engine::Log(engine::LogLevel::Warning,
                    fmt::format("a {} item cannot be used from the inventory", enums::Name(item->itemTYPE)));
        return;
    }
    if (item->boostEffective <= 0) {
        engine::Log(engine::LogLevel::Warning,
                    fmt::format("a boost item of strength {} multiplies nothing; it is kept", item->boostEffective));
        return;
    }
    Boost* boost = inventory.GetBoost();
    if (!boost) {
        engine::Log(engine::LogLevel::Error, "an item was used before the inventory knew the mine's boost");
        return;
    }
    // Held: removing the stack below drops the inventory's share of it.
    const std::shared_ptr<Item> used = item;
    boost->AddItemBoost(ItemBoost{.boostMaintant = used->boostDuration,
                                  .boostRemaining = used->boostDuration,
                                  .boostEffective = used->boostEffective});
    // A stack of 3 goes down to 2 and stays; a stack of 1 leaves the inventory. Hiding the slot is
    // also what lets Inventory::Add give it a new stack, if it is pooled.
    if (used->itemCount <= 1) {
        inventory.Remove(used);
        item.reset();
        transform.active = false;
    } else {
        --used->itemCount;
    }
    // Using an item does not notify the inventory's listeners, so the slot updates its own text;
    // without a stack it reads 0.
    RefreshCount();
}

void ItemSlot::RefreshCount() { itemCount.text = fmt::format("{}{}", Constant::left, item ? item->itemCount : 0); }
