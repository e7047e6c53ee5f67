#include "engine/SqliteStore.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include <fmt/format.h>
#include <sqlite3.h>

#include "engine/DateTime.h"

namespace engine {

namespace {

// Which of the two value columns a row uses; a key holds one kind at a time. The statements that
// write a row spell the kind out in their SQL, and a read only asks whether it is kKindInt.
[[maybe_unused]] constexpr int kKindText = 0;
constexpr int kKindInt = 1;

// Waiting this long for a lock that another connection holds, before a write gives up.
constexpr int kBusyTimeoutMs = 2000;

// Result codes that mean the bytes on disk are not a usable database, as opposed to a file we may
// not open right now (locked, unreadable, out of space), which must be left alone.
bool MeansDamaged(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Thrown inside Open() when the file turns out to be damaged, so the caller can move it aside.
struct Damaged {
    std::string reason;
};

// Puts a cached statement back to its unbound, unstepped state when a call is done with it.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement_) : statement(statement_) {}
    ~StatementUse() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* statement;
};

void CheckKey(std::string_view key) {
    if (key.find('\0') != std::string_view::npos)
        throw std::invalid_argument("a store key must not contain a NUL character");
}

// Binds without copying: every statement is reset (dropping the binding) before the bound text
// goes out of scope.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    if (text.size() > static_cast<std::size_t>(INT_MAX)) return SQLITE_TOOBIG;
    // A null pointer would bind SQL NULL; an empty view may carry one.
    const char* data = text.data() != nullptr ? text.data() : "";
    return sqlite3_bind_text(statement, index, data, static_cast<int>(text.size()), nullptr);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* data = sqlite3_column_text(statement, column);
    const int size = sqlite3_column_bytes(statement, column);
    if (data == nullptr) return {};
    return {reinterpret_cast<const char*>(data), static_cast<std::size_t>(size)};
}

std::string Stamp(const DateTime& time) {
    return fmt::format("{:04}{:02}{:02}-{:02}{:02}{:02}", time.Year(), time.Month(), time.Day(), time.Hour(),
                       time.Minute(), time.Second());
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path result = path;
    result += std::string(suffix);
    return result;
}

// SQLite's companion files, which belong to whichever database file they sit next to.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

std::optional<std::filesystem::path> AbsoluteDirFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    std::filesystem::path dir(value);
    if (!dir.is_absolute()) return std::nullopt;
    return dir;
}

} // namespace

SqliteStore::SqliteStore(std::filesystem::path file_) : SqliteStore(std::move(file_), SystemClock()) {}

SqliteStore::SqliteStore(std::filesystem::path file_, const Clock& clock) : file(std::move(file_)) {
    if (file.empty()) throw std::invalid_argument("the save file path is empty");
    if (const auto parent = file.parent_path(); !parent.empty()) {
        std::error_code error;
        std::filesystem::create_directories(parent, error);
        if (error)
            throw std::runtime_error(
                fmt::format("could not create the folder {} for the save file: {}", parent.string(), error.message()));
    }
    if (auto damage = Open()) {
        MoveAside(*damage, clock);
        if (auto again = Open())
            throw std::runtime_error(fmt::format("could not start a new save file at {}: {}", file.string(), *again));
    }
}

SqliteStore::~SqliteStore() { Close(); }

std::optional<std::string> SqliteStore::Open() {
    try {
        int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) Fail("open the save file");
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        // SQLite quietly falls back to reading only when it may not write; a save file that
        // cannot take the next save must be reported now, not at the first write.
        if (sqlite3_db_readonly(db, "main") == 1)
            throw std::runtime_error(fmt::format("the save file {} is read-only", file.string()));

        // Runs one statement to its end, telling damage apart from every other failure.
        auto run = [this](const char* sql, std::string* firstRow) {
            sqlite3_stmt* statement = nullptr;
            int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
            if (code == SQLITE_OK) {
                while ((code = sqlite3_step(statement)) == SQLITE_ROW)
                    if (firstRow != nullptr && firstRow->empty()) *firstRow = ColumnText(statement, 0);
                if (code == SQLITE_DONE) code = SQLITE_OK;
            }
            const std::string message = sqlite3_errmsg(db);
            sqlite3_finalize(statement);
            if (code == SQLITE_OK) return;
            if (MeansDamaged(code)) throw Damaged{message};
            throw std::runtime_error(fmt::format("could not open the save file {}: {}", file.string(), message));
        };

        std::string check;
        run("PRAGMA quick_check", &check);
        if (check != "ok") {
            std::replace(check.begin(), check.end(), '\n', ' ');
            throw Damaged{fmt::format("integrity check: {}", check)};
        }
        run("PRAGMA journal_mode=WAL", nullptr);
        run("PRAGMA synchronous=FULL", nullptr);
        run("CREATE TABLE IF NOT EXISTS entries("
            "key TEXT PRIMARY KEY NOT NULL, text TEXT, integer INTEGER, kind INTEGER NOT NULL)",
            nullptr);

        auto prepare = [this](const char* sql) {
            sqlite3_stmt* statement = nullptr;
            const int code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
            if (code == SQLITE_OK) return statement;
            // The file is a database but its table is not ours (SQLITE_ERROR: no such column).
            if (MeansDamaged(code) || (code & 0xff) == SQLITE_ERROR)
                throw Damaged{fmt::format("unexpected table layout: {}", sqlite3_errmsg(db))};
            Fail("open the save file");
        };
        begin = prepare("BEGIN IMMEDIATE");
        commit = prepare("COMMIT");
        rollback = prepare("ROLLBACK");
        select = prepare("SELECT text, integer, kind FROM entries WHERE key = ?1");
        exists = prepare("SELECT 1 FROM entries WHERE key = ?1");
        putText = prepare("INSERT OR REPLACE INTO entries(key, text, integer, kind) VALUES (?1, ?2, NULL, 0)");
        putInt = prepare("INSERT OR REPLACE INTO entries(key, text, integer, kind) VALUES (?1, NULL, ?2, 1)");
        remove = prepare("DELETE FROM entries WHERE key = ?1");
        listKeys = prepare("SELECT key FROM entries ORDER BY key");
        return std::nullopt;
    } catch (const Damaged& damage) {
        // Closing would checkpoint the journal into the damaged file and delete it; both are kept
        // exactly as found instead.
        if (db != nullptr) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        Close();
        return damage.reason;
    } catch (...) {
        Close();
        throw;
    }
}

void SqliteStore::Close() {
    for (sqlite3_stmt** statement :
         {&begin, &commit, &rollback, &select, &exists, &putText, &putInt, &remove, &listKeys}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close(db);
    db = nullptr;
}

void SqliteStore::MoveAside(const std::string& reason, const Clock& clock) {
    const std::string stamp = Stamp(clock.Now());
    std::filesystem::path aside = WithSuffix(file, ".damaged-" + stamp);
    // Never overwrite an earlier damaged copy, even one from the same second.
    for (int n = 2; std::filesystem::exists(aside) || std::filesystem::exists(WithSuffix(aside, "-wal")); ++n)
        aside = WithSuffix(file, fmt::format(".damaged-{}-{}", stamp, n));

    std::error_code error;
    std::filesystem::rename(file, aside, error);
    if (error)
        throw std::runtime_error(fmt::format("the save file {} is damaged ({}) and could not be moved aside to {}: {}",
                                             file.string(), reason, aside.string(), error.message()));
    // A journal left next to the new file would be replayed into it; it goes with the copy it belongs to.
    for (const char* companion : kCompanions) {
        const auto from = WithSuffix(file, companion);
        if (std::filesystem::exists(from)) {
            std::filesystem::rename(from, WithSuffix(aside, companion), error);
            if (error)
                throw std::runtime_error(fmt::format("could not move {} aside to {}: {}", from.string(),
                                                     WithSuffix(aside, companion).string(), error.message()));
        }
    }
    recoveryNote = fmt::format("The save file {} could not be read ({}). It was kept as {} and a new save file was "
                               "started in its place.",
                               file.string(), reason, aside.string());
}

std::filesystem::path SqliteStore::DefaultPath() {
    if (auto dataHome = AbsoluteDirFromEnvironment("XDG_DATA_HOME")) return *dataHome / "orefall" / "orefall.db";
    if (auto home = AbsoluteDirFromEnvironment("HOME")) return *home / ".local" / "share" / "orefall" / "orefall.db";
    throw std::runtime_error("cannot tell where to keep the save file: neither XDG_DATA_HOME nor HOME is set to an "
                             "absolute path");
}

void SqliteStore::Fail(const std::string& what) const {
    throw std::runtime_error(fmt::format("could not {} ({}): {}", what, file.string(),
                                         db != nullptr ? sqlite3_errmsg(db) : "out of memory"));
}

void SqliteStore::Transact(const std::string& what, const std::function<void()>& body) {
    {
        StatementUse use(begin);
        if (sqlite3_step(begin) != SQLITE_DONE) Fail(what);
    }
    try {
        body();
        StatementUse use(commit);
        if (sqlite3_step(commit) != SQLITE_DONE) Fail(what);
    } catch (...) {
        // The message is already taken; a failed rollback (SQLite may have rolled back on its own)
        // changes nothing for the caller.
        if (sqlite3_get_autocommit(db) == 0) {
            StatementUse use(rollback);
            sqlite3_step(rollback);
        }
        throw;
    }
}

std::optional<std::string> SqliteStore::GetText(std::string_view key) const {
    StatementUse use(select);
    if (BindText(select, 1, key) != SQLITE_OK) Fail(fmt::format("read key \"{}\"", key));
    const int code = sqlite3_step(select);
    if (code == SQLITE_DONE) return std::nullopt;
    if (code != SQLITE_ROW) Fail(fmt::format("read key \"{}\"", key));
    // Whatever the row's kind says, text put there by another program (sqlite3's readfile()
    // writes a blob) is read as the text it holds, so a save restored by hand loads, and a
    // damaged one is seen as damaged instead of as no save at all.
    const int type = sqlite3_column_type(select, 0);
    if (type != SQLITE_TEXT && type != SQLITE_BLOB) return std::nullopt;
    return ColumnText(select, 0);
}

std::optional<std::int64_t> SqliteStore::GetInt(std::string_view key) const {
    StatementUse use(select);
    if (BindText(select, 1, key) != SQLITE_OK) Fail(fmt::format("read key \"{}\"", key));
    const int code = sqlite3_step(select);
    if (code == SQLITE_DONE) return std::nullopt;
    if (code != SQLITE_ROW) Fail(fmt::format("read key \"{}\"", key));
    if (sqlite3_column_int(select, 2) != kKindInt || sqlite3_column_type(select, 1) != SQLITE_INTEGER)
        return std::nullopt;
    return static_cast<std::int64_t>(sqlite3_column_int64(select, 1));
}

bool SqliteStore::HasKey(std::string_view key) const {
    StatementUse use(exists);
    if (BindText(exists, 1, key) != SQLITE_OK) Fail(fmt::format("read key \"{}\"", key));
    const int code = sqlite3_step(exists);
    if (code != SQLITE_ROW && code != SQLITE_DONE) Fail(fmt::format("read key \"{}\"", key));
    return code == SQLITE_ROW;
}

void SqliteStore::SetText(std::string_view key, std::string_view value) {
    CheckKey(key);
    const std::string what = fmt::format("store text under key \"{}\"", key);
    Transact(what, [&] {
        StatementUse use(putText);
        if (BindText(putText, 1, key) != SQLITE_OK || BindText(putText, 2, value) != SQLITE_OK ||
            sqlite3_step(putText) != SQLITE_DONE)
            Fail(what);
    });
}

void SqliteStore::SetInt(std::string_view key, std::int64_t value) {
    CheckKey(key);
    const std::string what = fmt::format("store a number under key \"{}\"", key);
    Transact(what, [&] {
        StatementUse use(putInt);
        if (BindText(putInt, 1, key) != SQLITE_OK ||
            sqlite3_bind_int64(putInt, 2, static_cast<sqlite3_int64>(value)) != SQLITE_OK ||
            sqlite3_step(putInt) != SQLITE_DONE)
            Fail(what);
    });
}

void SqliteStore::DeleteKey(std::string_view key) {
    const std::string what = fmt::format("delete key \"{}\"", key);
    Transact(what, [&] {
        StatementUse use(remove);
        if (BindText(remove, 1, key) != SQLITE_OK || sqlite3_step(remove) != SQLITE_DONE) Fail(what);
    });
}

void SqliteStore::SetTexts(const std::vector<std::pair<std::string, std::string>>& entries) {
    if (entries.empty()) return;
    for (const auto& entry : entries)
        CheckKey(entry.first);
    // A failure may only surface at COMMIT, so the message names the whole batch.
    std::string keys;
    for (std::size_t i = 0; i < entries.size() && i < 8; ++i)
        keys += fmt::format("{}\"{}\"", i == 0 ? "" : ", ", entries[i].first);
    if (entries.size() > 8) keys += ", …";
    Transact(fmt::format("store {} texts under keys {}", entries.size(), keys), [&] {
        for (const auto& [key, value] : entries) {
            StatementUse use(putText);
            if (BindText(putText, 1, key) != SQLITE_OK || BindText(putText, 2, value) != SQLITE_OK ||
                sqlite3_step(putText) != SQLITE_DONE)
                Fail(fmt::format("store text under key \"{}\"", key));
        }
    });
}

void SqliteStore::Apply(const std::vector<StoreChange>& changes) {
    if (changes.empty()) return;
    for (const auto& change : changes)
        CheckKey(change.key);
    std::string keys;
    for (std::size_t i = 0; i < changes.size() && i < 8; ++i)
        keys += fmt::format("{}\"{}\"", i == 0 ? "" : ", ", changes[i].key);
    if (changes.size() > 8) keys += ", …";
    Transact(fmt::format("write {} changes under keys {}", changes.size(), keys), [&] {
        for (const auto& change : changes) {
            if (const auto* text = std::get_if<std::string>(&change.value)) {
                StatementUse use(putText);
                if (BindText(putText, 1, change.key) != SQLITE_OK || BindText(putText, 2, *text) != SQLITE_OK ||
                    sqlite3_step(putText) != SQLITE_DONE)
                    Fail(fmt::format("store text under key \"{}\"", change.key));
            } else if (const auto* number = std::get_if<std::int64_t>(&change.value)) {
                StatementUse use(putInt);
                if (BindText(putInt, 1, change.key) != SQLITE_OK ||
                    sqlite3_bind_int64(putInt, 2, static_cast<sqlite3_int64>(*number)) != SQLITE_OK ||
                    sqlite3_step(putInt) != SQLITE_DONE)
                    Fail(fmt::format("store a number under key \"{}\"", change.key));
            } else {
                StatementUse use(remove);
                if (BindText(remove, 1, change.key) != SQLITE_OK || sqlite3_step(remove) != SQLITE_DONE)
                    Fail(fmt::format("delete key \"{}\"", change.key));
            }
        }
    });
}

std::vector<std::string> SqliteStore::Keys() const {
    StatementUse use(listKeys);
    std::vector<std::string> keys;
    int code;
    while ((code = sqlite3_step(listKeys)) == SQLITE_ROW)
        keys.push_back(ColumnText(listKeys, 0));
    if (code != SQLITE_DONE) Fail("list the keys");
    return keys;
}

} // namespace engine
