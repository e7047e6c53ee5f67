/*
 * Reads the balance file, parses it into a Setting and checks it before the caller gets it.
 * LoadSetting passes the file's text to ParseSetting, which builds the record and then runs
 * ValidateSetting over it group by group. Reading and parsing failures are turned into a
 * BalanceError that carries the file, the field and the broken rule, so that whoever edits the
 * data can find the place. Within the checks, single fields are tested for their range before the
 * rules that relate fields to each other. Some later groups calculate with fields that an earlier
 * group has checked, so the order of the groups matters.
 */
#include "core/SettingLoader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "core/BalanceRules.h"
#include "core/ManagerCards.h"
#include "core/ManagerDraw.h"
#include "core/RecruitmentRules.h"
#include "engine/Json.h"

// Without a field the message is "file: rule", otherwise "file: field: rule". The base class is
// initialised before the members, so the message is formatted while the three strings are still
// whole; only then are they moved into the members.
BalanceError::BalanceError(std::string file_, std::string field_, std::string rule_)
    : std::runtime_error(field_.empty() ? fmt::format("{}: {}", file_, rule_)
                                        : fmt::format("{}: {}: {}", file_, field_, rule_)),
      file(std::move(file_)), field(std::move(field_)), rule(std::move(rule_)) {}

namespace {

using balance::Bound;
using balance::Element;
using balance::Number;

// The main balance's fields are spelt from the record named `setting`.
#define OREFALL_NUMBER(path, bound) OREFALL_BALANCE_NUMBER(setting, path, bound)
#define OREFALL_MEMBER(prefix, record, member, bound) OREFALL_BALANCE_MEMBER(prefix, record, member, bound)

// The recruitment draw walks the entries and takes the first whose rate is at least the remaining
// roll, so an entry comes up when its rate is positive, and the first one also on a roll of 0.
using manager_draw::CanBeDrawn;

// The minerals that must have a mine in the balance. A mineral that is not listed here can lack
// its entry without being noticed by ValidateMines.
constexpr Mineral kMinerals[] = {Mineral::Gold, Mineral::Diamond, Mineral::Ruby};

// The shared rules and the main balance's milestone tables.
class Rules : public balance::Rules {
public:
    using balance::Rules::Rules;

    void Milestones(const std::string& array, const std::vector<Setting::NextBoostAtLevel>& milestones) const {
        // The milestone queries read the last entry as the highest milestone.
        Require(!milestones.empty(), array, "needs at least one milestone");
        // The levels are gathered first because their order can only be judged over the whole
        // table. Passing true asks for strictly rising levels: 10, 25, 25 is refused here but
        // would pass as worker levels. The ".level" suffix lets the message point at the field
        // inside the entry.
        std::vector<std::int32_t> levels;
        for (std::size_t i = 0; i < milestones.size(); ++i) {
            Check(OREFALL_MEMBER(Element(array, i), milestones[i], superCash, NonNegative));
            levels.push_back(milestones[i].level);
        }
        Ascending(array, levels, true, ".level");
    }

    void WorkerLevels(const std::string& array, const std::vector<std::int32_t>& levels) const {
        // Equal levels are allowed: each entry adds one worker, so a repeated level adds two.
        Ascending(array, levels, false);
    }
};

// Checks each entry by itself and then that no required mineral is absent. A second entry for the
// same mineral is not refused; FindMine returns the first.
void ValidateMines(const Rules& rules, const Setting& setting) {
    for (std::size_t i = 0; i < setting.mine.size(); ++i) {
        const auto& mine = setting.mine[i];
        const auto at = Element("mine", i);
        rules.Known(at + ".mineral", mine.mineral, "Mineral");
        rules.Check({
            OREFALL_MEMBER(at, mine, maxReset, NonNegative),
            OREFALL_MEMBER(at, mine, superCashBonus, NonNegative),
            OREFALL_MEMBER(at, mine, baseMultiplier, Positive),
            OREFALL_MEMBER(at, mine, multiplierFactor, Positive),
            OREFALL_MEMBER(at, mine, resetPriceFactor, Positive),
            OREFALL_MEMBER(at, mine, baseUnlockPrice, NonNegative),
        });
        // Below 1 the first prestige would cut the mine's production, and the player pays for it.
        rules.Require(mine.multiplierFactor >= 1.0F, at + ".multiplierFactor",
                      fmt::format("must be at least 1, or a prestige lowers the mine's multiplier (is {})",
                                  mine.multiplierFactor));
        // The map shows the price of every prestige up to the last; none may overflow to infinity.
        const double lastPrice = mine.baseUnlockPrice * std::pow(static_cast<double>(mine.resetPriceFactor),
                                                                 static_cast<double>(std::max(0, mine.maxReset)));
        // Testing the last price covers the earlier ones: with a factor above 1 it is the highest,
        // and with a lower factor no price exceeds the base. A factor of 1e10 over 31 prestiges
        // reaches 1e310, which a double cannot hold. With a base price of 0 the product is then
        // not a number, which is refused as well.
        rules.Require(std::isfinite(lastPrice), at + ".resetPriceFactor",
                      fmt::format("makes the price of prestige {} too large to count", mine.maxReset));
        // Calculated in float, so the limit is that of a float, about 3.4e38. For example 2.5 * 4
        // * 10 gives 100. A mine without prestiges is checked as if it had one, since a factor of
        // 0 would hide an overflow.
        const float lastMultiplier = mine.multiplierFactor * static_cast<float>(std::max(1, mine.maxReset)) *
                                     static_cast<float>(mine.baseMultiplier);
        rules.Require(std::isfinite(lastMultiplier), at + ".multiplierFactor",
                      fmt::format("makes the multiplier after prestige {} too large to count", mine.maxReset));
    }
    // Searches the whole table for each mineral, so the order of the entries in the file does not
    // matter, and an empty table fails at the first mineral.
    for (Mineral mineral : kMinerals) {
        const bool found = std::any_of(setting.mine.begin(), setting.mine.end(),
                                       [&](const Setting::Mine& m) { return m.mineral == mineral; });
        rules.Require(found, "mine", fmt::format("has no entry for {}", enums::Name(mineral)));
    }
}

// Checks the numbers of cash, boost and the three stations: first the range of each field, then
// pairs of fields that limit each other, and last the level tables. ValidateBlocksAndMissions and
// ValidateConfiguration build on the shaft numbers checked here.
void ValidateStations(const Rules& rules, const Setting& setting) {
    rules.Check({
        OREFALL_NUMBER(cash.instantCashDefault, NonNegative),
        OREFALL_NUMBER(cash.instantCashDuration, NonNegative),
        OREFALL_NUMBER(boost.duration, Positive),
        OREFALL_NUMBER(boost.effective, Positive),
        OREFALL_NUMBER(boost.maxDuration, Positive),

        OREFALL_NUMBER(elevator.defaultLoadingTime, Positive),
        OREFALL_NUMBER(elevator.defaultMovementSpeed, Positive),
        OREFALL_NUMBER(elevator.baseManagerPrice, NonNegative),
        OREFALL_NUMBER(elevator.baseUpgradePrice, Positive),
        OREFALL_NUMBER(elevator.loadFactor, AboveMinus100),
        OREFALL_NUMBER(elevator.hireManagerFactor, Positive),
        OREFALL_NUMBER(elevator.upgradePriceFactor, Growth),
        // A negative step would slow the cabin to a standstill at some level.
        OREFALL_NUMBER(elevator.movementSpeedFactor, NonNegative),
        OREFALL_NUMBER(elevator.upgradeLoadBonusFactor, AboveMinus100),

        OREFALL_NUMBER(mineShaft.defaultMiners, Positive),
        OREFALL_NUMBER(mineShaft.defaultMiningTime, Positive),
        OREFALL_NUMBER(mineShaft.defaultWalkingSpeed, Positive),
        OREFALL_NUMBER(mineShaft.maxFloor, Positive),
        OREFALL_NUMBER(mineShaft.baseManagerPrice, NonNegative),
        OREFALL_NUMBER(mineShaft.baseUnlockPrice, Positive),
        OREFALL_NUMBER(mineShaft.barrierUnlockStep, Positive),
        OREFALL_NUMBER(mineShaft.minSuperCashUnlock, NonNegative),
        OREFALL_NUMBER(mineShaft.maxSuperCashUnlock, NonNegative),
        OREFALL_NUMBER(mineShaft.mineShaftOffset, Positive),
        OREFALL_NUMBER(mineShaft.hireManagerFactor, Positive),
        OREFALL_NUMBER(mineShaft.unlockPriceFactor, Positive),
        OREFALL_NUMBER(mineShaft.upgradePriceFactor, Growth),
        OREFALL_NUMBER(mineShaft.upgradeBonusFactor, AboveMinus100),
        OREFALL_NUMBER(mineShaft.unlockBarrierFactor, Positive),
        OREFALL_NUMBER(mineShaft.workerCapacityFactor, Positive),

        OREFALL_NUMBER(warehouse.defaultTransporter, Positive),
        OREFALL_NUMBER(warehouse.defaultLoadingTime, Positive),
        OREFALL_NUMBER(warehouse.defaultWalkingSpeed, Positive),
        OREFALL_NUMBER(warehouse.baseManagerPrice, NonNegative),
        OREFALL_NUMBER(warehouse.baseUpgradePrice, Positive),
        OREFALL_NUMBER(warehouse.loadFactor, AboveMinus100),
        OREFALL_NUMBER(warehouse.hireManagerFactor, Positive),
        OREFALL_NUMBER(warehouse.upgradePriceFactor, Growth),
        OREFALL_NUMBER(warehouse.upgradeLoadBonusFactor, AboveMinus100),
    });
    const auto& boost = setting.boost;
    // Equal values pass: a boost of 1800 with a maximum of 1800 is accepted, one of 3600 is not.
    rules.Require(boost.duration <= boost.maxDuration, "boost.duration",
                  fmt::format("must not exceed boost.maxDuration ({} > {})", boost.duration, boost.maxDuration));
    const auto& shaft = setting.mineShaft;
    // The fault is reported on the upper end of the range, though raising it or lowering the
    // minimum would both satisfy the rule.
    rules.Require(shaft.minSuperCashUnlock <= shaft.maxSuperCashUnlock, "mineShaft.maxSuperCashUnlock",
                  fmt::format("must not be below mineShaft.minSuperCashUnlock ({} < {})", shaft.maxSuperCashUnlock,
                              shaft.minSuperCashUnlock));

    // All three stations need milestones, but only the shaft and the warehouse have worker tables.
    // Worker tables have no rule here that they must hold an entry.
    rules.Milestones("elevator.nextBoostAtLevel", setting.elevator.nextBoostAtLevel);
    rules.WorkerLevels("mineShaft.minerBoostAtLevel", shaft.minerBoostAtLevel);
    rules.Milestones("mineShaft.nextBoostAtLevel", shaft.nextBoostAtLevel);
    rules.WorkerLevels("warehouse.transporterBoostAtLevel", setting.warehouse.transporterBoostAtLevel);
    rules.Milestones("warehouse.nextBoostAtLevel", setting.warehouse.nextBoostAtLevel);
}

void ValidateRecruitment(const Rules& rules, const Setting& setting) {
    const auto& recruitment = setting.recruiment;
    // The prefix is spelt as the field is in the record, so that the messages name the field as
    // the data file has it.
    balance::ValidateRecruitmentTables(rules, "recruiment.", recruitment.skillRate, recruitment.experienceRate,
                                       recruitment.skillEffective);
}

void ValidateBlocksAndMissions(const Rules& rules, const Setting& setting) {
    // A barrier stands after every full block of shafts below the deepest floor.
    const std::int64_t step = setting.mineShaft.barrierUnlockStep;
    // Held in 64 bits, so that adding the step below cannot overflow when both numbers are near
    // the 32-bit limit.
    const std::int64_t floors = setting.mineShaft.maxFloor;
    // The number of blocks rounded up, less one because nothing stands below the last block. 30
    // floors in steps of 5 give 34 / 5 - 1 = 5, 32 floors give 36 / 5 - 1 = 6, and 3 floors give
    // none. The division needs a positive step, which ValidateStations has required before.
    const std::int64_t barriers = (floors + step - 1) / step - 1;
    const auto blocks = static_cast<std::int64_t>(setting.blockUnlockAtFloor.size());
    // Spare entries are accepted, so maxFloor can be lowered without shortening the table.
    rules.Require(blocks >= barriers, "blockUnlockAtFloor",
                  fmt::format("needs {} entries, one per barrier of {} shafts below floor {}, has {}", barriers, step,
                              floors, blocks));
    for (std::size_t i = 0; i < setting.blockUnlockAtFloor.size(); ++i) {
        const auto& block = setting.blockUnlockAtFloor[i];
        const auto at = Element("blockUnlockAtFloor", i);
        rules.Check({
            OREFALL_MEMBER(at, block, blockTime, Positive),
            OREFALL_MEMBER(at, block, processReduceTime, NonNegative),
            OREFALL_MEMBER(at, block, superCashToUnlock, NonNegative),
        });
    }

    // The count is exact because an entry's position is all that tells which mission it rewards.
    rules.Require(setting.missionReward.size() == 3, "missionReward",
                  fmt::format("needs exactly 3 entries (Beginner, Intermediate, Advanced), has {}",
                              setting.missionReward.size()));
    for (std::size_t i = 0; i < setting.missionReward.size(); ++i) {
        const auto& reward = setting.missionReward[i];
        const auto at = Element("missionReward", i);
        rules.Check({
            OREFALL_MEMBER(at, reward, rewardTime, NonNegative),
            OREFALL_MEMBER(at, reward, superCashBonus, NonNegative),
        });
    }
}

// The most cards one chest may hold: a chest is drawn and shown in one frame.
constexpr std::int32_t kMaxChestCards = 10000;

// Checks the pool that the cards are drawn from, then the price and card counts of both chests by
// the same rules.
void ValidateManagerChest(const Rules& rules, const Setting::ManagerChest& chest) {
    const std::string pool = "superManagerConfig.managerChest.skills";
    // Every card of a chest is drawn from the pool.
    rules.Require(!chest.skills.empty(), pool, "needs at least one skill to draw the chests' cards from");
    for (std::size_t i = 0; i < chest.skills.size(); ++i) {
        const Skill skill = chest.skills[i];
        // Checked before the super skill rule, whose message needs the name of the skill.
        rules.Known(Element(pool, i), skill, "Skill");
        rules.Require(manager_cards::IsSuperSkill(skill), Element(pool, i),
                      fmt::format("{} has no super manager, so there is no card of it", enums::Name(skill)));
    }
    // Gives both chests one shape, so that a single loop can check them. The name is the start of
    // their field names: "smallBox" with "Price" makes smallBoxPrice.
    struct Box {
        const char* name;
        std::int32_t price;
        std::int32_t maxCard;
        std::int32_t sameCard;
    };
    for (const Box& box : {Box{"smallBox", chest.smallBoxPrice, chest.smallBoxMaxCard, chest.smallBoxSameCard},
                           Box{"mediumBox", chest.mediumBoxPrice, chest.mediumBoxMaxCard, chest.mediumBoxSameCard}}) {
        const std::string at = fmt::format("superManagerConfig.managerChest.{}", box.name);
        // The numbers are built by hand because these field names are put together at run time,
        // while the macros spell a name from the member itself. SameCard may be 0, but a chest
        // must hold at least one card.
        rules.Check({
            Number{at + "Price", static_cast<double>(box.price), Bound::NonNegative},
            Number{at + "MaxCard", static_cast<double>(box.maxCard), Bound::AtLeastOne},
            Number{at + "SameCard", static_cast<double>(box.sameCard), Bound::NonNegative},
        });
        // The bound is inclusive: 10000 cards pass and 10001 do not.
        rules.Require(box.maxCard <= kMaxChestCards, at + "MaxCard",
                      fmt::format("must be at most {} (is {})", kMaxChestCards, box.maxCard));
        // The cards of one skill are some of the chest's cards.
        rules.Require(box.sameCard <= box.maxCard, at + "SameCard",
                      fmt::format("must not exceed {}MaxCard ({} > {})", box.name, box.sameCard, box.maxCard));
    }
}

// Makes sure that each level from 1 to maxLevel has its card count and, for every super skill, its
// profile. Entries for other levels may stay in the file.
void ValidateSuperManagers(const Rules& rules, const Setting& setting) {
    const auto& config = setting.superManagerConfig;
    rules.Check({
        OREFALL_NUMBER(superManagerConfig.maxLevel, Positive),
        OREFALL_NUMBER(superManagerConfig.recruimentRate, Percent),
    });

    // Collects the distinct levels in range, so that after sorting, level n must stand at index n
    // - 1. With maxLevel 3 and entries for 3, 1 and 1 the list becomes 1, 3: level 1 is found, but
    // index 1 holds 3, so level 2 is reported as missing.
    std::vector<std::int32_t> cardLevels;
    for (std::size_t i = 0; i < config.superManagerCard.size(); ++i) {
        const auto& card = config.superManagerCard[i];
        // The collection screens divide the copies held by the copies needed.
        rules.Check(OREFALL_MEMBER(Element("superManagerConfig.superManagerCard", i), card, cards, Positive));
        // A level outside the range would shift the positions: a level 0 would sort first and push
        // level 1 to index 1.
        if (card.level >= 1 && card.level <= config.maxLevel) cardLevels.push_back(card.level);
    }
    std::sort(cardLevels.begin(), cardLevels.end());
    // Repeated levels would shift the positions in the same way, so only one of each is kept.
    cardLevels.erase(std::unique(cardLevels.begin(), cardLevels.end()), cardLevels.end());
    // With every level present, the count bounds maxLevel by the size of the file below.
    for (std::int32_t level = 1; level <= config.maxLevel; ++level) {
        const auto index = static_cast<std::size_t>(level - 1);
        rules.Require(index < cardLevels.size() && cardLevels[index] == level, "superManagerConfig.superManagerCard",
                      fmt::format("no entry for level {}", level));
    }

    // The pairs of skill and level that have a profile. Repeated pairs fall together in the set,
    // and the lookups below do not depend on the order of the file.
    std::set<std::pair<Skill, std::int32_t>> profiles;
    for (std::size_t i = 0; i < config.superManagerProfile.size(); ++i) {
        const auto& profile = config.superManagerProfile[i];
        const auto at = Element("superManagerConfig.superManagerProfile", i);
        rules.Known(at + ".skill", profile.skill, "Skill");
        rules.Check({
            OREFALL_MEMBER(at, profile, duration, NonNegative),
            OREFALL_MEMBER(at, profile, cooldown, NonNegative),
            OREFALL_MEMBER(at, profile, effective, NonNegative),
        });
        profiles.emplace(profile.skill, profile.level);
    }
    // Skills that have a super manager have a card whose level picks the super manager's values.
    for (const manager_cards::SuperSkill& super : manager_cards::kSuperSkills)
        for (std::int32_t level = 1; level <= config.maxLevel; ++level)
            rules.Require(profiles.contains({super.skill, level}), "superManagerConfig.superManagerProfile",
                          fmt::format("no entry for {} at level {}", enums::Name(super.skill), level));
    ValidateManagerChest(rules, config.managerChest);
}

// Checks the idle and start numbers. The start cash is also compared with the shaft price, which
// is a positive whole number, so a start cash of 0 is refused although its own range allows it.
void ValidateConfiguration(const Rules& rules, const Setting& setting) {
    const auto& config = setting.configuration;
    rules.Check({
        OREFALL_NUMBER(configuration.idleCashRate, Positive),
        OREFALL_NUMBER(configuration.maxStorageTime, NonNegative),
        OREFALL_NUMBER(configuration.minStorageTime, NonNegative),
        OREFALL_NUMBER(configuration.startedCash, NonNegative),
    });
    // Equal times are accepted; only a minimum above the maximum is refused.
    rules.Require(config.minStorageTime <= config.maxStorageTime, "configuration.maxStorageTime",
                  fmt::format("must not be below configuration.minStorageTime ({} < {})", config.maxStorageTime,
                              config.minStorageTime));
    // A new game has no shaft and so no income: the start cash is all there is to buy the first one.
    rules.Require(config.startedCash >= setting.mineShaft.baseUnlockPrice, "configuration.startedCash",
                  fmt::format("must pay for the first shaft (mineShaft.baseUnlockPrice {}, is {})",
                              setting.mineShaft.baseUnlockPrice, config.startedCash));
}

#undef OREFALL_NUMBER
#undef OREFALL_MEMBER

} // namespace

// Checks a setting that is already in memory, without changing it; the file name serves only the
// messages. ValidateStations must stay ahead of ValidateBlocksAndMissions, which divides by the
// barrier step.
void ValidateSetting(const Setting& setting, const std::string& fileName) {
    const Rules rules(fileName);
    ValidateMines(rules, setting);
    ValidateStations(rules, setting);
    ValidateRecruitment(rules, setting);
    ValidateBlocksAndMissions(rules, setting);
    ValidateSuperManagers(rules, setting);
    ValidateConfiguration(rules, setting);
}

// Gives back a setting only when it has passed every check. The text need not come from a file;
// the name is used for the messages.
Setting ParseSetting(std::string_view text, const std::string& fileName) {
    Setting setting;
    try {
        setting = engine::FromJson<Setting>(engine::ParseJson(text));
    } catch (const engine::JsonError& e) {
        // A parser error is rethrown as a BalanceError with its path as the field, so callers
        // handle malformed text and unreadable files by one type.
        throw BalanceError(fileName, e.Path(), e.Rule());
    }
    ValidateSetting(setting, fileName);
    return setting;
}

// Returns the bytes of the file as they are, and an empty text for an empty file; judging the
// content is left to the parser.
std::string ReadDataFile(const std::filesystem::path& file) {
    const std::string name = file.string();
    // With an error code these queries return false instead of throwing their own exception, so a
    // path that cannot be examined also ends in a BalanceError.
    std::error_code error;
    if (!std::filesystem::exists(file, error)) throw BalanceError(name, "", "cannot be read: no such file");
    // Needed besides the opening below, because on some platforms a directory can be opened as a
    // stream and fails only when it is read.
    if (!std::filesystem::is_regular_file(file, error)) throw BalanceError(name, "", "cannot be read: not a file");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw BalanceError(name, "", "cannot be opened");
    // Reading stops one chunk past the size limit: that is enough for the parser to refuse it.
    const std::size_t limit = engine::JsonLimits{}.maxBytes;
    std::string text;
    std::vector<char> chunk(std::size_t{64} * 1024);
    while (text.size() <= limit && in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        // The last read is usually short and sets the end and fail states, yet its bytes count, so
        // they are appended before the loop tests the stream. A file of 100,000 bytes comes as
        // 65,536 and then 34,464.
        text.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
    }
    // Only a real read error counts here, since the end and fail states are how a complete read
    // normally finishes.
    if (in.bad()) throw BalanceError(name, "", "cannot be read");
    return text;
}

// The same path text goes into reading and parsing, so every message names the file alike.
Setting LoadSetting(const std::filesystem::path& file) { return ParseSetting(ReadDataFile(file), file.string()); }
