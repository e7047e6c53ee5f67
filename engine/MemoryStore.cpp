/*
 * Keeps texts and integers in one sorted map, so a key holds one kind at a time and writing the
 * other kind replaces it. The setters and batch calls check their keys, then count the call, then
 * change the map, so a refused key leaves both the count and the entries as they were.
 */
#include "engine/MemoryStore.h"

#include <stdexcept>

namespace engine {

namespace {

void CheckKey(std::string_view key) {
    if (key.find('\0') != std::string_view::npos)
        throw std::invalid_argument("a store key must not contain a NUL character");
}

} // namespace

std::optional<std::string> MemoryStore::GetText(std::string_view key) const {
    auto found = entries.find(key);
    if (found == entries.end()) return std::nullopt;
    // A key holding a number reads as absent here, although HasKey reports it.
    if (const auto* text = std::get_if<std::string>(&found->second)) return *text;
    return std::nullopt;
}

std::optional<std::int64_t> MemoryStore::GetInt(std::string_view key) const {
    auto found = entries.find(key);
    if (found == entries.end()) return std::nullopt;
    if (const auto* number = std::get_if<std::int64_t>(&found->second)) return *number;
    return std::nullopt;
}

bool MemoryStore::HasKey(std::string_view key) const { return entries.find(key) != entries.end(); }

void MemoryStore::SetText(std::string_view key, std::string_view value) {
    CheckKey(key);
    ++writeCount;
    // The string is built in place because a string_view does not convert to one implicitly.
    entries.insert_or_assign(std::string(key), Value(std::in_place_type<std::string>, value));
}

void MemoryStore::SetInt(std::string_view key, std::int64_t value) {
    CheckKey(key);
    ++writeCount;
    entries.insert_or_assign(std::string(key), Value(value));
}

void MemoryStore::DeleteKey(std::string_view key) {
    // Counted even when the key is not there to remove.
    ++writeCount;
    auto found = entries.find(key);
    if (found != entries.end()) entries.erase(found);
}

void MemoryStore::SetTexts(const std::vector<std::pair<std::string, std::string>>& batch) {
    // Check the whole batch first so a bad key leaves nothing half written.
    for (const auto& [key, value] : batch)
        CheckKey(key);
    // One per batch, whatever its length, even for an empty one.
    ++writeCount;
    for (const auto& [key, value] : batch)
        entries.insert_or_assign(key, Value(value));
}

void MemoryStore::Apply(const std::vector<StoreChange>& changes) {
    for (const auto& change : changes)
        CheckKey(change.key);
    ++writeCount;
    // Changes run in order, so the last one for a key wins: setting "a" to 5 and then removing it
    // leaves no "a".
    for (const auto& change : changes) {
        if (const auto* text = std::get_if<std::string>(&change.value)) {
            entries.insert_or_assign(change.key, Value(std::in_place_type<std::string>, *text));
        } else if (const auto* number = std::get_if<std::int64_t>(&change.value)) {
            entries.insert_or_assign(change.key, Value(*number));
        } else if (auto found = entries.find(change.key); found != entries.end()) {
            // Reached for a change holding neither text nor number; removing an absent key does
            // nothing.
            entries.erase(found);
        }
    }
}

std::vector<std::string> MemoryStore::Keys() const {
    // The map iterates in key order, which gives the sorted result without a sort.
    std::vector<std::string> keys;
    keys.reserve(entries.size());
    for (const auto& entry : entries)
        keys.push_back(entry.first);
    return keys;
}

} // namespace engine
