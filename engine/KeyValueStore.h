#pragma once
// The persistent key-value store the game keeps its saves and switches in: text and integer
// values by key. Every write is durable on return, and a batch is written all or nothing.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// One change of a batch: a text, a number, or neither, which removes the key.
struct StoreChange {
    std::string key;
    std::variant<std::monostate, std::string, std::int64_t> value;
};

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    virtual std::optional<std::string> GetText(std::string_view key) const = 0;
    virtual std::optional<std::int64_t> GetInt(std::string_view key) const = 0;
    virtual bool HasKey(std::string_view key) const = 0;

    virtual void SetText(std::string_view key, std::string_view value) = 0;
    virtual void SetInt(std::string_view key, std::int64_t value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    // Writes several texts in one transaction: after a crash either all of them or none are there.
    virtual void SetTexts(const std::vector<std::pair<std::string, std::string>>& entries) = 0;
    // Writes and removes keys of any kind in one transaction, all or nothing, in the order given.
    virtual void Apply(const std::vector<StoreChange>& changes) = 0;

    // Every key currently stored, sorted.
    virtual std::vector<std::string> Keys() const = 0;

    std::string GetText(std::string_view key, std::string_view fallback) const {
        auto value = GetText(key);
        return value ? *value : std::string(fallback);
    }
    std::int64_t GetInt(std::string_view key, std::int64_t fallback) const {
        auto value = GetInt(key);
        return value ? *value : fallback;
    }
};

} // namespace engine
