#pragma once
// The key-value store held in memory, for tests and for runs that must leave nothing on disk.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>

#include "engine/KeyValueStore.h"

namespace engine {

// A key-value store that keeps everything in memory; it forgets all of it when destroyed.
class MemoryStore final : public KeyValueStore {
public:
    std::optional<std::string> GetText(std::string_view key) const override;
    std::optional<std::int64_t> GetInt(std::string_view key) const override;
    bool HasKey(std::string_view key) const override;

    // Keys must not contain a NUL character (std::invalid_argument), as with the store on disk.
    void SetText(std::string_view key, std::string_view value) override;
    void SetInt(std::string_view key, std::int64_t value) override;
    void DeleteKey(std::string_view key) override;
    void SetTexts(const std::vector<std::pair<std::string, std::string>>& batch) override;
    void Apply(const std::vector<StoreChange>& changes) override;

    std::vector<std::string> Keys() const override;

    using KeyValueStore::GetInt;
    using KeyValueStore::GetText;

    // How many write calls arrived (SetText, SetInt, DeleteKey and SetTexts count one each),
    // so a test can tell that something was, or was not, written.
    std::size_t WriteCount() const { return writeCount; }

private:
    using Value = std::variant<std::string, std::int64_t>;
    std::map<std::string, Value, std::less<>> entries;
    std::size_t writeCount = 0;
};

} // namespace engine
