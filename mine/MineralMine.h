#pragma once
// How a shaft's room and crate look in each mine: the rock of the room and the ore in the crate
// follow the mineral of the mine being played.

#include <string>
#include <vector>

#include "core/Enums.h"

// Dresses one shaft's room and crate for the mine's mineral when the shaft is built.
class MineralMine {
public:
    // A picture and the mineral it belongs to.
    struct MineralSprite {
        std::string sprite;
        Mineral mineral = Mineral::Gold;
    };

    // The pictures the game ships with, one per mine.
    static std::vector<MineralSprite> DefaultRoomSprite();
    static std::vector<MineralSprite> DefaultCrateSprite();

    explicit MineralMine(std::vector<MineralSprite> roomSprites = DefaultRoomSprite(),
                         std::vector<MineralSprite> crateSprites = DefaultCrateSprite())
        : roomSprite(std::move(roomSprites)), crateSprite(std::move(crateSprites)) {}

    // Sets the room and the crate to the first entries of `mineral`. A mineral without an entry
    // (a save playing a mine the game has no look for) is logged as a warning and dressed as
    // Gold, so a missing picture never keeps a mine from opening; a list without a Gold entry
    // either is refused with std::invalid_argument naming the list, and the look stays.
    void Start(Mineral mineral);

    std::vector<MineralSprite> roomSprite;
    std::vector<MineralSprite> crateSprite;

    // What it dresses: the pictures of the room (its rock and rock face) and of the crate.
    std::string room;
    std::string crate;
};
