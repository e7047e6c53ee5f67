/*
 * Checks the mission balance from three sides: the shipped data/mission.json spells the same keys
 * as the record it loads into, lookups in that record take the first match, and broken balances
 * are refused with the right file, field and rule. Most refusals come from one table: Cases()
 * lists single changes, Mutated() applies one to a newly parsed copy of the shipped file, and
 * MissionRuleTest parses the resulting text. The closing tests cover what the table cannot: the
 * whole message, numbers JSON cannot write, and files that cannot be read.
 */
#include "core/MissionConfiguration.h"

#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/MissionConfigurationLoader.h"
#include "support/TestPaths.h"

namespace {

// Only a label in these tests: it is handed over beside the text and must come back unchanged from
// BalanceError::File(). Files are opened through ShippedPath().
const std::string kFile = "data/mission.json";

std::filesystem::path ShippedPath() { return testing_support::SourceDir() / "data" / "mission.json"; }

// Parses the file without going through the loader, so the tree shows the keys as written, before
// a missing one could be filled in or an extra one dropped. Each call reads the file again, which
// leaves callers free to change the result.
engine::Json Shipped() {
    std::ifstream in(ShippedPath(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return engine::ParseJson(text.str());
}

// Same keys in the same order at every depth: the file spells every field the record declares and
// no key the reader would skip.
void ExpectSameKeys(const engine::Json& file, const engine::Json& record, const std::string& path) {
    // ASSERT leaves only the current call, so a mismatch stops the descent below this path while
    // the callers go on with its siblings. Values that are neither object nor array match here
    // whatever they hold: keys and shape are compared, not numbers.
    ASSERT_EQ(file.is_object(), record.is_object()) << path;
    ASSERT_EQ(file.is_array(), record.is_array()) << path;
    if (file.is_object()) {
        std::vector<std::string> fileKeys;
        std::vector<std::string> recordKeys;
        for (const auto& item : file.items())
            fileKeys.push_back(item.key());
        for (const auto& item : record.items())
            recordKeys.push_back(item.key());
        // Comparing vectors makes order count as well as content. It must also come before the
        // descent: indexing a const object by a key it lacks is undefined.
        ASSERT_EQ(fileKeys, recordKeys) << path;
        for (const auto& key : fileKeys)
            ExpectSameKeys(file[key], record[key], path + "." + key);
    } else if (file.is_array()) {
        // Equal sizes keep record[i] within bounds in the loop, since an index past the end of a
        // const array is undefined.
        ASSERT_EQ(file.size(), record.size()) << path;
        for (std::size_t i = 0; i < file.size(); ++i)
            ExpectSameKeys(file[i], record[i], path + "[" + std::to_string(i) + "]");
    }
}

TEST(MissionConfigurationTest, ShippedBalanceLoadsWithEveryFieldInDeclaredOrder) {
    const mission::Configuration configuration = LoadMissionConfiguration(ShippedPath());
    ExpectSameKeys(Shipped(), engine::ToJson(configuration), "");
    // The mine hides its barrier groups for 10 and 15 shafts; other missions must fit above them.
    const struct {
        MissionTYPE type;
        std::int32_t shafts;
    } missions[] = {{MissionTYPE::Beginner, 3}, {MissionTYPE::Intermediate, 5}, {MissionTYPE::Advanced, 10}};
    for (const auto& m : missions) {
        // Has to be an ASSERT, as the next line dereferences the pointer.
        ASSERT_NE(configuration.FindMission(m.type), nullptr) << enums::Name(m.type);
        EXPECT_EQ(configuration.FindMission(m.type)->unlockMineCondition, m.shafts) << enums::Name(m.type);
    }
    // Skill and grade must both match: UpgradeCost has an Executive entry and no Expert one, and
    // the lookup for Expert gives null instead of falling back to another grade.
    const auto* strongest = configuration.FindSkillEffective(Skill::UpgradeCost, Experience::Executive);
    ASSERT_NE(strongest, nullptr);
    EXPECT_EQ(configuration.FindSkillEffective(Skill::UpgradeCost, Experience::Expert), nullptr);
}

TEST(MissionConfigurationTest, LookupsTakeTheFirstMatch) {
    mission::Configuration configuration;
    configuration.mission = {{MissionTYPE::Advanced, 10}, {MissionTYPE::Beginner, 3}, {MissionTYPE::Advanced, 99}};
    configuration.skillEffective = {{1, 1, 1, Skill::MiningSpeed, Experience::Junior},
                                    {2, 2, 2, Skill::MiningSpeed, Experience::Senior},
                                    {3, 3, 3, Skill::MiningSpeed, Experience::Senior}};
    EXPECT_EQ(configuration.FindMission(MissionTYPE::Advanced)->unlockMineCondition, 10);
    EXPECT_EQ(configuration.FindMission(MissionTYPE::Intermediate), nullptr);
    // The three numbers in an entry are alike, so the cooldown tells which entry was found: 2 is
    // the first Senior, 1 would mean the grade was ignored, and 3 that the last match won.
    EXPECT_EQ(configuration.FindSkillEffective(Skill::MiningSpeed, Experience::Senior)->cooldown, 2);
    EXPECT_EQ(configuration.FindSkillEffective(Skill::WalkingSpeed, Experience::Senior), nullptr);
}

// One variant of the shipped file: the value at `pointer` replaced (or removed when `value` is
// empty), and the field and words of the rule the refusal must name; or accepted when `field` is
// empty, for the cases on the right side of an edge.
struct Case {
    // Becomes part of the test's name, so it must be unique in the table and made of letters,
    // digits and underscores only.
    std::string name;
    std::string pointer;
    std::optional<engine::Json> value;
    // Compared whole with BalanceError::Field(), whereas the rule below need only appear somewhere
    // in BalanceError::Rule().
    std::string field;
    std::string rule;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name where it would
// otherwise dump the bytes of the struct.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

std::string Mutated(const Case& c) {
    engine::Json document = Shipped();
    const engine::Json::json_pointer at(c.pointer);
    // Indexing a non-const document by pointer creates a key that is not there, so a mistyped
    // pointer would add a stray field and leave the real one intact. EXPECT is used because ASSERT
    // cannot appear in a function that returns a value.
    EXPECT_TRUE(document.contains(at)) << c.pointer << " is not in the shipped file";
    if (c.value) {
        document[at] = *c.value;
    } else {
        // Erasing is done on the container, which must stay a reference so that the document
        // itself changes. For "/mission/1" the parent is an array and "1" becomes index 1, with
        // later entries moving down by one; for "/warehouse/loadingTime" the parent is an object
        // and the key is erased.
        auto& parent = document[at.parent_pointer()];
        if (parent.is_array())
            parent.erase(std::stoul(at.back()));
        else
            parent.erase(at.back());
    }
    return document.dump();
}

class MissionRuleTest : public ::testing::TestWithParam<Case> {};

TEST_P(MissionRuleTest, RefusesNamingFileFieldAndRule) {
    const Case& c = GetParam();
    const std::string text = Mutated(c);
    // The accepted cases fix the near side of a limit: box level 80 passes where 81 is refused, so
    // a rule made one step too strict fails here.
    if (c.field.empty()) {
        EXPECT_NO_THROW(ParseMissionConfiguration(text, kFile));
        return;
    }
    try {
        ParseMissionConfiguration(text, kFile);
        FAIL() << "accepted";
    } catch (const BalanceError& e) {
        EXPECT_EQ(e.File(), kFile);
        // The match is exact, so a case that breaks several rules must name the one reported
        // first.
        EXPECT_EQ(e.Field(), c.field);
        EXPECT_NE(e.Rule().find(c.rule), std::string::npos) << e.what();
    }
}

std::vector<Case> Cases() {
    using engine::Json;
    // Builds a whole replacement for "/skillRate". Each pair is weight first, then skill: {5, 1}
    // becomes {"rate": 5, "skill": 1}.
    const auto rates = [](std::initializer_list<std::pair<int, int>> entries) {
        Json list = Json::array();
        for (const auto& [rate, skill] : entries)
            list.push_back({{"rate", rate}, {"skill", skill}});
        return list;
    };
    // Where a limit is tested from both sides, the values sit close to it. Floats just above 1 are
    // about 0.00000012 apart, so 1.00000001 rounds to 1 and is refused, while 1.0000002 rounds to
    // about 1.00000024 and passes. A nullopt removes the value: a missing loadingTime reads as 0
    // and then fails the rule for 0.
    return {
        {"MaxLevelOne", "/elevator/maxLevel", 1, "elevator.maxLevel", "at least 2"},
        // Two passes its own rule; the boost levels are then judged against it.
        {"MaxLevelTwo", "/mineShaft/maxLevel", 2, "mineShaft.minerBoostAtLevel[0]",
         "from 1 to mineShaft.maxLevel (2) (is 5)"},
        {"MaxLevelZero", "/warehouse/maxLevel", 0, "warehouse.maxLevel",
         "at least 2, or no level is left to buy (is 0)"},
        {"NoSpeedSteps", "/elevator/speedBoostAtLevel", Json::array(), "elevator.speedBoostAtLevel",
         "needs at least one level"},
        {"RepeatedMinerLevel", "/mineShaft/minerBoostAtLevel/2", 10, "mineShaft.minerBoostAtLevel[2]",
         "ascending (10 after 10)"},
        {"DescendingBoxLevel", "/warehouse/boxBoostAtLevel/1", 5, "warehouse.boxBoostAtLevel[1]", "(5 after 10)"},
        {"BoxLevelPastTheTop", "/warehouse/boxBoostAtLevel/3", 81, "warehouse.boxBoostAtLevel[3]",
         "from 1 to warehouse.maxLevel (80) (is 81)"},
        {"BoxLevelAtTheTop", "/warehouse/boxBoostAtLevel/3", 80, "", ""},
        {"SpeedStepAtZero", "/elevator/speedBoostAtLevel", Json::array({0, 10}), "elevator.speedBoostAtLevel[0]",
         "from 1"},
        {"FlatElevatorPrices", "/elevator/upgradeCostFactor", 1, "elevator.upgradeCostFactor", "greater than 1 (is 1)"},
        {"FallingShaftPrices", "/mineShaft/upgradeCostFactor", 0.9, "mineShaft.upgradeCostFactor", "greater than 1"},
        // Read as a float this is 1 exactly: the price sums would divide by zero.
        {"FactorOneInFloat", "/warehouse/upgradeCostFactor", 1.00000001, "warehouse.upgradeCostFactor",
         "greater than 1"},
        {"FactorJustAboveOne", "/warehouse/upgradeCostFactor", 1.0000002, "", ""},
        {"FreeShafts", "/mineShaft/basePrice", 0, "mineShaft.basePrice", "greater than 0"},
        {"FreeElevator", "/elevator/basePrice", -5, "elevator.basePrice", "greater than 0 (is -5)"},
        {"NoFloorStep", "/mineShaft/floorStep", 0, "mineShaft.floorStep", "greater than 0"},
        {"ShrinkingSteps", "/mineShaft/stepFactor", 0, "mineShaft.stepFactor", "at least 1 (is 0)"},
        {"FlatSteps", "/mineShaft/stepFactor", 1, "", ""},
        {"NoMiners", "/mineShaft/miners", 0, "mineShaft.miners", "at least 1"},
        {"NoBoxes", "/warehouse/box", 0, "warehouse.box", "at least 1"},
        {"InstantLoading", "/elevator/loadingTime", 0, "elevator.loadingTime", "greater than 0"},
        {"NegativeMiningTime", "/mineShaft/miningTime", -1, "mineShaft.miningTime", "greater than 0"},
        {"StillConveyor", "/warehouse/conveyorSpeed", 0, "warehouse.conveyorSpeed", "greater than 0"},
        {"StillCabin", "/elevator/movementSpeed", 0, "elevator.movementSpeed", "greater than 0"},
        {"StillMiners", "/mineShaft/walkingSpeed", 0, "mineShaft.walkingSpeed", "greater than 0"},
        {"SlowingCabin", "/elevator/movementBonus", -0.01, "elevator.movementBonus", "must not be negative"},
        {"NoShaftCapacity", "/mineShaft/capacityFactor", 0, "mineShaft.capacityFactor", "greater than 0"},
        {"NoLoadGrowth", "/elevator/upgradeEffective", 0, "elevator.upgradeEffective", "greater than 0"},
        {"ShaftsOnTopOfEachOther", "/mineShaft/mineShaftOffset", 0, "mineShaft.mineShaftOffset", "greater than 0"},
        {"NegativeIdleShare", "/general/idleCashRate", -1, "general.idleCashRate", "must not be negative (is -1)"},
        {"NoIdleShare", "/general/idleCashRate", 0, "", ""},
        {"Debt", "/general/startCash", -1, "general.startCash", "must not be negative"},
        {"FreeManagersFactor", "/recruiment/mineShaftManagerPriceFactor", 0, "recruiment.mineShaftManagerPriceFactor",
         "greater than 0"},
        {"NegativeSkillRate", "/skillRate/0/rate", -1, "skillRate[0].rate", "must not be negative"},
        {"NoSkillWeight", "/skillRate", rates({{0, 0}, {0, 1}}), "skillRate", "add up to more than 0"},
        {"NoGrades", "/experienceRate", Json::array(), "experienceRate", "add up to more than 0"},
        {"SkillSixteen", "/skillRate/1/skill", 16, "skillRate[1].skill", "16 is not a valid Skill (0-15)"},
        {"GradeFour", "/experienceRate/0/experience", 4, "experienceRate[0].experience",
         "4 is not a valid Experience (0-3)"},
        {"NothingForElevators", "/skillRate", rates({{5, 1}, {5, 2}}), "skillRate", "Elevator managers"},
        {"NothingForWarehouses", "/skillRate", rates({{5, 1}, {5, 4}}), "skillRate", "Warehouse managers"},
        {"NothingForShafts", "/skillRate", rates({{5, 5}, {5, 4}, {5, 3}}), "skillRate", "MineShaft managers"},
        // The only skill an elevator could use has no weight.
        {"UnweightedElevatorSkill", "/skillRate", rates({{0, 0}, {5, 1}, {5, 2}}), "skillRate", "Elevator managers"},
        {"SkillWithoutTimings", "/skillEffective/0", std::nullopt, "skillEffective", "no entry for UpgradeCost Junior"},
        {"NegativeCooldown", "/skillEffective/3/cooldown", -1, "skillEffective[3].cooldown", "must not be negative"},
        {"SkillEffectiveGradeFive", "/skillEffective/2/experience", 5, "skillEffective[2].experience",
         "not a valid Experience"},
        {"NoIntermediateMission", "/mission/1", std::nullopt, "mission", "has no entry for Intermediate"},
        {"MissionOfNoShafts", "/mission/2/unlockMineCondition", 0, "mission[2].unlockMineCondition",
         "at least 1 (is 0)"},
        {"MissionOfOneShaft", "/mission/0/unlockMineCondition", 1, "", ""},
        {"MissionTypeThree", "/mission/0/missionTYPE", 3, "mission[0].missionTYPE",
         "3 is not a valid MissionTYPE (0-2)"},
        {"TextForNumber", "/elevator/maxLevel", "80", "elevator.maxLevel", "expected an integer"},
        {"BeyondFloat", "/mineShaft/unlockCostFactor", 1e300, "mineShaft.unlockCostFactor", "out of range"},
        {"MissingKeyReadsZero", "/warehouse/loadingTime", std::nullopt, "warehouse.loadingTime",
         "greater than 0 (is 0)"},
    };
}

// The outer param is GoogleTest's description of the instance, and its own param member is the
// Case.
INSTANTIATE_TEST_SUITE_P(Rules, MissionRuleTest, ::testing::ValuesIn(Cases()),
                         [](const auto& param) { return param.param.name; });

// Pins the full text, file, field and rule joined by colons, where the table checks the parts
// separately.
TEST(MissionConfigurationTest, MessageNamesFileFieldAndRule) {
    engine::Json document = Shipped();
    document["elevator"]["upgradeCostFactor"] = 1;
    try {
        ParseMissionConfiguration(document.dump(), kFile);
        FAIL() << "accepted";
    } catch (const BalanceError& e) {
        EXPECT_STREQ(e.what(), "data/mission.json: elevator.upgradeCostFactor: must be greater than 1 (is 1)");
    }
}

// JSON cannot spell them, but a record built in code can carry them into the formulas.
TEST(MissionConfigurationTest, NonFiniteNumbersAreRefused) {
    const mission::Configuration shipped = LoadMissionConfiguration(ShippedPath());
    // Neither value is caught by a test for negative numbers: every ordering comparison with NaN
    // is false, and HUGE_VAL is positive infinity. The rule on finite numbers has to refuse them.
    // Calling the validation directly skips the JSON text.
    for (const double value : {std::nan(""), HUGE_VAL}) {
        mission::Configuration configuration = shipped;
        configuration.general.startCash = value;
        try {
            ValidateMissionConfiguration(configuration, kFile);
            ADD_FAILURE() << value << " accepted";
        } catch (const BalanceError& e) {
            EXPECT_EQ(e.Field(), "general.startCash");
            EXPECT_EQ(e.Rule(), "must be a finite number");
        }
    }
}

TEST(MissionConfigurationTest, UnreadableFilesAreNamed) {
    const auto dir = testing_support::FreshTempDir("mission-loader");
    // Covers a path with nothing at it and one that exists but is a directory. Both must be
    // reported under the path that was asked for.
    for (const auto& path : {dir / "missing.json", dir}) {
        try {
            LoadMissionConfiguration(path);
            ADD_FAILURE() << path << " accepted";
        } catch (const BalanceError& e) {
            EXPECT_EQ(e.File(), path.string());
            EXPECT_NE(e.Rule().find("cannot be read"), std::string::npos) << e.what();
        }
    }
    try {
        ParseMissionConfiguration("{\"general\": ", kFile);
        ADD_FAILURE() << "truncated text accepted";
    } catch (const BalanceError& e) {
        // Text that does not parse has no field to blame, so the field stays empty and the rule
        // carries the reason.
        EXPECT_EQ(e.Field(), "");
        EXPECT_NE(e.Rule().find("not valid JSON"), std::string::npos) << e.what();
    }
    std::filesystem::remove_all(dir);
}

} // namespace
