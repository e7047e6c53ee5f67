/*
 * Forwards every call to a MemoryStore, with one gate in front of the writes. Check runs before
 * the inner store is touched, so a refused write leaves the earlier contents as they were. Reads
 * skip the gate and keep working while writes fail.
 */
#pragma once
// A key-value store in memory that refuses every write while `failing` is set, as a full disk or a
// save file held by another program does.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/KeyValueStore.h"
#include "engine/MemoryStore.h"

namespace testing_support {

class FlakyStore final : public engine::KeyValueStore {
public:
    std::optional<std::string> GetText(std::string_view key) const override { return inner.GetText(key); }
    std::optional<std::int64_t> GetInt(std::string_view key) const override { return inner.GetInt(key); }
    bool HasKey(std::string_view key) const override { return inner.HasKey(key); }
    void SetText(std::string_view key, std::string_view value) override {
        Check();
        inner.SetText(key, value);
    }
    void SetInt(std::string_view key, std::int64_t value) override {
        Check();
        inner.SetInt(key, value);
    }
    void DeleteKey(std::string_view key) override {
        Check();
        inner.DeleteKey(key);
    }
    // Checked once for the whole batch, so a refusal stores none of the entries.
    void SetTexts(const std::vector<std::pair<std::string, std::string>>& entries) override {
        Check();
        inner.SetTexts(entries);
    }
    void Apply(const std::vector<engine::StoreChange>& changes) override {
        Check();
        inner.Apply(changes);
    }
    std::vector<std::string> Keys() const override { return inner.Keys(); }

    // Starts off so a test can store its data first, then switch failures on and off between
    // calls.
    bool failing = false;

private:
    // Throws because the write methods return nothing and could not report a refusal otherwise.
    void Check() const {
        if (failing) throw std::runtime_error("database or disk is full");
    }
    engine::MemoryStore inner;
};

} // namespace testing_support
