/*
 * Keeps the player's item stacks and the slots that show them in step. The stacks are shared
 * between the item list and their slots, the grid owns the slots in display order, and the pool
 * points at those built by SetItems. A received item first tries to join an equal stack, then
 * takes over a hidden pooled slot, and only then gets a new slot. Slots learn of a grown count
 * through their subscriptions.
 */
#include "features/Inventory.h"

#include <algorithm>
#include <limits>
#include <utility>

#include <fmt/format.h>

#include "engine/Log.h"
#include "features/Boost.h"
#include "features/ItemSlot.h"

Inventory* Inventory::instance = nullptr;

Inventory::Inventory() : itemSprite(DefaultItemSprites()) { instance = this; }

Inventory::~Inventory() {
    // The slots end their subscriptions while the list they are in still exists.
    grid.clear();
    // A later inventory may have put itself here; its pointer must survive this one's end.
    if (instance == this) instance = nullptr;
}

std::vector<Inventory::ItemSprite> Inventory::DefaultItemSprites() {
    // A boost item looks like the boost it starts.
    std::vector<ItemSprite> sprites;
    // A boost of strength 2 and duration 600 gets the item icon name itemX2_600.
    for (const Boost::BoostSprite& boost : Boost::DefaultBoostSprites()) {
        sprites.push_back({ItemTYPE::BoostIncome, fmt::format("itemX{}_{}", boost.effective, boost.maintant),
                           boost.icon, boost.maintant, boost.effective, 0});
    }
    return sprites;
}

void Inventory::Bind(Boost& target) { boost = &target; }

void Inventory::Load(Database::Data& data) {
    // Only a missing list is gathered from the mines. A list that is present but empty stays
    // empty, so items already used up do not come back.
    if (!data.itemList) {
        data.itemList.emplace();
        for (const auto& mine : data.mine) {
            data.itemList->insert(data.itemList->end(), mine.itemList.begin(), mine.itemList.end());
        }
    }
    SetItems(Shared(*data.itemList));
}

void Inventory::SetItems(std::vector<std::shared_ptr<Item>> value) {
    // The pool holds plain pointers into the grid, so it is emptied before the slots go.
    pool.clear();
    grid.clear();
    items.clear();
    for (auto& entry : value) {
        if (!entry) continue;
        items.push_back(std::move(entry));
        pool.push_back(&NewSlot(items.back()));
    }
}

// Each slot lives in its own allocation, so its address holds while the grid grows or is
// reordered. The pool's pointers and the callbacks that captured the slot rely on that.
ItemSlot& Inventory::NewSlot(const std::shared_ptr<Item>& item) {
    ItemSlot& slot = *grid.emplace_back(std::make_unique<ItemSlot>(*this));
    slot.Init(item);
    return slot;
}

bool Inventory::Add(const Item& item) {
    if (item.itemCount <= 0) {
        engine::Log(engine::LogLevel::Warning,
                    fmt::format("an item of count {} was received; the inventory keeps nothing of it", item.itemCount));
        return false;
    }
    auto joins = [&item](const std::shared_ptr<Item>& stored) {
        if (stored->itemTYPE != item.itemTYPE) return false;
        switch (item.itemTYPE) {
        case ItemTYPE::BoostIncome:
            return stored->boostDuration == item.boostDuration && stored->boostEffective == item.boostEffective;
        case ItemTYPE::InstantCash: return stored->instantCash == item.instantCash;
        case ItemTYPE::BoostIdleCash:
        case ItemTYPE::SuperCash: break;
        }
        return false;
    };
    auto stack = std::find_if(items.begin(), items.end(), joins);
    if (stack != items.end()) {
        // Added in 64 bits and capped, so a full stack of 2147483647 stays there when more
        // arrives.
        const std::int64_t sum = std::int64_t{(*stack)->itemCount} + item.itemCount;
        (*stack)->itemCount =
            static_cast<std::int32_t>(std::min<std::int64_t>(sum, std::numeric_limits<std::int32_t>::max()));
        // Copied: a slot may end its subscription from its callback.
        const std::vector<Listener> listeners = onChange;
        for (const Listener& listener : listeners)
            listener.callback();
        return true;
    }

    auto added = std::make_shared<Item>(item);
    items.push_back(added);
    auto hidden = std::find_if(pool.begin(), pool.end(), [](const ItemSlot* slot) { return !slot->transform.active; });
    if (hidden == pool.end()) {
        // Not pooled: a slot made here is never handed another stack.
        NewSlot(added);
        return true;
    }
    ItemSlot& slot = **hidden;
    auto place = std::find_if(grid.begin(), grid.end(), [&slot](const auto& entry) { return entry.get() == &slot; });
    // Moves the reused slot to the end to match the new stack's place in the item list: slots A,
    // B, C with B reused become A, C, B. Only the owning pointers move, so `slot` still refers to
    // the same object.
    std::rotate(place, place + 1, grid.end());
    slot.Init(added);
    slot.transform.active = true;
    return true;
}

// Compares pointers, not contents: another stack with the same values is left alone.
void Inventory::Remove(const std::shared_ptr<Item>& item) { std::erase(items, item); }

std::string Inventory::GetItemSprite(std::int32_t boostDuration, std::int32_t boostEffective) const {
    for (const ItemSprite& sprite : itemSprite) {
        if (sprite.boostDuration == boostDuration && sprite.boostEffective == boostEffective) return sprite.itemIcon;
    }
    return {};
}

bool Inventory::IsPooled(const ItemSlot& slot) const {
    return std::find(pool.begin(), pool.end(), &slot) != pool.end();
}

Inventory::Subscription Inventory::Subscribe(std::function<void()> callback) {
    // Numbers start at 1, which leaves 0 free for a slot to mean that it has no subscription yet.
    const Subscription id = nextSubscription++;
    onChange.push_back({id, std::move(callback)});
    return id;
}

void Inventory::Unsubscribe(Subscription subscription) {
    std::erase_if(onChange, [subscription](const Listener& listener) { return listener.id == subscription; });
}
