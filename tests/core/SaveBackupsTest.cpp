/*
 * Exercises the export line and the rotating backups of a saved game against an in-memory store
 * and a hand-driven clock. A store is captured into an archive, encoded as one line, and decoded
 * again for an import or a restore. The tests compare whole stores before and after, because a
 * refused line must change nothing, while an accepted one replaces the game and first keeps the
 * old one as a backup.
 */
#include "core/SaveBackups.h"

#include <map>
#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "core/Database.h"
#include "engine/DateTime.h"
#include "engine/KeyValueStore.h"
#include "engine/MemoryStore.h"

namespace {

// Some packed lines below spell this key out as OrefallData, so they have to change together with
// it.
const std::string kMain = Database::kDefaultDataName;

// Builds the text of a fresh game that differs just in cash and in the first mine's reset count,
// so a test can recognise a particular save by its numbers.
std::string GameWith(double cash, std::int32_t prestiges = 0) {
    Database::Data data;
    data.Initialize();
    data.cash = cash;
    data.mine[0].resetCount = prestiges;
    return Database::ToText(data);
}

// The main save must be present, since the result of GetText is dereferenced unchecked.
double CashIn(const engine::KeyValueStore& store) { return Database::FromText(*store.GetText(kMain)).cash; }

// Every key and value of a store, to tell that nothing changed.
std::map<std::string, std::variant<std::string, std::int64_t>> Everything(const engine::KeyValueStore& store) {
    std::map<std::string, std::variant<std::string, std::int64_t>> all;
    for (const auto& key : store.Keys()) {
        // Text is tried first, and a key without text is taken to hold an integer, so the two
        // kinds stay distinct in the comparison.
        if (auto text = store.GetText(key)) {
            all.emplace(key, *text);
        } else {
            all.emplace(key, *store.GetInt(key));
        }
    }
    return all;
}

// Counts the keys that begin with the prefix; rfind with position 0 can match at the very start
// only.
std::size_t Count(const engine::KeyValueStore& store, const std::string& prefix) {
    std::size_t n = 0;
    for (const auto& key : store.Keys())
        n += key.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
}

// A game with something set in every corner of the record, and switches of both kinds beside it.
void FillRichGame(engine::KeyValueStore& store) {
    Database::Data data;
    data.Initialize();
    data.cash = 1.5e18;
    data.superCash = 777;
    data.pigGift = true;
    data.mission = true;
    data.targetMine = 1;
    data.dailyGifts = 4;
    data.lastGift = "2026-01-01 10:00:00";
    data.totalLevel = 321;
    data.totalLvlBeforeReset = 300;
    data.quest.cashBonus = 12345;
    Database::Mine second;
    second.Initialize();
    second.resetCount = 7;
    second.offline = "2026-01-01 11:00:00";
    second.offlineOffer = 99.25;
    second.offlineOfferFactor = 2;
    data.mine.push_back(second);
    data.itemList->push_back(Item{});
    data.cards->push_back(ManagerCard{});
    store.SetText(kMain, Database::ToText(data));
    store.SetInt("Tutorial", 8);
    // A stored zero has to survive the round trip as a present key, not vanish as if it were
    // unset.
    store.SetInt("Music_Check", 0);
    store.SetText("LastWatchAds", "2026-01-01 09:00:00");
    // JSON kept as text: its quotes must come back unchanged from inside the archive's own JSON.
    store.SetText("EventData", "{\"anything\":[1,2,3]}");
}

TEST(SaveArchiveTest, AnExportReadsBackToEveryKeyAndFieldButTheSafetyCopies) {
    engine::MemoryStore store;
    FillRichGame(store);
    // These three keys are the safety copies an export leaves out, so a store of eight keys gives
    // five entries.
    store.SetText(kMain + ".previous", GameWith(1));
    store.SetText(kMain + ".damaged 2026-01-01 00:00:00", "{");
    store.SetText("Backup hourly 2026-01-01 00:00:00", "old");
    const SaveArchive archive = SaveArchive::Capture(store, "2026-01-02 03:04:05");
    const std::string line = archive.Encode();
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_EQ(line.rfind("OREFALL1.", 0), 0u) << line;

    // Spaces and a line ending around the line, as pasting may add, are tolerated by Decode.
    const SaveArchive back = SaveArchive::Decode("  " + line + "\r\n", kMain);
    EXPECT_EQ(back, archive);
    EXPECT_EQ(back.made, "2026-01-02 03:04:05");
    EXPECT_EQ(back.entries.size(), 5u) << "the main save, the event save and three switches";
    EXPECT_EQ(std::get<std::string>(back.entries.at(kMain)), *store.GetText(kMain));
    EXPECT_EQ(std::get<std::int64_t>(back.entries.at("Music_Check")), 0);
    EXPECT_EQ(Database::FromText(std::get<std::string>(back.entries.at(kMain))),
              Database::FromText(*store.GetText(kMain)));
}

TEST(SaveArchiveTest, EveryDamagedLineIsRefusedWithWhatIsWrongAndTheStoreStaysAsItWas) {
    engine::MemoryStore store;
    FillRichGame(store);
    engine::ManualClock clock;
    SaveBackups backups(store, clock, kMain);
    const std::string good = backups.Export();
    // Taken after the export, so the comparisons below cover the imports alone.
    const auto before = Everything(store);

    std::string altered = good;
    // Swaps one character for a different one and keeps the length, so the damage shows in the
    // checksum and not as a cut line.
    altered[altered.size() / 2] = altered[altered.size() / 2] == 'A' ? 'B' : 'A';
    std::string sized = good;
    // The prefix OREFALL1. fills indexes 0 to 8, so index 9 is the first digit of the size. The
    // replacement always differs from it: 9 becomes 8, anything else becomes 9.
    sized.replace(9, 1, sized[9] == '9' ? "8" : "9");
    // The 200 brackets sit inside a string, so the archive's own content is shallow and parses;
    // the depth is met when the main save itself is read.
    std::string deep = "{\"made\":\"2026-01-01 00:00:00\",\"texts\":{\"" + kMain + "\":\"";
    deep += std::string(200, '[') + std::string(200, ']') + "\"},\"numbers\":{}}";
    const std::string nested = std::string(100, '[') + std::string(100, ']');
    struct Case {
        const char* name;
        std::string line;
        // A fragment the error message must contain, which shows that the line was refused for the
        // intended reason.
        const char* told;
    };
    // The early cases break the line around the content: prefix, format, size, length or checksum.
    // Those built with Pack have a valid wrapping, so they get past the checksum and are refused
    // for what they contain.
    const std::vector<Case> cases = {
        {"empty", "", "empty"},
        {"not ours", "hello world", "does not start"},
        {"cut in the payload", good.substr(0, good.size() / 2), "cut short"},
        {"cut by one character", good.substr(0, good.size() - 1), "cut short"},
        {"a piece cut from the middle", good.substr(0, 30) + good.substr(40), "checksum"},
        {"an altered byte", altered, "checksum"},
        {"an altered size", sized, "checksum"},
        {"a newer format", "OREFALL2" + good.substr(8), "format 2"},
        {"an absurd format", "OREFALL99999999999999999999999.1.AAAA.00000000", "format"},
        {"an absurd size", "OREFALL1.99999999999.AAAA.00000000", "more than any game"},
        {"a size past the number's range", "OREFALL1.999999999999999999999999.AAAA.00000000", "not a number"},
        {"a line past any game", std::string(SaveArchive::kMaxLineBytes + 1, 'A'), "more than any game"},
        {"deep nesting of the content", SaveArchive::Pack(nested), "not readable"},
        {"deep nesting of the main save", SaveArchive::Pack(deep), "cannot be played"},
        {"no main save", SaveArchive::Pack(R"({"made":"2026-01-01 00:00:00","texts":{},"numbers":{}})"),
         "no main save"},
        {"a field the loader refuses",
         SaveArchive::Pack(R"({"made":"2026-01-01 00:00:00","texts":{"OrefallData":"{\"cash\":-5}"},"numbers":{}})"),
         "cash"},
        {"a backup key smuggled in",
         SaveArchive::Pack(
             R"({"made":"2026-01-01 00:00:00","texts":{"Backup hourly x":"y","OrefallData":"{}"},"numbers":{}})"),
         "no game has"},
        {"a number that is not whole",
         SaveArchive::Pack(R"({"made":"2026-01-01 00:00:00","texts":{"OrefallData":"{}"},"numbers":{"n":1.5}})"),
         "whole number"},
        {"no date", SaveArchive::Pack(R"({"texts":{"OrefallData":"{}"},"numbers":{}})"), "lacks"},
    };
    for (const Case& c : cases) {
        try {
            backups.Import(c.line);
            // Not fatal, so the remaining cases still run.
            ADD_FAILURE() << c.name << " was imported";
        } catch (const SaveArchiveError& e) {
            EXPECT_NE(std::string(e.what()).find(c.told), std::string::npos) << c.name << ": " << e.what();
        }
        // This covers backup keys too: a refused import must not even leave a backup of the game
        // it would have replaced.
        EXPECT_EQ(Everything(store), before) << c.name;
    }
}

TEST(SaveBackupsTest, EachKindRotatesThroughItsNewestFewAndTheDayKeepsItsFirstHour) {
    engine::MemoryStore store;
    // Starting at 00:30, 120 hourly steps cover exactly five calendar days, the last backup
    // falling on 5 March at 23:30.
    engine::ManualClock clock(*engine::DateTime::FromCivil(2026, 3, 1, 0, 30, 0));
    SaveBackups backups(store, clock, kMain);
    EXPECT_EQ(backups.Make(SaveBackups::Kind::Hourly), "") << "no game yet, nothing to back up";
    EXPECT_TRUE(store.Keys().empty());

    // Five days of hourly backups, and a game that changes between them.
    for (int hour = 0; hour < 120; ++hour) {
        // The cash equals the hour's number, so each surviving backup tells when it was made.
        store.SetText(kMain, GameWith(hour));
        backups.Make(SaveBackups::Kind::Hourly);
        clock.Advance(3600);
    }
    // The clock now stands at 6 March 00:30. Ten prestiges a minute apart must push out older
    // prestige backups only, and they start no daily backup for the new day.
    for (int prestige = 1; prestige <= 10; ++prestige) {
        store.SetText(kMain, GameWith(1000 + prestige, prestige));
        backups.Make(SaveBackups::Kind::Prestige);
        clock.Advance(60);
    }
    EXPECT_EQ(Count(store, "Backup hourly "), 6u);
    EXPECT_EQ(Count(store, "Backup daily "), 3u);
    EXPECT_EQ(Count(store, "Backup prestige "), 3u);
    // The game itself plus twelve backups, so rotation leaves no stray keys behind.
    EXPECT_EQ(store.Keys().size(), 1u + 6 + 3 + 3);

    const auto list = backups.List();
    ASSERT_EQ(list.size(), 12u);
    // Newest first: the last prestige, with its cash and count.
    EXPECT_EQ(list.front().kind, SaveBackups::Kind::Prestige);
    EXPECT_EQ(list.front().cash, 1010);
    EXPECT_EQ(list.front().prestiges, 10);
    EXPECT_EQ(list.front().mine, "Gold");
    // The hourly ones are the last six hours; the daily ones the first hour of the last three days.
    std::vector<double> hourly;
    // The daily backups are told apart by their time, since the first hour of each day is what has
    // to be kept.
    std::vector<std::string> daily;
    for (const auto& entry : list) {
        if (entry.kind == SaveBackups::Kind::Hourly) hourly.push_back(entry.cash);
        if (entry.kind == SaveBackups::Kind::Daily) daily.push_back(entry.made);
    }
    EXPECT_EQ(hourly, (std::vector<double>{119, 118, 117, 116, 115, 114}));
    EXPECT_EQ(daily, (std::vector<std::string>{"2026-03-05 00:30:00", "2026-03-04 00:30:00", "2026-03-03 00:30:00"}));
}

TEST(SaveBackupsTest, RestoreAndImportKeepTheReplacedGameAsABackupAndThePreviousCopy) {
    engine::MemoryStore store;
    engine::ManualClock clock;
    SaveBackups backups(store, clock, kMain);
    store.SetText(kMain, GameWith(10));
    store.SetInt("Tutorial", 3);
    const std::string backup = backups.Make(SaveBackups::Kind::Prestige);
    // Backup and export hold the same moment: cash 10, Tutorial 3 and no EventData.
    const std::string exported = backups.Export();
    // Moves time on so that the backup made by the restore sorts ahead of the prestige one.
    clock.Advance(10);
    store.SetText(kMain, GameWith(20));
    store.SetInt("Tutorial", 8);
    store.SetText("EventData", "{}");

    backups.Restore(backup);
    EXPECT_EQ(CashIn(store), 10);
    EXPECT_EQ(store.GetInt("Tutorial"), 3);
    EXPECT_FALSE(store.HasKey("EventData")) << "a key the backup did not have goes with the replaced game";
    EXPECT_EQ(Database::FromText(*store.GetText(kMain + ".previous")).cash, 20);
    auto list = backups.List();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.front().kind, SaveBackups::Kind::Replaced);
    EXPECT_EQ(list.front().cash, 20);

    // Back to the replaced game, then an import over it: each replacement keeps what it replaced.
    backups.Restore(list.front().key);
    EXPECT_EQ(CashIn(store), 20);
    EXPECT_TRUE(store.HasKey("EventData"));
    clock.Advance(10);
    backups.Import(exported);
    EXPECT_EQ(CashIn(store), 10);
    list = backups.List();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list.front().kind, SaveBackups::Kind::Replaced);
    EXPECT_EQ(list.front().cash, 20);

    // The main save's key exists but is not a backup, and the next key looks like a backup but
    // does not exist; both end in the same error type.
    EXPECT_THROW(backups.Restore("OrefallData"), SaveArchiveError) << "only a backup can be restored";
    EXPECT_THROW(backups.Restore("Backup hourly none"), SaveArchiveError);
    // A proper backup key over text that does not decode: Restore must throw before it writes
    // anything, and List passes over the entry, leaving the count at four.
    store.SetText("Backup daily 2026-01-01 00:00:00", "OREFALL1.garbage");
    const auto before = Everything(store);
    EXPECT_THROW(backups.Restore("Backup daily 2026-01-01 00:00:00"), SaveArchiveError);
    EXPECT_EQ(Everything(store), before);
    EXPECT_EQ(backups.List().size(), 4u) << "an unreadable backup is not offered";
}

} // namespace
