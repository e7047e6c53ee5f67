/*
 * Turns the tower's JSON into a `SkillTower` in two stages: the text is read into plain entries
 * whose defaults stand for missing fields, then each value is checked and copied over. The
 * built-in tower goes through the same parser as a file. Checks that need the mines and the skins
 * sit apart in `CheckSkillTower`, which takes a tower already parsed.
 */
#include "features/SkillTower.h"

#include <algorithm>

#include <fmt/format.h>

#include "ShippedSkillTower.h"
#include "core/BalanceRules.h"
#include "core/Setting.h"
#include "core/SettingLoader.h"
#include "engine/Json.h"

namespace {

// One floor as the file writes it; a floor without a kind reads as -1, which the rules refuse.
struct FloorEntry {
    std::int32_t skillTYPE = -1;
    // Stays 0 when the file leaves it out, which the Positive check refuses.
    float effective = 0;
};

struct TowerFile {
    std::vector<FloorEntry> skillTree;
    // Has to be given, since 0 is not positive; the two shake values may be left out, and a shake
    // time of 0 means no shake.
    std::int32_t superCashBeyondTop = 0;
    float shakeTime = 0;
    float shakeAmount = 0;
};

// The tower is only ever read.
void from_json(const engine::Json& j, FloorEntry& value) {
    OREFALL_JSON_READ_FIELD(skillTYPE)
    OREFALL_JSON_READ_FIELD(effective)
}
void from_json(const engine::Json& j, TowerFile& value) {
    OREFALL_JSON_READ_FIELD(skillTree)
    OREFALL_JSON_READ_FIELD(superCashBeyondTop)
    OREFALL_JSON_READ_FIELD(shakeTime)
    OREFALL_JSON_READ_FIELD(shakeAmount)
}

} // namespace

// `type` may be null when only the yes or no matters, and it is written only when the answer is
// true.
bool UnlocksSkin(SkillTYPE kind, SkinTYPE* type) {
    SkinTYPE worker = SkinTYPE::Miner;
    switch (kind) {
    case SkillTYPE::MinerSkin: worker = SkinTYPE::Miner; break;
    case SkillTYPE::AssistantSkin: worker = SkinTYPE::Assistant; break;
    case SkillTYPE::TransporterSkin: worker = SkinTYPE::Transporter; break;
    default: return false;
    }
    if (type) *type = worker;
    return true;
}

SkillTower LoadSkillTower(const std::filesystem::path& file) {
    return ParseSkillTower(ReadDataFile(file), file.string());
}

SkillTower ParseSkillTower(std::string_view text, const std::string& fileName) {
    TowerFile file;
    try {
        file = engine::FromJson<TowerFile>(engine::ParseJson(text));
    } catch (const engine::JsonError& e) {
        // Rewrapped so that malformed JSON names the file, the place and the rule, in the same
        // error type the balance data uses.
        throw BalanceError(fileName, e.Path(), e.Rule());
    }
    const balance::Rules rules(fileName);
    rules.Require(!file.skillTree.empty(), "skillTree", "needs at least one floor");
    SkillTower tower;
    for (std::size_t i = 0; i < file.skillTree.size(); ++i) {
        const FloorEntry& floor = file.skillTree[i];
        const std::string at = balance::Element("skillTree", i);
        // The cast accepts any number, even the -1 of a missing kind, so the kind has to pass
        // `Known` before it can be relied on.
        const auto kind = static_cast<SkillTYPE>(floor.skillTYPE);
        rules.Known(at + ".skillTYPE", kind, "floor kind");
        rules.Check(OREFALL_BALANCE_MEMBER(at, floor, effective, Positive));
        tower.skillTree.push_back({kind, floor.effective});
    }
    rules.Check(OREFALL_BALANCE_NUMBER(file, superCashBeyondTop, Positive));
    rules.Check(OREFALL_BALANCE_NUMBER(file, shakeTime, NonNegative));
    rules.Check(OREFALL_BALANCE_NUMBER(file, shakeAmount, NonNegative));
    tower.superCashBeyondTop = file.superCashBeyondTop;
    tower.shakeTime = file.shakeTime;
    tower.shakeAmount = file.shakeAmount;
    return tower;
}

void CheckSkillTower(const SkillTower& tower, const std::string& fileName, const Setting& setting,
                     const SkinCatalogue& skins) {
    const balance::Rules rules(fileName);
    for (std::size_t i = 0; i < tower.skillTree.size(); ++i) {
        const SkillTree& floor = tower.skillTree[i];
        SkinTYPE type{};
        if (!UnlocksSkin(floor.skillTYPE, &type)) continue;
        // Compares exactly, so the floor's multiplier must be the very number the skin lists: 1.5
        // does not match 1.55. The worker must match too, as two workers may share a multiplier.
        const bool named = std::any_of(skins.begin(), skins.end(), [&](const SkinData& skin) {
            return skin.skinTYPE == type && skin.effective == floor.effective;
        });
        rules.Require(named, balance::Element("skillTree", i) + ".effective",
                      fmt::format("multiplier {} names no {} skin", floor.effective, SkinKindKey(type)));
    }
    // Mines allowing 5, 4 and 3 prestiges need at least 12 floors; 11 are refused, while spare
    // floors are fine.
    std::int32_t prestiges = 0;
    for (const auto& mine : setting.mine)
        prestiges += mine.maxReset;
    rules.Require(static_cast<std::int32_t>(tower.skillTree.size()) >= prestiges, "skillTree",
                  fmt::format("needs a floor for each of the {} prestiges the mines allow (has {})", prestiges,
                              tower.skillTree.size()));
}

const SkillTower& ShippedSkillTower() {
    // Parsed on the first call and kept until the program ends, so callers may hold the reference.
    // If parsing throws, nothing is kept and the next call tries again.
    static const SkillTower tower = ParseSkillTower(kShippedSkillTower, "scenes/skilltower.json (built in)");
    return tower;
}
