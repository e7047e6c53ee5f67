#pragma once
// The player's inventory of boost and cash items, shared by every mine.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Records.h"
#include "core/SavedPiece.h"
#include "ui/GUIButton.h"

class Boost;
class ItemSlot;

// Keeps the received items until the player uses them, stacking equal ones, and the grid of
// slots the inventory popup shows them in.
class Inventory final : public SavedPiece {
public:
    // The icons of one kind of item.
    struct ItemSprite {
        ItemTYPE itemTYPE = ItemTYPE::BoostIncome;
        std::string itemIcon;
        std::string boostIcon;
        std::int32_t boostDuration = 0;
        std::int32_t boostEffective = 0;
        float instantCashFactor = 0;
    };

    // A callback's place in `onChange`, to end it by.
    using Subscription = std::uint64_t;

    // The inventory of the running main mine, or nullptr.
    static Inventory* instance;

    Inventory();
    ~Inventory() override;
    // The slots point at their inventory.
    Inventory(const Inventory&) = delete;
    Inventory& operator=(const Inventory&) = delete;

    // The boost a used item starts; the controller binds it once.
    void Bind(Boost& target);
    Boost* GetBoost() const { return boost; }

    // The stacks in the order they were received; the controller saves them as the game's item
    // list. Setting them builds the grid anew, one slot per stack.
    const std::vector<std::shared_ptr<Item>>& Items() const { return items; }
    // Taken by value: the list given may be the inventory's own.
    void SetItems(std::vector<std::shared_ptr<Item>> value);
    // The inventory is the game's, shared by every mine. Older saves kept one per mine: the
    // shared one gathers them in mine order.
    void Load(Database::Data& data) override;
    void Save(Database::Data& data) const override { data.itemList = Values(items); }

    // A received item: joins an equal stack (a boost item of the same duration and strength, a
    // cash item of the same amount; other kinds never join) or becomes a new stack at the end
    // of the grid. An item of no count is refused; false when nothing was stored.
    bool Add(const Item& item);
    // Drops a used-up stack; its slot stays where it is.
    void Remove(const std::shared_ptr<Item>& item);
    // The icon of a boost item of that duration and strength; empty when the table has none.
    std::string GetItemSprite(std::int32_t boostDuration, std::int32_t boostEffective) const;

    // The grid's slots in the order the popup shows them, hidden ones included.
    const std::vector<std::unique_ptr<ItemSlot>>& Slots() const { return grid; }
    // Whether the slot was made for a loaded stack, and so may take a new stack once hidden.
    bool IsPooled(const ItemSlot& slot) const;

    // Told whenever a stack's count grows through Add. The subscription ends with Unsubscribe.
    Subscription Subscribe(std::function<void()> callback);
    void Unsubscribe(Subscription subscription);

    // One icon for every boost item the game grants.
    static std::vector<ItemSprite> DefaultItemSprites();

    std::vector<ItemSprite> itemSprite;
    // The HUD's inventory button and the popup's close button; the controller opens and closes.
    GUIButton inventoryButton;
    GUIButton closeButton;

private:
    ItemSlot& NewSlot(const std::shared_ptr<Item>& item);

    std::vector<std::shared_ptr<Item>> items;
    Boost* boost = nullptr;
    struct Listener {
        Subscription id;
        std::function<void()> callback;
    };
    // Declared before the grid: a slot ends its subscription when it is destroyed.
    std::vector<Listener> onChange;
    Subscription nextSubscription = 1;
    std::vector<std::unique_ptr<ItemSlot>> grid;
    // The slots built for the loaded stacks, in the order they were built.
    std::vector<ItemSlot*> pool;
};
