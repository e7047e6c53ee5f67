/*
 * Checks that the shipped balance file loads in full, and that damaged variants of it are refused
 * with a BalanceError that names file, field and rule. The broken cases go through a parsed copy
 * of the shipped document: one value is replaced or removed, the copy is dumped to text, and
 * ParseSetting must throw. Values that JSON text cannot carry go to ValidateSetting as a record
 * instead, and unreadable paths go to LoadSetting. Because the cases are cut from the real file,
 * several expected messages quote its current numbers, so rebalancing the file can require changes
 * here.
 */
#include "core/SettingLoader.h"

#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Model.h"
#include "engine/Random.h"
#include "support/TestPaths.h"

namespace {

std::filesystem::path ShippedPath() { return testing_support::SourceDir() / "data" / "setting.json"; }

// Takes the bytes as they are, without newline translation, so the text can be searched and cut by
// position. A file that cannot be opened gives an empty string here, and the failure only shows
// once that text is parsed.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Same keys in the same order, same array lengths, numbers equal up to float precision: the file
// has every field the record declares, in declared order, and no misspelt key the reader skips.
void ExpectSameShape(const engine::Json& file, const engine::Json& record, const std::string& path) {
    // A failed ASSERT leaves only this call of the recursion, so the caller goes on with the next
    // key or element and one run can report several mismatches. The type name is "number" for
    // integers and floats alike, which lets 50 in the file match 50.0 from the record.
    ASSERT_EQ(file.type_name(), std::string(record.type_name())) << path;
    if (file.is_object()) {
        std::vector<std::string> fileKeys;
        std::vector<std::string> recordKeys;
        for (const auto& item : file.items())
            fileKeys.push_back(item.key());
        for (const auto& item : record.items())
            recordKeys.push_back(item.key());
        // Comparing the lists, not sets, is what checks the order. It also guards the loop below,
        // which looks up each key of the file in the record.
        ASSERT_EQ(fileKeys, recordKeys) << path;
        for (const auto& key : fileKeys)
            ExpectSameShape(file[key], record[key], path + "." + key);
    } else if (file.is_array()) {
        // The lengths must agree before the loop indexes the record with positions taken from the
        // file.
        ASSERT_EQ(file.size(), record.size()) << path;
        for (std::size_t i = 0; i < file.size(); ++i)
            ExpectSameShape(file[i], record[i], path + "[" + std::to_string(i) + "]");
    } else if (file.is_number()) {
        const double a = file.get<double>();
        const double b = record.get<double>();
        // The tolerance is relative, because a number read into a float comes back slightly
        // changed: 0.1 returns as about 0.1000000015, off by 1.5e-9 where 1e-7 is allowed. For a 0
        // in the file the allowance is 0, so the record must hold exactly 0.
        EXPECT_LE(std::abs(a - b), 1e-6 * std::abs(a)) << path;
    } else {
        EXPECT_EQ(file, record) << path;
    }
}

TEST(SettingLoaderTest, ShippedBalanceLoadsWithEveryFieldInDeclaredOrder) {
    const Setting setting = LoadSetting(ShippedPath());
    EXPECT_EQ(setting.mineShaft.maxFloor, 30);
    EXPECT_EQ(setting.mineShaft.barrierUnlockStep, 5);
    EXPECT_EQ(setting.blockUnlockAtFloor.size(), 5u);
    EXPECT_EQ(setting.superManagerConfig.maxLevel, 5);
    // The record is written back to JSON and compared with the raw document, since loading without
    // an error would not reveal a key that the reader passed over.
    ExpectSameShape(engine::ParseJson(ReadText(ShippedPath())), engine::ToJson(setting), "");
}

// Super skills come from cards only: an ordinary hire drawing one got a skill its station may have
// no use for (an elevator manager "spawning cash" as only a shaft can).
TEST(SettingLoaderTest, OurOrdinaryHiresDrawOnlyTheBasicSkills) {
    const Setting setting = LoadSetting(ShippedPath());
    // The fixed seed makes the 1500 draws below the same on each run, so a failure can be
    // repeated.
    engine::SeededRandom seeded(7);
    Model model(setting, seeded);
    for (const Position position : {Position::Elevator, Position::Warehouse, Position::MineShaft}) {
        for (int draw = 0; draw < 500; ++draw) {
            const Skill skill = model.GetManagerProfile(position, 0)->skill;
            // The comparison is by enum number and relies on the basic skills being declared up to
            // and including LoadExpansion. A skill inserted before it would count as basic here.
            ASSERT_LE(static_cast<int>(skill), static_cast<int>(Skill::LoadExpansion))
                << enums::Name(position) << " drew " << enums::Name(skill);
        }
    }
}

// One broken variant of the shipped file: the value at `pointer` replaced (or removed when
// `value` is empty), and the field and words of the rule the error must name.
struct BrokenCase {
    // Becomes the last part of the test's name, so it must be unique in the list and use only
    // letters, digits and underscores.
    std::string name;
    // Must point at something that exists in the shipped file. Array positions count from 0, as in
    // /mine/2.
    std::string pointer;
    // An empty optional removes the value, which differs from replacing it with a JSON null.
    std::optional<engine::Json> value;
    // Written in the error's own form, with dots and brackets. It may differ from the place that
    // was changed: removing /mine/2 is reported on "mine", and raising minSuperCashUnlock is
    // reported on maxSuperCashUnlock.
    std::string field;
    // Matched as a part of the rule's text, so a few telling words are enough.
    std::string rule;
};

// GoogleTest finds this by argument lookup when it prints a parameter, so it has to stay in the
// namespace of BrokenCase.
void PrintTo(const BrokenCase& c, std::ostream* out) { *out << c.name; }

std::string Mutated(const engine::Json& document, const std::string& pointer,
                    const std::optional<engine::Json>& value) {
    // The change is made on a copy, because the parsed document is shared by the cases of the
    // suite.
    engine::Json copy = document;
    const engine::Json::json_pointer at(pointer);
    // Indexing with a pointer creates a missing object key, so an outdated pointer would otherwise
    // add a stray key instead of breaking a field. EXPECT is used because ASSERT cannot appear in
    // a function that returns a value.
    EXPECT_TRUE(copy.contains(at)) << pointer << " is not in the shipped file";
    if (value) {
        copy[at] = *value;
    } else {
        // Removal goes through the parent, and the last token of the pointer is text. For /mine/2
        // the parent is the array "mine" and the token "2" must become the index 2, since arrays
        // do not erase by key. For /elevator/defaultLoadingTime the token is the key itself.
        auto& parent = copy[at.parent_pointer()];
        if (parent.is_array())
            parent.erase(std::stoul(at.back()));
        else
            parent.erase(at.back());
    }
    return copy.dump();
}

class BrokenSettingTest : public ::testing::TestWithParam<BrokenCase> {
protected:
    // Runs once before the first case of the suite, so the file is read and parsed a single time.
    static void SetUpTestSuite() { shipped = engine::ParseJson(ReadText(ShippedPath())); }
    static inline engine::Json shipped;
};

TEST_P(BrokenSettingTest, IsRefusedNamingFieldAndRule) {
    const BrokenCase& c = GetParam();
    const std::string text = Mutated(shipped, c.pointer, c.value);
    // Only BalanceError is caught. An exception of another type leaves the test body and is
    // reported by GoogleTest as a failure.
    try {
        ParseSetting(text, "data/setting.json");
        FAIL() << "accepted";
    } catch (const BalanceError& e) {
        EXPECT_EQ(e.File(), "data/setting.json");
        EXPECT_EQ(e.Field(), c.field);
        EXPECT_NE(e.Rule().find(c.rule), std::string::npos) << e.what();
    }
}

// Called while the tests are being registered, before SetUpTestSuite has filled the shared
// document. The cases can therefore only describe a change, and the test applies it later.
std::vector<BrokenCase> BrokenCases() {
    using engine::Json;
    // One possible experience, Junior. The rates are valid in themselves, so the refusal has to
    // come from the rule about video hires.
    const Json onlyJunior = Json::array({{{"rate", 1}, {"experience", 1}}});
    // Both entries have a positive rate, so the list is neither empty nor without weight, yet it
    // must be refused because the elevator can use neither skill.
    const Json digOnly = Json::array({{{"rate", 1}, {"skill", 1}}, {{"rate", 1}, {"skill", 2}}});
    // A case should break one rule and get past the checks before it. 1e38 still fits a float, so
    // resetPriceFactor reaches the "too large to count" rule, while 1e300 already fails on the
    // float range, and 3000000000 exceeds the 32-bit maximum of 2147483647. A missing key is not
    // an error in itself: defaultLoadingTime reads as 0 and then fails "greater than 0". Ordering
    // cases lean on shipped neighbours: "25 after 25" needs the milestone before index 2 to be 25.
    return {
        {"EmptyMilestones", "/mineShaft/nextBoostAtLevel", Json::array(), "mineShaft.nextBoostAtLevel",
         "needs at least one milestone"},
        {"RepeatedMilestone", "/mineShaft/nextBoostAtLevel/2/level", 25, "mineShaft.nextBoostAtLevel[2].level",
         "levels must be ascending (25 after 25)"},
        {"DescendingMilestone", "/elevator/nextBoostAtLevel/3/level", 20, "elevator.nextBoostAtLevel[3].level",
         "(20 after 50)"},
        {"DescendingMinerLevels", "/mineShaft/minerBoostAtLevel/1", 5, "mineShaft.minerBoostAtLevel[1]",
         "(5 after 10)"},
        {"ZeroBarrierStep", "/mineShaft/barrierUnlockStep", 0, "mineShaft.barrierUnlockStep", "greater than 0"},
        {"ZeroGrowth", "/warehouse/upgradePriceFactor", 0, "warehouse.upgradePriceFactor", "not 0"},
        {"GrowthDownToNothing", "/elevator/upgradePriceFactor", -100, "elevator.upgradePriceFactor", "above -100"},
        {"CapacityShrinkingToNothing", "/mineShaft/upgradeBonusFactor", -100, "mineShaft.upgradeBonusFactor",
         "above -100"},
        {"MineralSeven", "/mine/1/mineral", 7, "mine[1].mineral", "7 is not a valid Mineral (0-2)"},
        {"ExperienceMinusOne", "/recruiment/skillEffective/4/experience", -1, "recruiment.skillEffective[4].experience",
         "-1 is not a valid Experience (0-3)"},
        {"SkillSixteen", "/superManagerConfig/superManagerProfile/0/skill", 16,
         "superManagerConfig.superManagerProfile[0].skill", "not a valid Skill (0-15)"},
        {"MissingRubyMine", "/mine/2", std::nullopt, "mine", "no entry for Ruby"},
        {"NegativeMaxReset", "/mine/0/maxReset", -1, "mine[0].maxReset", "must not be negative"},
        {"NegativeUnlockPrice", "/mine/1/baseUnlockPrice", -5, "mine[1].baseUnlockPrice", "must not be negative"},
        {"PrestigeLoweringMultiplier", "/mine/1/multiplierFactor", 0.5, "mine[1].multiplierFactor", "at least 1"},
        {"PrestigePriceBeyondCounting", "/mine/2/resetPriceFactor", 1e38, "mine[2].resetPriceFactor",
         "too large to count"},
        {"TextForNumber", "/elevator/baseUpgradePrice", "50", "elevator.baseUpgradePrice", "expected an integer"},
        {"IntegerBeyondInt32", "/mineShaft/maxFloor", 3000000000LL, "mineShaft.maxFloor", "integer out of range"},
        {"BeyondFloatRange", "/mineShaft/workerCapacityFactor", 1e300, "mineShaft.workerCapacityFactor",
         "out of range"},
        {"ListForRecord", "/boost", Json::array(), "boost", "expected a record"},
        {"MissingKeyReadsZero", "/elevator/defaultLoadingTime", std::nullopt, "elevator.defaultLoadingTime",
         "greater than 0 (is 0)"},
        {"BoostLongerThanItsCeiling", "/boost/duration", 100000, "boost.duration", "must not exceed"},
        {"SuperCashPricesCrossed", "/mineShaft/minSuperCashUnlock", 1000, "mineShaft.maxSuperCashUnlock",
         "must not be below"},
        {"BarrierMissing", "/blockUnlockAtFloor/4", std::nullopt, "blockUnlockAtFloor", "needs 5 entries"},
        {"BarrierWithoutTime", "/blockUnlockAtFloor/0/blockTime", 0, "blockUnlockAtFloor[0].blockTime",
         "greater than 0"},
        {"TwoMissionRewards", "/missionReward/2", std::nullopt, "missionReward", "exactly 3"},
        {"SkillStrengthMissing", "/recruiment/skillEffective/0", std::nullopt, "recruiment.skillEffective",
         "no entry for UpgradeCost Junior"},
        {"ExpertInOrdinaryHires", "/recruiment/experienceRate/0/experience", 0, "recruiment.experienceRate[0]",
         "Expert"},
        {"OnlyJuniors", "/recruiment/experienceRate", onlyJunior, "recruiment.experienceRate", "video hire"},
        {"NoSkillForElevator", "/recruiment/skillRate", digOnly, "recruiment.skillRate", "Elevator"},
        {"NegativeRate", "/recruiment/skillRate/0/rate", -1, "recruiment.skillRate[0].rate", "negative"},
        {"SuperChanceAbove100", "/superManagerConfig/recruimentRate", 101, "superManagerConfig.recruimentRate",
         "from 0 to 100"},
        {"CardLevelMissing", "/superManagerConfig/superManagerCard/2", std::nullopt,
         "superManagerConfig.superManagerCard", "no entry for level 3"},
        {"SuperProfileMissing", "/superManagerConfig/superManagerProfile/0", std::nullopt,
         "superManagerConfig.superManagerProfile", "no entry for MiningSpeed at level 1"},
        {"StorageTimesCrossed", "/configuration/minStorageTime", 1000000, "configuration.maxStorageTime",
         "must not be below"},
        {"StartCashShortOfFirstShaft", "/configuration/startedCash", 1, "configuration.startedCash", "first shaft"},
    };
}

// The lambda puts the case's name in place of a running number, so a failure reads as
// Rules/BrokenSettingTest.IsRefusedNamingFieldAndRule/ZeroGrowth.
INSTANTIATE_TEST_SUITE_P(Rules, BrokenSettingTest, ::testing::ValuesIn(BrokenCases()),
                         [](const auto& param) { return param.param.name; });

// JSON cannot spell them, but a record built in code can carry them into the formulas.
TEST(SettingLoaderTest, NonFiniteNumbersAreRefused) {
    const Setting shipped = LoadSetting(ShippedPath());
    // Infinity has to be tried with both signs, and NaN on its own, because NaN makes an ordinary
    // range comparison come out false.
    for (double value : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        Setting setting = shipped;
        setting.configuration.startedCash = value;
        try {
            ValidateSetting(setting, "data/setting.json");
            ADD_FAILURE() << value << " accepted";
        } catch (const BalanceError& e) {
            EXPECT_EQ(e.Field(), "configuration.startedCash");
            // The rule is compared whole. For minus infinity this means the finite check has to
            // speak before the rule that the starting cash must cover the first shaft.
            EXPECT_EQ(e.Rule(), "must be a finite number");
        }
    }
}

TEST(SettingLoaderTest, MessageNamesFileFieldAndRule) {
    auto document = engine::ParseJson(ReadText(ShippedPath()));
    document["mineShaft"]["nextBoostAtLevel"][2]["level"] = 25;
    try {
        ParseSetting(document.dump(), "data/setting.json");
        FAIL() << "accepted";
    } catch (const BalanceError& e) {
        // Fixes the full layout of the message, file, field and rule joined by a colon and a
        // space, where the parameterised cases look at the parts separately.
        EXPECT_STREQ(e.what(),
                     "data/setting.json: mineShaft.nextBoostAtLevel[2].level: levels must be ascending (25 after 25)");
    }
}

TEST(SettingLoaderTest, UnreadableDocumentsAreRefusedAsAWhole) {
    const std::string shipped = ReadText(ShippedPath());
    std::string overflowing = shipped;
    const std::string cash = "\"startedCash\": 50";
    // The replacement works on raw text, so this exact spelling, including the space, must occur
    // in the file. Without the ASSERT, replace would be called with npos and throw
    // std::out_of_range.
    ASSERT_NE(overflowing.find(cash), std::string::npos);
    // 1e999 is well-formed as JSON but exceeds the largest double, about 1.8e308, so the refusal
    // has to come from reading the number.
    overflowing.replace(overflowing.find(cash), cash.size(), "\"startedCash\": 1e999");
    const struct {
        std::string name;
        std::string text;
        std::string rule;
    } cases[] = {
        {"truncated", shipped.substr(0, shipped.size() / 2), "not valid JSON"},
        {"empty", "", "not valid JSON"},
        {"number beyond double", overflowing, "not valid JSON"},
        {"too deep", std::string(200, '[') + std::string(200, ']'), "nesting deeper"},
        {"not a record", "[1, 2]", "expected a record"},
    };
    for (const auto& c : cases) {
        try {
            ParseSetting(c.text, "data/setting.json");
            ADD_FAILURE() << c.name << " accepted";
        } catch (const BalanceError& e) {
            // No single field can be blamed for a document that fails as a whole, so the field
            // stays empty.
            EXPECT_EQ(e.Field(), "") << c.name;
            EXPECT_NE(e.Rule().find(c.rule), std::string::npos) << c.name << ": " << e.what();
            // Searching backwards from position 0 can only match at the start, which makes this a
            // test for the prefix.
            EXPECT_EQ(std::string(e.what()).rfind("data/setting.json: ", 0), 0u) << e.what();
        }
    }
}

TEST(SettingLoaderTest, UnknownKeysAreIgnored) {
    const std::string shipped = ReadText(ShippedPath());
    auto document = engine::ParseJson(shipped);
    // Unknown keys are placed in a nested record, in an element of a list and at the top level.
    // Comparing the complete records afterwards shows that they did not disturb the neighbouring
    // values.
    document["elevator"]["paint"] = "red";
    document["mine"][0]["note"] = {{"a", 1}};
    document["version"] = 3;
    const Setting extended = ParseSetting(document.dump(), "data/setting.json");
    EXPECT_EQ(engine::ToJson(extended), engine::ToJson(ParseSetting(shipped, "data/setting.json")));
}

TEST(SettingLoaderTest, FileThatCannotBeReadIsNamed) {
    const auto dir = testing_support::FreshTempDir("setting-loader");
    // The second path is the directory itself. On Linux a directory can be opened for reading and
    // only the read fails, so checking that the file opened would not be enough.
    for (const auto& path : {dir / "missing.json", dir}) {
        try {
            LoadSetting(path);
            ADD_FAILURE() << path << " accepted";
        } catch (const BalanceError& e) {
            EXPECT_EQ(e.File(), path.string());
            EXPECT_NE(e.Rule().find("cannot be read"), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()).rfind(path.string() + ": ", 0), 0u) << e.what();
        }
    }
    // The checks in the loop are non-fatal, so the directory is also removed after a failed
    // expectation.
    std::filesystem::remove_all(dir);
}

} // namespace
