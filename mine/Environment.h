#pragma once
// How the elevator looks in each mine: the particles of the ore effects and the ore picture
// inside the cabin, chosen for the mine being played.

#include <string>
#include <vector>

#include "core/Enums.h"

// The code's Environment is the mine's look: the mineral its rock, crates and ore are dressed in.
class Environment {
public:
    // The look of one mineral: the particle material of the falling-ore effects and the
    // picture of the ore in the cabin.
    struct Entry {
        Mineral mineral = Mineral::Gold;
        std::string collectVFX;
        std::string mineralOnCabin;
    };

    // The looks the game ships with, one per mine.
    static std::vector<Entry> DefaultProperties();

    explicit Environment(std::vector<Entry> entries = DefaultProperties()) : properties(std::move(entries)) {}

    // Dresses the effects and the cabin with the first entry for `mineral`. A mineral without an
    // entry (a save playing a mine the game has no look for) is logged as a warning and dressed
    // as Gold, so a missing look never keeps a mine from opening; a list without a Gold entry
    // either is refused with std::invalid_argument naming the mineral, and the look stays.
    void Initialize(Mineral mineral);

    std::vector<Entry> properties;

    // What it dresses: the materials of the unloading (collectUp) and transporter-loading
    // (collectDown) effects, and the cabin's ore picture.
    std::string collectUpMaterial;
    std::string collectDownMaterial;
    std::string mineralOnCabin;
};
