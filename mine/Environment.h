#pragma once
// How the elevator looks in each mine: the particles of the ore effects and the ore picture
// inside the cabin, chosen for the mine being played.

#include <string>
#include <vector>

#include "core/Enums.h"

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
    // entry is refused with std::invalid_argument naming it; the look stays as it was.
    void Initialize(Mineral mineral);

    std::vector<Entry> properties;

    // What it dresses: the materials of the unloading (collectUp) and transporter-loading
    // (collectDown) effects, and the cabin's ore picture.
    std::string collectUpMaterial;
    std::string collectDownMaterial;
    std::string mineralOnCabin;
};
