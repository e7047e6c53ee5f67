/*
 * Picks the room and crate pictures for a mine's mineral. Start searches each list through Choose,
 * which falls back to Gold's entry and throws std::invalid_argument when that is absent too. The
 * default lists cover Gold, Diamond and Ruby.
 */
#include "mine/MineralMine.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "engine/Log.h"

namespace {

std::string MineralName(Mineral mineral) {
    const auto name = enums::Name(mineral);
    // A mineral with an empty name appears as its number, so the message still identifies it.
    return name.empty() ? fmt::format("{}", static_cast<int>(mineral)) : std::string(name);
}

// The first match wins, so later duplicates are ignored; nullptr means no entry. The pointer leads
// into the vector and lasts only while the list is unchanged.
const MineralMine::MineralSprite* Find(const std::vector<MineralMine::MineralSprite>& sprites, Mineral mineral) {
    auto entry = std::find_if(sprites.begin(), sprites.end(), [mineral](const MineralMine::MineralSprite& sprite) {
        return sprite.mineral == mineral;
    });
    return entry == sprites.end() ? nullptr : &*entry;
}

// The entry of `mineral`, or Gold's with a warning when it has none.
const MineralMine::MineralSprite& Choose(const std::vector<MineralMine::MineralSprite>& sprites, Mineral mineral,
                                         const char* list) {
    if (const auto* entry = Find(sprites, mineral)) return *entry;
    const auto* gold = Find(sprites, Mineral::Gold);
    // With a list holding only Ruby, Diamond ends here, and so does Gold itself, whose second
    // search fails like the first.
    if (!gold) {
        throw std::invalid_argument(fmt::format("MineralMine: {} has no picture for the mineral {} and none for Gold",
                                                list, MineralName(mineral)));
    }
    engine::Log(engine::LogLevel::Warning,
                fmt::format("MineralMine: {} has no picture for the mineral {}; the Gold one is used", list,
                            MineralName(mineral)));
    return *gold;
}

} // namespace

std::vector<MineralMine::MineralSprite> MineralMine::DefaultRoomSprite() {
    return {{"GoldRoom", Mineral::Gold}, {"DiamondRoom", Mineral::Diamond}, {"RubyRoom", Mineral::Ruby}};
}

std::vector<MineralMine::MineralSprite> MineralMine::DefaultCrateSprite() {
    return {{"GoldCrate", Mineral::Gold}, {"DiamondCrate", Mineral::Diamond}, {"RubyCrate", Mineral::Ruby}};
}

void MineralMine::Start(Mineral mineral) {
    // Both are found before either is set, so a refusal leaves the look whole.
    const MineralSprite& roomEntry = Choose(roomSprite, mineral, "roomSprite");
    const MineralSprite& crateEntry = Choose(crateSprite, mineral, "crateSprite");
    room = roomEntry.sprite;
    crate = crateEntry.sprite;
}
