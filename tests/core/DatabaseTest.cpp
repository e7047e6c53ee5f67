/*
 * Checks that a game record written through Database comes back unchanged, and what happens when
 * the stored text is absent, damaged, out of range or cannot be written. A test writes with
 * SetData, then builds another Database on the same store to act as a restart. The first must be
 * destroyed before that, because one built beside a living Database does not become live. ToText
 * and FromText are called directly where the text or its refusal is the subject. The fixture swaps
 * the log sink for the length of a test and puts it back.
 */
#include "core/Database.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/DateTime.h"
#include "engine/Log.h"
#include "engine/MemoryStore.h"
#include "engine/SqliteStore.h"
#include "support/FlakyStore.h"
#include "support/TestPaths.h"

namespace {

// Builds a record that exercises every kind of field a save holds.
Database::Data RichRecord() {
    // The records compare field by field after a round trip, so a field left at its default here
    // could be lost in writing without a test noticing. A new field of the save needs a value in
    // this function.
    Database::Data d;
    d.cash = 123456789.123456789;
    d.pigGift = true;
    d.mission = true;
    // The largest value the field can hold must still be accepted on loading.
    d.superCash = std::numeric_limits<std::int32_t>::max();
    d.targetMine = 2;
    d.dailyGifts = 6;
    d.foreverBoost = 3;
    d.idleCashBoost = 2;
    d.lastGift = "2026-12-22 23:59:59";
    // The mines differ from one another by their index, so mines that come back in the wrong order
    // make the records unequal.
    for (int m = 0; m < 3; ++m) {
        Database::Mine mine;
        mine.idleCash = 0.1 * (m + 1);
        mine.offline = "2026-12-23 01:02:03";
        mine.fenceIndex = 5 * (m + 1);
        mine.resetCount = m;
        mine.adsBoostRemaining = 1800;
        mine.elevatorRecruitment = 1;
        mine.warehouseRecruitment = 2;
        mine.mineShaftRecruitment = 3;
        // Values are given by position here and in the lists below, so they follow the order in
        // which the types declare their fields.
        mine.profile.push_back({true, 1500.5, 4, 60, 30, 3, 12, 0, "2026-12-23 00:00:00", Skill::MiningSpeed,
                                Position::MineShaft, Experience::Senior});
        // The second profile holds edge values: a very large number and an empty time.
        mine.profile.push_back(
            {false, 1e300, 0, 1, 2, 3, 4, 5, "", Skill::GiftPigAppearRate, Position::Elevator, Experience::Expert});
        mine.fence = {false, true, true, 60, 3600, 1234, 50, 9.87654321e12};
        mine.itemBoost = {{1800, 900, 2}, {3600, 10, 3}};
        // 0.30000000000000004 is the double next to 0.3 and needs 17 significant digits to come
        // back as itself.
        mine.elevator = {12, 345.0, 0.30000000000000004, 67.0, 8.25, 1.37F};
        mine.warehouse = {40, 3, 1.1F, 12.0, 240.0, 77.7};
        for (int f = 0; f < 4; ++f)
            mine.mineShaft.push_back({f, 10 + f, 2 + f, 1.0 / 3.0, 5.5, 22.0, 3.14159, 0.9F});
        mine.recollectCash = 1800.25 * (m + 1);
        mine.recollectTime = 570;
        d.mine.push_back(mine);
    }
    d.itemList =
        std::vector<Item>{{ItemTYPE::BoostIncome, 3, 1800, 2, 0, 0}, {ItemTYPE::InstantCash, 1, 0, 0, 5e9, 1.5F}};
    d.cards = std::vector<ManagerCard>{{Skill::MultiplyTotalTransportation, 2, 1, 4, Position::Warehouse}};
    d.skill = {3, 4, 0.1F, 0.2F, 0.3F, 0.4F, 0.5F, 2, 200};
    d.quest = {
        98765.4321, 25, "2026-12-21 08:00:00", "2026-12-23 08:00:00", MissionTYPE::Advanced, MissionState::Received};
    d.collectible = {1, 2, 0, std::vector<int>{0, 1}, std::vector<int>{0, 2}, std::vector<int>{0}};
    d.totalLevel = 1234;
    d.totalLvlBeforeReset = 567;
    return d;
}

// Holds the store and the clock outside any Database, so a test can destroy one and build the next
// over the same saved data.
class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink captures this fixture, so it must not stay installed after the test; TearDown
        // puts the previous one back.
        previousSink = engine::SetLogSink([this](engine::LogLevel, std::string_view line) { logged += line; });
    }
    void TearDown() override { engine::SetLogSink(previousSink); }

    engine::MemoryStore store;
    engine::ManualClock clock;
    std::string logged;
    engine::LogSink previousSink;
};

TEST_F(DatabaseTest, FirstStartIsANewGame) {
    Database db(store, clock);
    ASSERT_TRUE(db.IsLive());
    EXPECT_TRUE(db.GetData().mine.empty());
    EXPECT_FALSE(db.LoadProblem());

    // GetData is copied into a local record, and Initialize works on that copy. Cash set
    // beforehand survives it, while the first mine, the lists and the starting levels are filled
    // in.
    auto d = db.GetData();
    d.cash = 150;
    d.Initialize();
    EXPECT_EQ(d.cash, 150);
    EXPECT_EQ(d.totalLevel, 2);
    EXPECT_EQ(d.foreverBoost, 1);
    EXPECT_EQ(d.idleCashBoost, 1);
    ASSERT_EQ(d.mine.size(), 1U);
    EXPECT_EQ(d.mine[0], Database::Mine{});
    ASSERT_TRUE(d.itemList && d.cards);
    EXPECT_TRUE(d.itemList->empty());
    EXPECT_EQ(d.collectible.minerUnlockSkin, std::vector<int>{0});
    EXPECT_EQ(d.collectible.assistantUnlockSkin, std::vector<int>{0});
    EXPECT_EQ(d.collectible.transporterUnlockSkin, std::vector<int>{0});
    EXPECT_EQ(d.superCash, 0);
    EXPECT_FALSE(d.pigGift || d.mission);
}

TEST_F(DatabaseTest, FreshMineKeepsResetCount) {
    // The last mine of the record, since it is the one with a reset count of 2.
    auto mine = RichRecord().mine[2];
    mine.Initialize();
    EXPECT_EQ(mine.resetCount, 2);
    // With the count cleared, the whole mine must equal a default one, which shows that Initialize
    // left no other field behind.
    mine.resetCount = 0;
    EXPECT_EQ(mine, Database::Mine{});
}

TEST_F(DatabaseTest, RecordComesBackIdenticalAfterRestart) {
    auto rich = RichRecord();
    {
        // The inner scope ends this Database before the next is built; otherwise the second would
        // not be live.
        Database db(store, clock);
        db.SetData(rich);
    }
    Database reopened(store, clock);
    EXPECT_EQ(reopened.GetData(), rich);
    // Field order is the saved layout.
    auto text = *store.GetText(Database::kDefaultDataName);
    // A search from the end that is limited to position 0 tests whether the text begins with these
    // characters.
    EXPECT_EQ(text.rfind("{\"cash\":", 0), 0U) << text.substr(0, 40);
    EXPECT_LT(text.find("\"totalLevel\""), text.find("\"totalLvlBeforeReset\""));
}

// The save is written straight into text; it must be the very text the JSON document would give,
// for every kind of value, so that saves written before and after read the same.
TEST_F(DatabaseTest, SaveTextIsTheDocumentsOwnText) {
    // Covers both zeros, values around the change to exponent notation, the smallest and largest
    // doubles, and the three values JSON cannot express. The JSON library writes those three as
    // null, so the direct writer has to do so too.
    const double numbers[] = {0.0,
                              -0.0,
                              1e15,
                              1.234567e15,
                              1e21,
                              1e300,
                              5e-324,
                              0.1,
                              -2.5,
                              std::numeric_limits<double>::max(),
                              std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity()};
    // Strings that need escaping, such as quotes, backslashes and control characters, next to ones
    // that must pass unchanged, such as the two- and three-byte UTF-8 characters.
    const std::string texts[] = {
        "",     "2026-12-23 01:02:03",       "say \"hi\"", "back\\slash", "line\nbreak", "\x01\x1f", "tab\there",
        "\x7f", "Grube \xc3\xa4\xe2\x82\xac"};
    auto rich = RichRecord();
    for (double number : numbers) {
        rich.cash = number;
        // The same number is placed at the top level and inside a mine, and the text likewise, so
        // both depths of the writer are covered in each of the 13 x 9 combinations.
        rich.mine[0].elevator.cash = number;
        for (const std::string& text : texts) {
            rich.lastGift = text;
            rich.mine[1].profile[0].skillTime = text;
            ASSERT_EQ(Database::ToText(rich), engine::ToJson(rich).dump()) << number << " / " << text;
        }
    }
    // Absent lists, as an old save has them.
    rich.itemList.reset();
    // An absent list is a different state from an empty one and must be written just as the
    // document writes it.
    rich.cards.reset();
    rich.mine.clear();
    EXPECT_EQ(Database::ToText(rich), engine::ToJson(rich).dump());
    EXPECT_EQ(Database::ToText(Database::Data{}), engine::ToJson(Database::Data{}).dump());
}

TEST_F(DatabaseTest, RoundTripsThroughSqliteFile) {
    auto dir = testing_support::FreshTempDir("database");
    auto rich = RichRecord();
    {
        // Declared before the Database that uses it, so the file closes after the Database is
        // gone. The scope closes both before the file is opened again.
        engine::SqliteStore file(dir / "save.db");
        Database db(file, clock);
        db.SetData(rich);
    }
    engine::SqliteStore file(dir / "save.db");
    Database reopened(file, clock);
    EXPECT_EQ(reopened.GetData(), rich);
    std::filesystem::remove_all(dir);
}

TEST_F(DatabaseTest, DoublesSurviveExactly) {
    // Values that lose something when written with too few digits. 9007199254740993 is 2^53 + 1,
    // which a double cannot hold, so the compiler already rounds it to 9007199254740992, and that
    // is the value that must return.
    const double values[] = {0.1,
                             1.0 / 3.0,
                             9007199254740993.0,
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::denorm_min(),
                             2.5e-300,
                             123456789012345.67};
    for (double v : values) {
        Database::Data d;
        d.cash = v;
        auto back = Database::FromText(Database::ToText(d));
        // Exact equality is intended, as a tolerance would hide a lost last digit.
        EXPECT_EQ(back.cash, v) << v;
    }
}

TEST_F(DatabaseTest, SecondStoreDoesNotReplaceTheLiveOne) {
    // The first Database built becomes the live one and is reachable through Database::instance
    // for as long as it exists.
    Database live(store, clock);
    auto d = live.GetData();
    d.cash = 42;
    live.SetData(d);
    // Changes the stored text behind the live Database. It still answers 42 afterwards, since it
    // plays from memory and does not read the store again.
    store.SetText(Database::kDefaultDataName, "{\"cash\": 7}");

    Database second(store, clock);
    EXPECT_FALSE(second.IsLive());
    EXPECT_EQ(Database::instance, &live);
    EXPECT_EQ(Database::instance->GetData().cash, 42);
}

TEST_F(DatabaseTest, FirstOpenIsTrueOncePerInstallation) {
    {
        Database db(store, clock);
        // The first call answers true and clears the flag in the store, so the second call and a
        // later start both answer false.
        EXPECT_TRUE(db.FirstOpen());
        EXPECT_FALSE(db.FirstOpen());
    }
    Database restarted(store, clock);
    EXPECT_FALSE(restarted.FirstOpen());
    EXPECT_EQ(store.GetInt("FirstOpen"), 0);
}

TEST_F(DatabaseTest, MissingFieldsReadAsZeroAndUnknownKeysAreIgnored) {
    // The text is put into the store by hand, because SetData would write a full set of fields and
    // no unknown ones.
    store.SetText(Database::kDefaultDataName,
                  R"({"cash": 12.5, "somethingNew": {"x": [1,2]}, "mine": [{"resetCount": 2, "later": true}]})");
    Database db(store, clock);
    auto d = db.GetData();
    EXPECT_FALSE(db.LoadProblem());
    EXPECT_EQ(d.cash, 12.5);
    ASSERT_EQ(d.mine.size(), 1U);
    EXPECT_EQ(d.mine[0].resetCount, 2);
    EXPECT_FALSE(d.itemList.has_value()); // absent, so the controller rebuilds it from the mines
    EXPECT_FALSE(d.cards.has_value());
    EXPECT_FALSE(d.collectible.minerUnlockSkin.has_value());
}

// Each of these texts is not a readable save: it must be kept aside and the last good copy used.
class DamagedSaveTest : public DatabaseTest, public ::testing::WithParamInterface<std::string> {};

// Saves twice, because the copy before the current one exists only after a second write. The cash
// of 1 or 2 then tells which copy was loaded: with the current text spoilt, it has to be 1.
TEST_P(DamagedSaveTest, IsKeptAsideAndThePreviousCopyIsUsed) {
    Database::Data older;
    older.cash = 1;
    Database::Data newer;
    newer.cash = 2;
    {
        Database db(store, clock);
        db.SetData(older);
        db.SetData(newer);
    }
    const std::string damaged = GetParam();
    // Replaces the current save only; the previous copy lies under its own key and stays good.
    store.SetText(Database::kDefaultDataName, damaged);

    Database db(store, clock);
    EXPECT_EQ(db.GetData().cash, 1);
    ASSERT_TRUE(db.LoadProblem());
    EXPECT_NE(db.LoadProblem()->find("kept as"), std::string::npos);
    EXPECT_NE(logged.find("could not be read"), std::string::npos);

    // The damaged text is found by a part of its key, so the test does not rely on how the rest of
    // the key is formed.
    std::string asideKey;
    for (const auto& key : store.Keys())
        if (key.find(".damaged") != std::string::npos) asideKey = key;
    ASSERT_FALSE(asideKey.empty());
    EXPECT_EQ(store.GetText(asideKey), damaged);

    // Playing on writes the good state; the damaged text stays where it was kept.
    db.SetData(db.GetData());
    // Saving must not reuse the key of the text kept aside.
    EXPECT_EQ(store.GetText(asideKey), damaged);
}

// The texts fail at different stages: broken syntax, a root that is not an object, a field of the
// wrong type, a number out of range, bytes that are not UTF-8 and repeated keys. For example,
// 99999999999 is valid JSON but larger than the 2147483647 a 32-bit field can hold.
INSTANTIATE_TEST_SUITE_P(Texts, DamagedSaveTest,
                         ::testing::Values(std::string("{\"cash\": 3, \"mine\": [{\"level\""), // cut short
                                           std::string("not json at all"), std::string("[1, 2, 3]"),
                                           std::string(R"({"cash": "lots"})"),
                                           std::string(R"({"superCash": 99999999999})"),
                                           std::string(R"({"mine": [{"profile": [{"skill": 1.5e300}]}]})"),
                                           std::string(R"({"mine": {"idleCash": 1}})"),
                                           std::string(200, '[') + std::string(200, ']'), std::string("\xff\xfe{}"),
                                           // A key written twice would keep only one of its values, silently.
                                           std::string(R"({"cash": 1, "cash": 1e9})"),
                                           std::string(R"({"mine": [{"resetCount": 1, "resetCount": 9}]})")));

TEST_F(DatabaseTest, DamagedSaveWithoutAnyGoodCopyStartsANewGameAndKeepsTheText) {
    // There is no previous copy in this store, so nothing is left to fall back on and an empty
    // game is the result.
    store.SetText(Database::kDefaultDataName, "{broken");
    Database db(store, clock);
    EXPECT_TRUE(db.GetData().mine.empty());
    ASSERT_TRUE(db.LoadProblem());
    EXPECT_NE(db.LoadProblem()->find("new game"), std::string::npos);
    int aside = 0;
    for (const auto& key : store.Keys())
        if (key.find(".damaged") != std::string::npos && store.GetText(key) == "{broken") ++aside;
    EXPECT_EQ(aside, 1);
}

TEST_F(DatabaseTest, ErrorNamesTheField) {
    try {
        // The empty first mine is acceptable, so the reported index must be 1, counted from 0.
        Database::FromText(R"({"mine": [{}, {"elevator": {"level": "ten"}}]})");
        FAIL() << "expected a refusal";
    } catch (const engine::JsonError& e) {
        EXPECT_EQ(e.Path(), "mine[1].elevator.level");
    }
}

TEST_F(DatabaseTest, OversizedDocumentIsRefused) {
    // About 9 MiB of well-formed JSON with the right type for its field, so its size is what gets
    // it refused.
    std::string huge = "{\"lastGift\": \"" + std::string(9 * 1024 * 1024, 'x') + "\"}";
    EXPECT_THROW(Database::FromText(huge), engine::JsonError);
}

} // namespace

namespace {

// A saved game with one built shaft, as the game writes it, to be spoilt one value at a time.
std::string BuiltMine() {
    Database::Data data;
    // Initialize creates the first mine, which the lines below then index.
    data.Initialize();
    data.cash = 100;
    Database::Mine& mine = data.mine[0];
    MineShaftProperties shaft;
    shaft.level = 3;
    shaft.miners = 2;
    shaft.miningSpeed = 1;
    shaft.walkingSpeed = 1.5F;
    shaft.workerCapacity = 10;
    mine.mineShaft = {shaft};
    mine.elevator = {
        .level = 2, .load = 20, .cash = 0, .loadingSpeed = 10, .totalTransportation = 5, .movementSpeed = 2};
    mine.warehouse = {.level = 2,
                      .transporter = 1,
                      .walkingSpeed = 1,
                      .loadingSpeed = 10,
                      .loadPerTransporter = 20,
                      .totalTransportation = 5};
    return Database::ToText(data);
}

} // namespace

// Values the JSON reads but the game cannot run: each makes the save damaged, named by its field,
// so the copy before it is used instead of a game that fails after the start-up screen.
TEST_F(DatabaseTest, AValueTheGameCannotRunMakesTheSaveDamagedAndNamesTheField) {
    // The path is a JSON pointer to the value to replace.
    struct Case {
        const char* path;
        nlohmann::ordered_json value;
    };
    // Speeds of zero or less, negative amounts and counts far beyond any playable size. Each fits
    // the type of its field, so reading it as a number succeeds and only the check of its range
    // can refuse it.
    const Case cases[] = {
        {"/mine/0/elevator/load", -1e308},
        {"/mine/0/elevator/movementSpeed", 0},
        {"/mine/0/mineShaft/0/miningSpeed", -2},
        {"/mine/0/mineShaft/0/miners", 100000000},
        {"/mine/0/mineShaft/0/level", 2147483647},
        {"/mine/0/mineShaft/0/level", -4},
        {"/mine/0/warehouse/transporter", 2147483647},
        {"/mine/0/warehouse/walkingSpeed", 0},
        {"/mine/0/itemBoost", nlohmann::ordered_json::parse(R"([{"boostRemaining": -2147483648}])")},
        {"/cash", -1e300},
        {"/superCash", -2147483648},
        {"/foreverBoost", 2147483647},
        {"/totalLevel", 2147483647},
    };
    const std::string good = BuiltMine();
    // The unspoilt save must be accepted, or the refusals below would prove nothing about the
    // value that was changed.
    EXPECT_NO_THROW(Database::FromText(good));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " = " + c.value.dump());
        // Parsed anew for each case, so just one value is wrong at a time.
        auto json = nlohmann::ordered_json::parse(good);
        json[nlohmann::ordered_json::json_pointer(c.path)] = c.value;
        try {
            Database::FromText(json.dump());
            // Records the failure without leaving the test, so the remaining cases are still
            // tried.
            ADD_FAILURE() << "the save was taken";
        } catch (const engine::JsonError& e) {
            // Turns the pointer into the notation of the error. "mine/0/elevator/load" becomes
            // "mine[0]/elevator/load", then "mine[0].elevator/load", then "mine[0].elevator.load".
            // Parts that begin with a digit become indexes.
            std::string expected = std::string(c.path).substr(1);
            // "/mine/0/elevator/load" is named "mine[0].elevator.load".
            for (std::size_t at; (at = expected.find('/')) != std::string::npos;) {
                // For the last part there is no further slash, and the substring then runs to the
                // end.
                const std::size_t end = expected.find('/', at + 1);
                const std::string part = expected.substr(at + 1, end == std::string::npos ? end : end - at - 1);
                const bool index = !part.empty() && std::isdigit(static_cast<unsigned char>(part[0]));
                // Replaces the slash along with its part, so each round leaves one slash fewer and
                // the loop ends.
                expected.replace(at, part.size() + 1, index ? "[" + part + "]" : "." + part);
            }
            // Only the beginning is compared, because the error may name a deeper field. The
            // itemBoost case points at the whole list, while the bad value sits inside its first
            // entry.
            EXPECT_EQ(e.Path().substr(0, expected.size()), expected);
        }
    }
}

TEST_F(DatabaseTest, ADamagedSaveIsKeptOnceHoweverOftenItFailsAndOnlyTheNewestFewAreKept) {
    // Four starts with the very same damaged text must leave one copy of it, not four.
    for (int start = 0; start < 4; ++start) {
        store.SetText(Database::kDefaultDataName, "{broken");
        // Time moves on between starts, so it is the equal text and not an equal time that keeps
        // the count at one.
        clock.Advance(1);
        Database db(store, clock);
    }
    auto aside = [this] {
        std::vector<std::string> keys;
        for (const auto& key : store.Keys())
            if (key.find(".damaged") != std::string::npos) keys.push_back(key);
        return keys;
    };
    EXPECT_EQ(aside().size(), 1U);
    // Five different texts follow the one already kept, six in all. Each start may drop the oldest
    // beyond the limit.
    for (int n = 0; n < 5; ++n) {
        store.SetText(Database::kDefaultDataName, "{broken " + std::to_string(n));
        clock.Advance(1);
        Database db(store, clock);
    }
    const auto kept = aside();
    ASSERT_EQ(kept.size(), Database::kKeptDamagedCopies);
    std::vector<std::string> texts;
    for (const auto& key : kept)
        texts.push_back(*store.GetText(key));
    // The order of the keys is not assumed to be the order of age, so the texts are sorted before
    // they are compared.
    std::sort(texts.begin(), texts.end());
    // Of "{broken" and the copies 0 to 4, the three newest remain.
    EXPECT_EQ(texts, (std::vector<std::string>{"{broken 2", "{broken 3", "{broken 4"}));
}

namespace {

using testing_support::FlakyStore;

} // namespace

TEST_F(DatabaseTest, AStoreThatCannotBeWrittenKeepsTheGameUnsavedInMemoryUntilItCanBe) {
    FlakyStore flaky;
    Database db(flaky, clock);
    Database::Data first;
    first.cash = 1;
    // SetData returns whether the store took the record, and a successful write leaves nothing in
    // Unsaved.
    ASSERT_TRUE(db.SetData(first));
    EXPECT_FALSE(db.Unsaved());

    // From here on the store refuses writes but can still be read, so the test can see what it
    // holds.
    flaky.failing = true;
    Database::Data second = first;
    second.cash = 2;
    EXPECT_FALSE(db.SetData(second));
    EXPECT_EQ(db.GetData().cash, 2) << "the game plays on with what it could not write";
    ASSERT_TRUE(db.Unsaved());
    // Unsaved gives the record as save text, so it can be read back with FromText or kept
    // somewhere else.
    EXPECT_EQ(Database::FromText(*db.Unsaved()).cash, 2);
    EXPECT_NE(db.WriteProblem().find("disk is full"), std::string::npos);
    // The failed write must leave the last good save as it was.
    EXPECT_EQ(Database::FromText(*flaky.GetText(Database::kDefaultDataName)).cash, 1);

    // Written again once the store takes it: the newest state, with the last written one before it.
    flaky.failing = false;
    Database::Data third = second;
    third.cash = 3;
    EXPECT_TRUE(db.SetData(third));
    EXPECT_FALSE(db.Unsaved());
    EXPECT_EQ(Database::FromText(*flaky.GetText(Database::kDefaultDataName)).cash, 3);
    // The previous copy is 1 and not 2: the second state did not reach the store, so it cannot
    // become the copy before the third.
    EXPECT_EQ(Database::FromText(*flaky.GetText(db.PreviousKey())).cash, 1);
}

// A save row that holds no text at all (a number where the game is kept) is a damaged save, kept
// aside with the copy before it played, never a new game over it.
TEST_F(DatabaseTest, ASaveRowOfAnotherKindIsDamagedNotANewGame) {
    Database::Data older;
    older.Initialize();
    older.cash = 42;
    // Puts the previous copy in place by hand under the key Database looks for, so no Database has
    // to run first.
    store.SetText(std::string(Database::kDefaultDataName) + ".previous", Database::ToText(older));
    store.SetInt(Database::kDefaultDataName, 12345);
    Database db(store, clock);
    EXPECT_EQ(db.GetData().cash, 42);
    ASSERT_TRUE(db.LoadProblem());
    EXPECT_NE(db.LoadProblem()->find("kept as"), std::string::npos) << *db.LoadProblem();
    int kept = 0;
    // The number is kept as its decimal text, so the damaged value can still be read after the
    // game has moved on.
    for (const auto& key : store.Keys())
        if (key.find(".damaged") != std::string::npos && store.GetText(key) == "12345") ++kept;
    EXPECT_EQ(kept, 1);
}
