#pragma once
// A piece of the game that keeps its own part of the saved record: it takes it from the record
// when the mine starts (completing what an older save lacks) and writes it back on every save.

#include <memory>
#include <vector>

#include "core/Database.h"

class SavedPiece {
public:
    virtual ~SavedPiece() = default;
    virtual void Load(Database::Data& data) = 0;
    virtual void Save(Database::Data& data) const = 0;
};

// A saved list of records and the shared objects the running game keeps them in.
template <class T> std::vector<T> Values(const std::vector<std::shared_ptr<T>>& shared) {
    std::vector<T> values;
    values.reserve(shared.size());
    for (const auto& entry : shared)
        values.push_back(entry ? *entry : T{});
    return values;
}

template <class T> std::vector<std::shared_ptr<T>> Shared(const std::vector<T>& values) {
    std::vector<std::shared_ptr<T>> shared;
    shared.reserve(values.size());
    for (const auto& value : values)
        shared.push_back(std::make_shared<T>(value));
    return shared;
}
