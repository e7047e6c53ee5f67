/*
 * Runs the load and save steps of the registered pieces over one record, in the order they were
 * added.
 */
#include "game/SaveMapping.h"

#include "core/SavedPiece.h"

void SaveMapping::Add(std::string_view name, SavedPiece& piece) {
    Add(
        name, [&piece](Database::Data& data) { piece.Load(data); },
        [&piece](Database::Data& data) { piece.Save(data); });
}

void SaveMapping::Add(std::string_view name, Loader load, Saver save) {
    // The name is kept as a view, so its text must outlive the mapping.
    pieces.push_back(Piece{.name = name, .load = std::move(load), .save = std::move(save)});
}

void SaveMapping::Load(Database::Data& data) const {
    // Calling an empty std::function throws, so a piece without this step is skipped.
    for (const Piece& piece : pieces)
        if (piece.load) piece.load(data);
}

void SaveMapping::Save(Database::Data& data) const {
    for (const Piece& piece : pieces)
        if (piece.save) piece.save(data);
}

std::vector<std::string_view> SaveMapping::Names() const {
    std::vector<std::string_view> names;
    names.reserve(pieces.size());
    for (const Piece& piece : pieces)
        names.push_back(piece.name);
    return names;
}
