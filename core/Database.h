#pragma once
// The store of the main game's progress: holds the one state record for the whole run, reads it
// once at start and writes it whole, as JSON, whenever a controller hands it back.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/GuardedText.h"
#include "core/Records.h"

namespace engine {
class Clock;
class KeyValueStore;
} // namespace engine

// The code's Database is the player's saved game and the store it is written to.
class Database {
public:
    // One mine's saved state. Its index in the mine list equals its Mineral value.
    struct Mine {
        double idleCash = 0;
        std::string offline;
        std::int32_t fenceIndex = 0;
        std::int32_t resetCount = 0;
        std::int32_t adsBoostRemaining = 0;
        std::int32_t elevatorRecruitment = 0;
        std::int32_t warehouseRecruitment = 0;
        std::int32_t mineShaftRecruitment = 0;
        std::vector<Profile> profile;
        FenceProperties fence;
        // Inventory of older saves, read only to fill an absent shared inventory.
        std::vector<Item> itemList;
        std::vector<ItemBoost> itemBoost;
        ElevatorProperties elevator;
        WarehouseProperties warehouse;
        std::vector<MineShaftProperties> mineShaft;
        // The welcome-back offer still waiting in its popup when the mine was saved: its amount
        // (0 when none), 2 once a video doubled it, and the time away it was reckoned for. The
        // next start pays it or offers it again, so quitting with the popup open loses nothing.
        double offlineOffer = 0;
        std::int32_t offlineOfferFactor = 0;
        std::int32_t offlineOfferTime = 0;
        // The collect-again offer running when the mine was saved: its amount (0 when none) and
        // the seconds it had left then. The next start offers it again for what is left after
        // the time away, so a quit or a crash with the offer on screen loses nothing.
        double recollectCash = 0;
        std::int32_t recollectTime = 0;

        // A fresh mine; resetCount is kept, since prestige keeps and then raises it.
        void Initialize();
        bool operator==(const Mine&) const = default;
    };

    // The whole game. Lists that old saves may lack are optional so loading can tell
    // "absent" (to be rebuilt) from "empty".
    struct Data {
        double cash = 0;
        bool pigGift = false;
        bool mission = false;
        std::int32_t superCash = 0;
        std::int32_t targetMine = 0;
        std::int32_t dailyGifts = 0;
        std::int32_t foreverBoost = 0;
        std::int32_t idleCashBoost = 0;
        std::string lastGift;
        std::vector<Mine> mine;
        std::optional<std::vector<Item>> itemList;
        std::optional<std::vector<ManagerCard>> cards;
        SkillBuilderProperties skill;
        DailyMissionProperties quest;
        CollectibleProperties collectible;
        std::int32_t totalLevel = 0;
        std::int32_t totalLvlBeforeReset = 0;
        std::optional<StatisticsProperties> statistics;

        // Turns a zeroed record (cash already set to the starting cash) into a new game.
        void Initialize();
        bool operator==(const Data&) const = default;
    };

    static constexpr const char* kDefaultDataName = "OrefallData";
    static constexpr const char* kFirstOpenKey = "FirstOpen";

    // The live store of this run, or nullptr before the start-up scene made one.
    static Database* instance;

    // Becomes the live store and reads the saved game, unless a live store already exists: then
    // this object is a duplicate that reads and writes nothing (IsLive() is false) and the
    // owner discards it; the live store keeps its state.
    Database(engine::KeyValueStore& store, const engine::Clock& clock, std::string dataName = kDefaultDataName);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    bool IsLive() const { return instance == this; }

    Data GetData() const { return data; }
    // Replaces the state and writes it at once, keeping the previous copy as the fallback for
    // a save that is later found damaged. A store that cannot be written (the disk full, another
    // program holding the file) leaves the state in memory, unsaved, and says false; the next
    // call writes the newest state.
    bool SetData(const Data& value);
    // The text of the state that could not be written, while the last write failed; and why.
    const std::optional<std::string>& Unsaved() const { return slot.Unsaved(); }
    const std::string& WriteProblem() const { return slot.WriteProblem(); }
    // True exactly once per installation.
    bool FirstOpen();
    // Reads the saved game again from the store, as at start: a backup or an imported game has
    // replaced it there. A live store only.
    void Reload();

    // Set when the saved game could not be read and an older copy (or a new game) was used;
    // says where the unreadable text was kept. The game shows it to the player.
    const std::optional<std::string>& LoadProblem() const { return loadProblem; }
    // What the player is to be told when the game opens (a save that could not be read, a
    // rescued game): given once, then nothing until something new is added.
    std::optional<std::string> TakeNotice() {
        auto told = std::move(notice);
        notice.reset();
        return told;
    }
    void AddNotice(const std::string& text) { notice = notice ? *notice + " " + text : text; }

    const std::string& DataName() const { return dataName; }
    std::string PreviousKey() const { return slot.PreviousKey(); }

    static std::string ToText(const Data& value);
    // Throws engine::JsonError when the text is not a readable save, or holds a value the game
    // cannot run (see Check).
    static Data FromText(const std::string& text);
    // Throws engine::JsonError naming the field and the rule when a value is outside what the
    // game can run: a speed of 0 or below, a negative or endless amount, a count or level past
    // any the game reaches.
    static void Check(const Data& data);

    // How many damaged copies are kept aside at most; the oldest goes first.
    static constexpr std::size_t kKeptDamagedCopies = GuardedText::kKeptDamagedCopies;

    Data data;

private:
    void Load();

    engine::KeyValueStore& store;
    std::string dataName;
    std::optional<std::string> loadProblem;
    std::optional<std::string> notice;
    GuardedText slot;
};

OREFALL_JSON_RECORD(Database::Mine, idleCash, offline, fenceIndex, resetCount, adsBoostRemaining, elevatorRecruitment,
                    warehouseRecruitment, mineShaftRecruitment, profile, fence, itemList, itemBoost, elevator,
                    warehouse, mineShaft, offlineOffer, offlineOfferFactor, offlineOfferTime, recollectCash,
                    recollectTime)
OREFALL_JSON_RECORD(Database::Data, cash, pigGift, mission, superCash, targetMine, dailyGifts, foreverBoost,
                    idleCashBoost, lastGift, mine, itemList, cards, skill, quest, collectible, totalLevel,
                    totalLvlBeforeReset, statistics)
