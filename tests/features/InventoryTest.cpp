/*
 * Drives an inventory of stacked items together with its slots and a boost: loading, merging
 * received items, using them up and reusing hidden slots. The fixture binds the boost once; a test
 * then fills the grid through Load, acts through Add or a slot's Use, and reads back the item
 * list, the slot texts and the boost's entries. Load replaces the whole grid, so a slot reference
 * taken before it must not be used afterwards.
 */
#include "features/Inventory.h"

#include <memory>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "features/Boost.h"
#include "features/ItemSlot.h"

namespace {

// The fifth field, which holds the amount of a cash item, and the sixth stay zero for a boost.
Item BoostItem(std::int32_t count, std::int32_t duration, std::int32_t effective) {
    return {ItemTYPE::BoostIncome, count, duration, effective, 0, 0};
}

// An inventory bound to a boost that runs without a scene (nothing counts down).
class InventoryTest : public ::testing::Test {
protected:
    InventoryTest() { inventory.Bind(boost); }

    // Copies each item into a shared object of its own, so equal items in one list stay separate
    // stacks and later count changes never reach the caller's list.
    void Load(const std::vector<Item>& items) {
        std::vector<std::shared_ptr<Item>> shared;
        for (const Item& item : items)
            shared.push_back(std::make_shared<Item>(item));
        inventory.SetItems(std::move(shared));
    }
    // The checked at() throws on a missing index, which fails the test instead of reading past the
    // grid.
    ItemSlot& Slot(std::size_t index) { return *inventory.Slots().at(index); }
    // The counts of the shown slots, in grid order.
    std::vector<std::string> Shown() {
        std::vector<std::string> shown;
        for (const auto& slot : inventory.Slots())
            if (slot->transform.active) shown.push_back(slot->itemValue.text + " " + slot->itemCount.text);
        return shown;
    }

    // Declared before the inventory because members are destroyed in reverse order: the bound
    // boost outlives the inventory.
    Boost boost;
    Inventory inventory;
};

TEST_F(InventoryTest, LoadedStacksShowTheirDurationCountAndIcon) {
    Load({BoostItem(3, 1800, 2), BoostItem(1, 0, 3)});

    ASSERT_EQ(inventory.Slots().size(), 2U);
    EXPECT_EQ(Slot(0).itemValue.text, "30m");
    EXPECT_EQ(Slot(0).itemCount.text, "Left: 3");
    EXPECT_EQ(Slot(0).itemIcon, inventory.GetItemSprite(1800, 2));
    EXPECT_FALSE(Slot(0).itemIcon.empty());
    // A duration of 0 is shown as a boost without end, not as zero minutes.
    EXPECT_EQ(Slot(1).itemValue.text, "Forever");
    EXPECT_TRUE(inventory.IsPooled(Slot(0)));
    // A duration and strength without a picture give an empty name.
    EXPECT_EQ(inventory.GetItemSprite(1234, 7), "");
}

TEST_F(InventoryTest, EqualItemsStackAndOthersGetAStackOfTheirOwn) {
    struct Case {
        const char* name;
        Item received;
        // True when the received item must merge into a loaded stack, leaving three stacks;
        // otherwise it becomes the fourth.
        bool joins;
    };
    // The joining cash row differs from the loaded cash in its last field, 2 against 1, so that
    // field must not keep equal amounts apart.
    const Case cases[] = {
        {"boost of the same duration and strength", BoostItem(2, 1800, 2), true},
        {"boost of another duration", BoostItem(1, 3600, 2), false},
        {"boost of another strength", BoostItem(1, 1800, 3), false},
        {"cash of the same amount", {ItemTYPE::InstantCash, 1, 0, 0, 500, 2}, true},
        {"cash of another amount", {ItemTYPE::InstantCash, 1, 0, 0, 600, 2}, false},
        {"super cash never joins", {ItemTYPE::SuperCash, 1, 0, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load({BoostItem(1, 1800, 2), {ItemTYPE::InstantCash, 1, 0, 0, 500, 1}, {ItemTYPE::SuperCash, 1, 0, 0, 0, 0}});
        int changes = 0;
        // Subscribing after Load keeps the loading itself out of the count.
        const Inventory::Subscription subscription = inventory.Subscribe([&changes] { ++changes; });

        EXPECT_TRUE(inventory.Add(c.received));

        EXPECT_EQ(inventory.Items().size(), c.joins ? 3U : 4U);
        EXPECT_EQ(inventory.Slots().size(), c.joins ? 3U : 4U);
        // Subscribers hear once about a merge and nothing about a new stack.
        EXPECT_EQ(changes, c.joins ? 1 : 0);
        if (c.joins) {
            const std::size_t stack = c.received.itemTYPE == ItemTYPE::BoostIncome ? 0 : 1;
            // Loaded stacks hold one item, so the boost row ends at 1 + 2 = 3 and its slot reads
            // "Left: 3".
            EXPECT_EQ(inventory.Items()[stack]->itemCount, 1 + c.received.itemCount);
            EXPECT_EQ(Slot(stack).itemCount.text, fmt::format("Left: {}", 1 + c.received.itemCount));
        }
        // The callback refers to this iteration's counter, so it has to go before the counter
        // does.
        inventory.Unsubscribe(subscription);
    }
}

TEST_F(InventoryTest, AnItemOfNoCountIsRefused) {
    for (std::int32_t count : {0, -2}) {
        EXPECT_FALSE(inventory.Add(BoostItem(count, 1800, 2)));
        EXPECT_TRUE(inventory.Items().empty());
    }
}

TEST_F(InventoryTest, TheLastItemHidesItsSlotAndTheNextNewStackTakesItAtTheEnd) {
    Load({BoostItem(1, 1800, 2), BoostItem(2, 3600, 3)});
    // Kept as a pointer because the slot's index changes from 0 to 1 when it is reused.
    ItemSlot* first = &Slot(0);

    first->Use();
    EXPECT_FALSE(first->transform.active);
    EXPECT_EQ(first->GetItem(), nullptr);
    EXPECT_EQ(inventory.Items().size(), 1U);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"1h Left: 2"}));

    inventory.Add(BoostItem(4, 7200, 5));

    ASSERT_EQ(inventory.Slots().size(), 2U);
    EXPECT_EQ(&Slot(1), first);
    EXPECT_TRUE(first->transform.active);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"1h Left: 2", "2h Left: 4"}));

    // With no hidden pooled slot left, a new stack gets a slot of its own, which is never reused.
    inventory.Add(BoostItem(1, 14400, 2));
    ASSERT_EQ(inventory.Slots().size(), 3U);
    ItemSlot& extra = Slot(2);
    EXPECT_FALSE(inventory.IsPooled(extra));
    extra.Use();
    inventory.Add(BoostItem(1, 28800, 2));
    // The emptied extra slot stays in the list: two pooled slots, the extra one and the newest
    // make four.
    EXPECT_EQ(inventory.Slots().size(), 4U);
    EXPECT_FALSE(extra.transform.active);
}

TEST_F(InventoryTest, UsingAnItemStartsOrExtendsTheBoostOfItsStrength) {
    boost.AddItemBoost({.boostMaintant = 600, .boostRemaining = 400, .boostEffective = 2});
    Load({BoostItem(2, 1800, 2), BoostItem(1, 3600, 3)});

    Slot(0).Use();
    Slot(1).Use();

    ASSERT_EQ(boost.itemBoost.size(), 2U);
    // The running boost gains the item's duration, 400 + 1800 = 2200, while its full length stays
    // 600.
    EXPECT_EQ(*boost.itemBoost[0], (ItemBoost{.boostMaintant = 600, .boostRemaining = 2200, .boostEffective = 2}));
    EXPECT_EQ(*boost.itemBoost[1], (ItemBoost{.boostMaintant = 3600, .boostRemaining = 3600, .boostEffective = 3}));
    // Boosts of different strength run side by side and add up: 2 + 3 = 5.
    EXPECT_FLOAT_EQ(boost.BoostEffective(), 5);
    EXPECT_EQ(Slot(0).itemCount.text, "Left: 1");
    EXPECT_EQ(inventory.Items()[0]->itemCount, 1);
}

TEST_F(InventoryTest, OnlyBoostItemsCanBeUsed) {
    // The second item is a boost by type, but its strength of 0 makes it as unusable as the cash.
    Load({{ItemTYPE::InstantCash, 1, 0, 0, 500, 1}, BoostItem(1, 1800, 0)});

    Slot(0).Use();
    Slot(1).Use();

    EXPECT_EQ(inventory.Items().size(), 2U);
    EXPECT_TRUE(boost.itemBoost.empty());
    EXPECT_EQ(Slot(0).itemCount.text, "Left: 1");
}

TEST_F(InventoryTest, SlotsOfAnEarlierGridHearNothingOnceItIsRebuilt) {
    Load({BoostItem(1, 1800, 2)});
    Load({BoostItem(1, 1800, 2)});

    // Stacking tells the live slots only; a destroyed slot's callback would touch freed memory.
    inventory.Add(BoostItem(1, 1800, 2));

    EXPECT_EQ(Slot(0).itemCount.text, "Left: 2");
}

} // namespace
