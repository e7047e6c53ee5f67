/*
 * Keeps the main game's progress in memory and moves it to and from the store as JSON. On loading,
 * slot hands a text to FromText, which parses it, converts it and checks its values before the
 * result replaces data. On saving, SetData replaces data first and then passes its text to slot.
 * The first Database built registers itself as the live one and loads at once; a later one returns
 * from its constructor before either step.
 */
#include "core/Database.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/KeyValueStore.h"
#include "engine/Log.h"

// Holds no ownership: the live object sets it in its constructor and clears it in its destructor.
Database* Database::instance = nullptr;

// Resets field by field, because assigning a new Mine would also wipe resetCount. A field added to
// Mine needs a line here too, or its old value survives the reset.
void Database::Mine::Initialize() {
    idleCash = 0;
    offline.clear();
    fenceIndex = 0;
    adsBoostRemaining = 0;
    elevatorRecruitment = 0;
    warehouseRecruitment = 0;
    mineShaftRecruitment = 0;
    itemList.clear();
    profile.clear();
    itemBoost.clear();
    // With this list empty, CheckMine returns before it reaches the stations, so the default
    // elevator and warehouse set below need not meet its level and speed rules.
    mineShaft.clear();
    fence = {};
    elevator = {};
    warehouse = {};
    // A fresh mine has no offer waiting.
    offlineOffer = 0;
    offlineOfferFactor = 0;
    offlineOfferTime = 0;
    recollectCash = 0;
    recollectTime = 0;
}

void Database::Data::Initialize() {
    foreverBoost = 1;
    idleCashBoost = 1;
    // Adds to the total where the lines around it assign: a zeroed record gets 2, but a second
    // call on the same record would give 4. Hence the record must be zeroed first.
    totalLevel += 2;
    // Makes the list present but empty. Left unset, it would look like an old save whose inventory
    // has yet to be rebuilt.
    itemList.emplace();
    cards.emplace();
    collectible = {};
    collectible.Initialize();
    Mine first;
    first.Initialize();
    mine = {first};
}

// Members are built in the order the class declares them, so slot, declared last, can use dataName
// once the argument has been moved into it. Declaring slot earlier would hand it a string not yet
// built.
Database::Database(engine::KeyValueStore& store_, const engine::Clock& clock_, std::string dataName_)
    : store(store_), dataName(std::move(dataName_)),
      slot(store_, clock_, dataName,
           GuardedText::Words{.noun = "saved game", .owner = "game", .fresh = "a new game starts"}) {
    if (instance) return;
    instance = this;
    Load();
}

// The test matters for a duplicate: destroying it must not unregister the live store.
Database::~Database() {
    if (instance == this) instance = nullptr;
}

namespace {
// Room for a late game in one go: its text grows no further while it is written.
constexpr std::size_t kExpectedSaveBytes = std::size_t{32} * 1024;
} // namespace

std::string Database::ToText(const Data& value) { return engine::ToJsonText(value, kExpectedSaveBytes); }

namespace {

// What a saved game may hold and still be played: a value outside these is a damaged save, not a
// game to start from (a speed of 0 would stop a worker for ever, a negative load would pour ore
// out of nothing, a count of a hundred million miners would fill the memory, a level at the top
// of its range would overflow with the next upgrade).
constexpr std::int32_t kMaxLevel = 1'000'000;
constexpr std::int32_t kMaxWorkers = 1'000;
constexpr std::size_t kMaxShafts = 1'000;
constexpr std::size_t kMaxListed = 100'000;
// Two counts at this limit still add up within 32 bits: 2,000,000,000 is below 2,147,483,647.
constexpr std::int32_t kMaxCount = 1'000'000'000;
constexpr std::int32_t kMaxMultiplier = 1'000'000;

// The path spells the way from the top of the record, as in "mine[0].fence.duration", so the error
// names the exact entry.
[[noreturn]] void Refuse(const std::string& path, const std::string& rule) { throw engine::JsonError(path, rule); }

// The isfinite test is needed for NaN, which is neither below nor equal to 0 and would pass the
// other two. Zero itself is accepted unless aboveZero is set.
void Finite(const std::string& path, double value, bool aboveZero) {
    if (!std::isfinite(value) || value < 0 || (aboveZero && value == 0))
        Refuse(path, fmt::format("must be a finite number {} 0, got {}", aboveZero ? "above" : "of at least", value));
}

// Both ends are allowed. The 64-bit parameters take the 32-bit fields and limits without loss.
void InRange(const std::string& path, std::int64_t value, std::int64_t least, std::int64_t most) {
    if (value < least || value > most) Refuse(path, fmt::format("must be from {} to {}, got {}", least, most, value));
}

void Listed(const std::string& path, std::size_t size, std::size_t most) {
    if (size > most) Refuse(path, fmt::format("may hold at most {} entries, holds {}", most, size));
}

// Only the two speeds must be above 0; cash, capacity and extraction may be 0, and so may the
// number of miners, while levels start at 1.
void CheckShaft(const std::string& path, const MineShaftProperties& shaft) {
    InRange(path + ".level", shaft.level, 1, kMaxLevel);
    InRange(path + ".miners", shaft.miners, 0, kMaxWorkers);
    Finite(path + ".cash", shaft.cash, false);
    Finite(path + ".miningSpeed", shaft.miningSpeed, true);
    Finite(path + ".workerCapacity", shaft.workerCapacity, false);
    Finite(path + ".totalExtraction", shaft.totalExtraction, false);
    Finite(path + ".walkingSpeed", shaft.walkingSpeed, true);
}

void CheckMine(const std::string& path, const Database::Mine& mine) {
    Finite(path + ".idleCash", mine.idleCash, false);
    InRange(path + ".fenceIndex", mine.fenceIndex, 0, kMaxCount);
    InRange(path + ".resetCount", mine.resetCount, 0, kMaxCount);
    InRange(path + ".adsBoostRemaining", mine.adsBoostRemaining, 0, kMaxCount);
    InRange(path + ".elevatorRecruitment", mine.elevatorRecruitment, 0, kMaxCount);
    InRange(path + ".warehouseRecruitment", mine.warehouseRecruitment, 0, kMaxCount);
    InRange(path + ".mineShaftRecruitment", mine.mineShaftRecruitment, 0, kMaxCount);
    Listed(path + ".profile", mine.profile.size(), kMaxListed);
    Listed(path + ".itemList", mine.itemList.size(), kMaxListed);
    Listed(path + ".itemBoost", mine.itemBoost.size(), kMaxListed);
    // The length is judged before the loop below, so an oversized list is refused without visiting
    // its entries.
    Listed(path + ".mineShaft", mine.mineShaft.size(), kMaxShafts);
    for (std::size_t i = 0; i < mine.itemBoost.size(); ++i) {
        const std::string at = fmt::format("{}.itemBoost[{}]", path, i);
        InRange(at + ".boostRemaining", mine.itemBoost[i].boostRemaining, 0, kMaxCount);
        InRange(at + ".boostMaintant", mine.itemBoost[i].boostMaintant, 0, kMaxCount);
        InRange(at + ".boostEffective", mine.itemBoost[i].boostEffective, 0, kMaxMultiplier);
    }
    const FenceProperties& fence = mine.fence;
    InRange(path + ".fence.duration", fence.duration, 0, kMaxCount);
    InRange(path + ".fence.remaining", fence.remaining, 0, kMaxCount);
    InRange(path + ".fence.reduced", fence.reduced, 0, kMaxCount);
    InRange(path + ".fence.superCashPrice", fence.superCashPrice, 0, kMaxCount);
    Finite(path + ".fence.cashPrice", fence.cashPrice, false);
    // A mine without shafts starts its stations afresh; with shafts it plays the saved ones.
    if (mine.mineShaft.empty()) return;
    for (std::size_t i = 0; i < mine.mineShaft.size(); ++i)
        CheckShaft(fmt::format("{}.mineShaft[{}]", path, i), mine.mineShaft[i]);
    const ElevatorProperties& elevator = mine.elevator;
    InRange(path + ".elevator.level", elevator.level, 1, kMaxLevel);
    Finite(path + ".elevator.load", elevator.load, false);
    Finite(path + ".elevator.cash", elevator.cash, false);
    Finite(path + ".elevator.loadingSpeed", elevator.loadingSpeed, true);
    Finite(path + ".elevator.totalTransportation", elevator.totalTransportation, false);
    Finite(path + ".elevator.movementSpeed", elevator.movementSpeed, true);
    const WarehouseProperties& warehouse = mine.warehouse;
    InRange(path + ".warehouse.level", warehouse.level, 1, kMaxLevel);
    InRange(path + ".warehouse.transporter", warehouse.transporter, 0, kMaxWorkers);
    Finite(path + ".warehouse.walkingSpeed", warehouse.walkingSpeed, true);
    Finite(path + ".warehouse.loadingSpeed", warehouse.loadingSpeed, true);
    Finite(path + ".warehouse.loadPerTransporter", warehouse.loadPerTransporter, false);
    Finite(path + ".warehouse.totalTransportation", warehouse.totalTransportation, false);
}

} // namespace

// Stops at the first broken rule, since each helper throws, so the error names one field even when
// several are bad.
void Database::Check(const Data& data) {
    Finite("cash", data.cash, false);
    // The upper limit is the field's own maximum, so in effect only a negative amount is refused.
    InRange("superCash", data.superCash, 0, std::numeric_limits<std::int32_t>::max());
    InRange("foreverBoost", data.foreverBoost, 0, kMaxMultiplier);
    InRange("idleCashBoost", data.idleCashBoost, 0, kMaxMultiplier);
    InRange("dailyGifts", data.dailyGifts, 0, kMaxCount);
    InRange("totalLevel", data.totalLevel, 0, kMaxCount);
    InRange("totalLvlBeforeReset", data.totalLvlBeforeReset, 0, kMaxCount);
    Listed("mine", data.mine.size(), 16);
    for (std::size_t i = 0; i < data.mine.size(); ++i)
        CheckMine(fmt::format("mine[{}]", i), data.mine[i]);
    // An absent list is accepted, as older saves may lack it.
    if (data.itemList) {
        Listed("itemList", data.itemList->size(), kMaxListed);
        for (std::size_t i = 0; i < data.itemList->size(); ++i) {
            const Item& item = (*data.itemList)[i];
            const std::string at = fmt::format("itemList[{}]", i);
            InRange(at + ".itemCount", item.itemCount, 0, kMaxCount);
            InRange(at + ".boostDuration", item.boostDuration, 0, kMaxCount);
            InRange(at + ".boostEffective", item.boostEffective, 0, kMaxMultiplier);
            Finite(at + ".instantCash", item.instantCash, false);
        }
    }
    if (data.cards) Listed("cards", data.cards->size(), kMaxListed);
}

Database::Data Database::FromText(const std::string& text) {
    auto json = engine::ParseJson(text);
    // An array or a bare number is valid JSON too, so it is refused here, before the conversion;
    // the empty path stands for the record itself.
    if (!json.is_object()) throw engine::JsonError("", "a saved game must be a JSON object");
    Data data = engine::FromJson<Data>(json);
    Check(data);
    return data;
}

void Database::Load() {
    // FromText throws before the assignment takes place, so a refused text leaves data as it was.
    if (slot.Load([this](const std::string& text) { data = FromText(text); })) {
        // Kept in two places because they end differently: TakeNotice empties notice once it is
        // shown, while loadProblem stays until Reload.
        if (slot.Problem()) loadProblem = notice = slot.Problem();
        return;
    }
    // Nothing saved yet gives a zero record, which the controller turns into a new game; a save
    // that could not be read at all gives the same, and the player is told.
    data = {};
    if (slot.Problem()) loadProblem = notice = slot.Problem();
}

bool Database::SetData(const Data& value) {
    data = value;
    return slot.Write(ToText(data));
}

// The old loadProblem is dropped so that it is not reported against the newly read game. The
// notice is kept, so a message not yet shown survives unless Load sets another.
void Database::Reload() {
    if (!IsLive()) return;
    data = {};
    slot.Forget();
    loadProblem.reset();
    Load();
}

bool Database::FirstOpen() {
    // The presence of the key is the mark, not its value, so the 0 stored below counts as already
    // opened.
    if (store.HasKey(kFirstOpenKey)) return false;
    store.SetInt(kFirstOpenKey, 0);
    return true;
}
