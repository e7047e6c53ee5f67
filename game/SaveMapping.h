#pragma once
// The one mapping between a running mine and its saved record: every piece of the game that keeps
// a part of the record is added once, in the mine's start-up order. Loading hands the record to
// each piece in that order; saving collects each piece's part back into it.

#include <functional>
#include <string_view>
#include <vector>

#include "core/Database.h"

class SavedPiece;

class SaveMapping {
public:
    using Loader = std::function<void(Database::Data& data)>;
    using Saver = std::function<void(Database::Data& data)>;

    // A piece that keeps its own part; it outlives the mapping.
    void Add(std::string_view name, SavedPiece& piece);
    // A piece of the mine itself, by its two steps; either may be empty (a step that only starts
    // something up saves nothing).
    void Add(std::string_view name, Loader load, Saver save);

    void Load(Database::Data& data) const;
    void Save(Database::Data& data) const;

    // The pieces' names in start-up order.
    std::vector<std::string_view> Names() const;

private:
    struct Piece {
        std::string_view name;
        Loader load;
        Saver save;
    };
    std::vector<Piece> pieces;
};
