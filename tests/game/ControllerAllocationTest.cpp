// Counts the heap allocations of a cash change on a built mine. The replaced allocation functions
// serve the whole test program; they only count while a test asks them to.

#include <atomic>
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "game/Controller.h"
#include "support/GameHarness.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* Allocate(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }

namespace {

TEST(ControllerAllocationTest, ACashChangeOnABuiltMineAllocatesNothing) {
    testing_support::GameHarness h;
    Controller& game = h.StartGame();
    // A mine with a full block of shafts and its barrier, the buttons in their settled state.
    game.SetCash(1e9);
    for (int i = 0; i < 5; ++i)
        game.UnlockMineShaftWithCash();
    ASSERT_EQ(game.MineShafts().size(), 5U);
    game.SetCash(1);

    allocations = 0;
    counting = true;
    for (int i = 0; i < 100; ++i)
        game.SetCash(i % 2 == 0 ? 3 : -2);
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
}

} // namespace
