#pragma once
// The worker skins the game offers (the Game scene's `scenes/skins.json`): for each kind of worker
// every skin with its number, how much it multiplies what its wearer carries, the look it is drawn
// in and the name the collectibles screen gives it. Refused on load when a rule the game relies on
// is broken.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/Enums.h"

// The code's SkinData is one skin of the catalogue.
struct SkinData {
    SkinTYPE skinTYPE = SkinTYPE::Miner;
    // The skin's number within its kind; the save stores it. 0 is the look every worker starts in.
    std::int32_t skinID = 0;
    // The carry multiplier. Within a kind it is also the key a skill tower floor names the skin
    // it unlocks by, so no two skins of a kind share one.
    float effective = 1;
    // The worker figure's skin name, which the window draws the look by.
    std::string look;
    // What the collectibles screen calls it.
    std::string name;

    bool operator==(const SkinData&) const = default;
};

using SkinCatalogue = std::vector<SkinData>;

// The JSON key of a kind's list: "miner", "assistant", "transporter".
std::string_view SkinKindKey(SkinTYPE type);

// Reads, parses and validates a catalogue file; `file` names it in every BalanceError.
SkinCatalogue LoadSkinCatalogue(const std::filesystem::path& file);

// Parses and validates catalogue JSON; `fileName` is only used in error messages.
SkinCatalogue ParseSkinCatalogue(std::string_view text, const std::string& fileName);

// The catalogue the game was built with (its data file, compiled in): what a mine wears when it
// is given no catalogue of its own.
const SkinCatalogue& ShippedSkinCatalogue();
