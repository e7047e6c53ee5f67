#include "features/SkinCatalogue.h"

#include <fmt/format.h>

#include "ShippedSkins.h"
#include "core/BalanceRules.h"
#include "core/SettingLoader.h"
#include "engine/Json.h"

namespace {

constexpr SkinTYPE kKinds[] = {SkinTYPE::Miner, SkinTYPE::Assistant, SkinTYPE::Transporter};

// One skin as the file writes it; its kind is the list it stands in. A skin without a number reads
// as -1, which the rules refuse, rather than as a second default skin.
struct SkinEntry {
    std::int32_t skinID = -1;
    float effective = 0;
    std::string look;
    std::string name;
};

struct SkinFile {
    std::vector<SkinEntry> miner;
    std::vector<SkinEntry> assistant;
    std::vector<SkinEntry> transporter;

    const std::vector<SkinEntry>& Of(SkinTYPE type) const {
        return type == SkinTYPE::Miner ? miner : type == SkinTYPE::Assistant ? assistant : transporter;
    }
};

// The catalogue is only ever read.
void from_json(const engine::Json& j, SkinEntry& value) {
    OREFALL_JSON_READ_FIELD(skinID)
    OREFALL_JSON_READ_FIELD(effective)
    OREFALL_JSON_READ_FIELD(look)
    OREFALL_JSON_READ_FIELD(name)
}
void from_json(const engine::Json& j, SkinFile& value) {
    OREFALL_JSON_READ_FIELD(miner)
    OREFALL_JSON_READ_FIELD(assistant)
    OREFALL_JSON_READ_FIELD(transporter)
}

void ValidateKind(const balance::Rules& rules, SkinTYPE type, const std::vector<SkinEntry>& skins) {
    const std::string kind(SkinKindKey(type));
    bool hasDefault = false;
    for (std::size_t i = 0; i < skins.size(); ++i) {
        const SkinEntry& skin = skins[i];
        const std::string at = balance::Element(kind, i);
        rules.Require(skin.skinID >= 0, at + ".skinID",
                      fmt::format("must be a skin number of 0 or more (is {})", skin.skinID));
        rules.Check(OREFALL_BALANCE_MEMBER(at, skin, effective, Positive));
        rules.Require(!skin.look.empty(), at + ".look", "must name the look the worker is drawn in");
        rules.Require(!skin.name.empty(), at + ".name", "must give the name the collectibles screen shows");
        for (std::size_t j = 0; j < i; ++j) {
            const SkinEntry& earlier = skins[j];
            const std::string before = balance::Element(kind, j);
            rules.Require(skin.skinID != earlier.skinID, at + ".skinID",
                          fmt::format("skin {} is numbered twice in {} (also {})", skin.skinID, kind, before));
            // A skill tower floor unlocks a skin by its multiplier: two equal ones would unlock the
            // first of them only.
            rules.Require(skin.effective != earlier.effective, at + ".effective",
                          fmt::format("multiplier {} is used twice in {} (also {}); each skin of a kind needs its "
                                      "own",
                                      skin.effective, kind, before));
            // A player must tell at a glance which skin a worker wears.
            rules.Require(skin.look != earlier.look, at + ".look",
                          fmt::format("look \"{}\" is used twice in {} (also {})", skin.look, kind, before));
        }
        if (skin.skinID == 0) {
            // Every new game wears skin 0 and counts on it carrying what the balance says.
            rules.Require(skin.effective == 1.0F, at + ".effective",
                          fmt::format("the default skin (skinID 0) must carry x1 (is {})", skin.effective));
            hasDefault = true;
        }
    }
    rules.Require(hasDefault, kind, "needs the default skin, skinID 0, which every worker starts in");
}

} // namespace

std::string_view SkinKindKey(SkinTYPE type) {
    switch (type) {
    case SkinTYPE::Miner: return "miner";
    case SkinTYPE::Assistant: return "assistant";
    case SkinTYPE::Transporter: return "transporter";
    }
    return {};
}

SkinCatalogue ParseSkinCatalogue(std::string_view text, const std::string& fileName) {
    SkinFile file;
    try {
        file = engine::FromJson<SkinFile>(engine::ParseJson(text));
    } catch (const engine::JsonError& e) {
        throw BalanceError(fileName, e.Path(), e.Rule());
    }
    const balance::Rules rules(fileName);
    SkinCatalogue catalogue;
    for (const SkinTYPE type : kKinds) {
        ValidateKind(rules, type, file.Of(type));
        for (const SkinEntry& skin : file.Of(type))
            catalogue.push_back({type, skin.skinID, skin.effective, skin.look, skin.name});
    }
    return catalogue;
}

SkinCatalogue LoadSkinCatalogue(const std::filesystem::path& file) {
    return ParseSkinCatalogue(ReadDataFile(file), file.string());
}

const SkinCatalogue& ShippedSkinCatalogue() {
    static const SkinCatalogue shipped = ParseSkinCatalogue(kShippedSkins, "scenes/skins.json (built in)");
    return shipped;
}
