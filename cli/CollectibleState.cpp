/*
 * Builds a JSON view of the collectibles by reading the Collectible object. The skins of each kind
 * are written on every call, through SkinsJson, while ScreenJson runs only if the screen is open
 * and otherwise leaves a null. The texts on the screen come ready-made from the object's rows and
 * tiles, so the output shows what the player would read.
 */
#include "cli/CollectibleState.h"

#include <string>

#include "features/Collectible.h"

namespace cli {

namespace {

using engine::Json;

Json SkinsJson(const Collectible& collectible, SkinTYPE type) {
    Json owned = Json::array();
    for (const std::int32_t id : collectible.UnlockedSkins(type)) {
        // An owned id may have no matching skin; it is still listed, with a null multiplier, so
        // the ids stay complete.
        const auto* skin = collectible.Find(type, id);
        owned.push_back(Json{{"skin", id}, {"effective", skin ? Json(skin->effective) : Json(nullptr)}});
    }
    return Json{{"equipped", collectible.EquippedSkin(type)},
                {"look", collectible.EquippedSkinName(type)},
                {"effective", collectible.GetSkinEffective(type)},
                {"owned", std::move(owned)}};
}

Json ScreenJson(const Collectible& collectible) {
    const std::int32_t tab = collectible.CurrentTab();
    // The card tab must be handled first: any other tab number is taken below as a SkinTYPE.
    if (tab == Collectible::kCardTab) {
        Json cards = Json::array();
        for (const auto& row : collectible.CardRows())
            cards.push_back(Json{{"skill", static_cast<int>(row.card.skill)},
                                 {"skillText", row.skillText},
                                 {"position", row.positionText},
                                 {"level", row.levelText},
                                 {"count", row.countText},
                                 {"bar", Json{{"width", row.barWidth}, {"height", row.barHeight}}},
                                 {"enabled", row.enabled}});
        return Json{{"tab", "card"}, {"hired", collectible.HiredText()}, {"cards", std::move(cards)}};
    }
    const auto type = static_cast<SkinTYPE>(tab);
    Json tiles = Json::array();
    for (const auto& tile : collectible.Tiles(type)) {
        // The tile's index counts in the list of all skins, not within its kind.
        const auto& skin = collectible.Skins()[tile.index];
        tiles.push_back(Json{{"skin", skin.skinID},
                             {"name", skin.name},
                             {"effective", tile.effectiveText},
                             {"state", tile.stateText},
                             {"locked", !tile.unlocked},
                             {"equipped", tile.equipped}});
    }
    return Json{{"tab", std::string(SkinKindKey(type))}, {"tiles", std::move(tiles)}};
}

} // namespace

Json CollectibleStateJson(const Collectible& collectible) {
    Json skins = Json::object();
    for (const SkinTYPE type : Collectible::kKinds)
        skins[std::string(SkinKindKey(type))] = SkinsJson(collectible, type);
    return Json{{"skins", std::move(skins)},
                {"screen", collectible.IsOpen() ? ScreenJson(collectible) : Json(nullptr)}};
}

} // namespace cli
