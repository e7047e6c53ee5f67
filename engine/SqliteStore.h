#pragma once
// The key-value store kept in one SQLite file in the player's data directory, where the saves live.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class Clock;

// A key-value store in an SQLite file: each write is its own durable transaction, and a file that
// turns out to be damaged is kept aside for the player instead of being overwritten.
class SqliteStore final : public KeyValueStore {
public:
    // Opens or creates the store at `file`, creating missing parent directories. An existing file
    // that is not a readable store is renamed to "<file>.damaged-<yyyyMMdd-HHmmss>" (local time of
    // `clock`) and a fresh store is started; RecoveryNote() then says so. Throws std::runtime_error
    // when the file cannot be opened at all (permissions, a directory in the way, locked by another
    // program), without touching it.
    explicit SqliteStore(std::filesystem::path file);
    SqliteStore(std::filesystem::path file, const Clock& clock);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    // $XDG_DATA_HOME/orefall/orefall.db, or ~/.local/share/orefall/orefall.db when XDG_DATA_HOME is
    // unset, empty or relative. Throws std::runtime_error when HOME is no help either.
    static std::filesystem::path DefaultPath();

    // Reads throw std::runtime_error when the file cannot be read; an absent key, or a key holding
    // the other kind of value, gives nullopt.
    std::optional<std::string> GetText(std::string_view key) const override;
    std::optional<std::int64_t> GetInt(std::string_view key) const override;
    bool HasKey(std::string_view key) const override;

    // Writes throw std::runtime_error naming the key and SQLite's message, and leave the store as it
    // was; a key with a NUL character is refused with std::invalid_argument.
    void SetText(std::string_view key, std::string_view value) override;
    void SetInt(std::string_view key, std::int64_t value) override;
    void DeleteKey(std::string_view key) override;
    void SetTexts(const std::vector<std::pair<std::string, std::string>>& entries) override;
    void Apply(const std::vector<StoreChange>& changes) override;

    std::vector<std::string> Keys() const override;

    using KeyValueStore::GetInt;
    using KeyValueStore::GetText;

    const std::filesystem::path& File() const { return file; }
    // Set when the file was found damaged and moved aside at opening: what happened, naming the
    // damaged copy and the new file, in words the player can be shown.
    const std::optional<std::string>& RecoveryNote() const { return recoveryNote; }

private:
    // Why an existing file cannot be used as a store, or nullopt when it can.
    std::optional<std::string> Open();
    void Close();
    void MoveAside(const std::string& reason, const Clock& clock);
    // Runs `body` between BEGIN IMMEDIATE and COMMIT, rolling back when it throws; `what` names the
    // write in the error ("store text under key \"Tutorial\"").
    void Transact(const std::string& what, const std::function<void()>& body);
    // Throws std::runtime_error with `what`, the file and SQLite's latest message.
    [[noreturn]] void Fail(const std::string& what) const;

    std::filesystem::path file;
    std::optional<std::string> recoveryNote;
    sqlite3* db = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* exists = nullptr;
    sqlite3_stmt* putText = nullptr;
    sqlite3_stmt* putInt = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* listKeys = nullptr;
};

} // namespace engine
