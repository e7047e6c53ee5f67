/*
 * Checks two key-value stores, one in memory and one in an SQLite file, through their public
 * calls. A parameterised suite runs the shared contract against both: a key holds one value,
 * either text or integer, and a new write replaces it whatever its kind. The SQLite tests then
 * reopen files, damage them, add rows through the raw SQLite API and make writes fail, and look at
 * what the store reports and leaves on disk. Each fixture makes its own directory in SetUp and
 * deletes it in TearDown, except the last one, which saves and restores environment variables
 * instead.
 */
#include "engine/KeyValueStore.h"

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include "engine/DateTime.h"
#include "engine/MemoryStore.h"
#include "engine/SqliteStore.h"
#include "support/TestPaths.h"

namespace {

namespace fs = std::filesystem;
using engine::KeyValueStore;
using engine::MemoryStore;
using engine::SqliteStore;

using Texts = std::vector<std::pair<std::string, std::string>>;

// Reads raw bytes until the stream ends. A file that cannot be opened gives an empty string, so a
// missing copy shows up as a mismatch with the expected content.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content of the file. The stream is closed when the function returns, so a
// store opened on the next line sees every byte.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// ---------------------------------------------------------------------------------------------
// The contract every store keeps, run against each of them.

struct StoreKind {
    const char* name;
    // Builds a store for one test. The directory already exists by then; a kind that needs no file
    // may ignore it.
    std::function<std::unique_ptr<KeyValueStore>(const fs::path& dir)> make;
};

class KeyValueStoreContractTest : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override {
        dir = testing_support::FreshTempDir("kvstore");
        store = GetParam().make(dir);
    }
    void TearDown() override {
        // The store goes before its directory, so the database file is closed before it is
        // deleted.
        store.reset();
        fs::remove_all(dir);
    }

    fs::path dir;
    std::unique_ptr<KeyValueStore> store;
};

TEST_P(KeyValueStoreContractTest, AbsentKeysReadAsNothing) {
    // The one-argument getters answer with an empty optional, and the two-argument ones return the
    // caller's fallback, so both forms are checked.
    EXPECT_EQ(store->GetText("missing"), std::nullopt);
    EXPECT_EQ(store->GetInt("missing"), std::nullopt);
    EXPECT_FALSE(store->HasKey("missing"));
    EXPECT_EQ(store->GetText("missing", "fallback"), "fallback");
    EXPECT_EQ(store->GetInt("missing", -7), -7);
    EXPECT_TRUE(store->Keys().empty());
    EXPECT_NO_THROW(store->DeleteKey("missing"));
}

TEST_P(KeyValueStoreContractTest, AKeyHoldsOneValueOfOneKind) {
    store->SetText("k", "first");
    store->SetText("k", "second");
    EXPECT_EQ(store->GetText("k"), "second");
    // Asking for the other kind gives nothing; the text is not parsed as a number.
    EXPECT_EQ(store->GetInt("k"), std::nullopt);

    store->SetInt("k", 5);
    EXPECT_EQ(store->GetInt("k"), 5);
    EXPECT_EQ(store->GetText("k"), std::nullopt);
    // A fallback also covers a key that exists with the other kind, so HasKey can be true while
    // the fallback comes back.
    EXPECT_EQ(store->GetText("k", "fallback"), "fallback");
    EXPECT_TRUE(store->HasKey("k"));

    store->SetText("k", "back to text");
    EXPECT_EQ(store->GetInt("k", 99), 99);
    EXPECT_EQ(store->GetText("k"), "back to text");
    EXPECT_EQ(store->Keys(), std::vector<std::string>{"k"});
}

TEST_P(KeyValueStoreContractTest, DeleteRemovesOnlyThatKey) {
    store->SetText("a", "1");
    store->SetInt("b", 2);
    store->DeleteKey("a");
    store->DeleteKey("b");
    store->SetInt("c", 3);
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_EQ(store->GetInt("c"), 3);
    EXPECT_EQ(store->Keys(), std::vector<std::string>{"c"});
}

TEST_P(KeyValueStoreContractTest, SetTextsWritesTheWholeBatch) {
    store->SetInt("count", 4);
    store->SetText("keep", "kept");
    // The batch names "save" twice and turns the integer "count" into text, so it has to follow
    // the same replacement rules as single writes.
    store->SetTexts({{"save", "{\"cash\":1}"}, {"count", "now text"}, {"event", "{}"}, {"save", "{\"cash\":2}"}});
    EXPECT_EQ(store->GetText("save"), "{\"cash\":2}"); // the later entry of a batch wins
    EXPECT_EQ(store->GetText("count"), "now text");
    EXPECT_EQ(store->GetInt("count"), std::nullopt);
    EXPECT_EQ(store->GetText("event"), "{}");
    EXPECT_EQ(store->GetText("keep"), "kept");
    store->SetTexts({});
    // The four keys are count, keep, save and event. An empty batch is allowed and changes
    // nothing.
    EXPECT_EQ(store->Keys().size(), 4u);
}

TEST_P(KeyValueStoreContractTest, KeysComeBackSortedByteWise) {
    for (const char* key : {"b", "Z", "aa", "\xC3\xA4", "", "a", "B", "a b"})
        store->SetInt(key, 1);
    // Order follows unsigned byte values: "Z" (0x5A) comes before "a" (0x61), and "a b" before
    // "aa" because a space is 0x20. The key starting with 0xC3 comes last; a comparison of signed
    // chars would put it near the front.
    const std::vector<std::string> expected = {"", "B", "Z", "a", "a b", "aa", "b", "\xC3\xA4"};
    EXPECT_EQ(store->Keys(), expected);
}

TEST_P(KeyValueStoreContractTest, UnusualKeysAndTextsAreStoredVerbatim) {
    // Quotes, semicolons, parameter markers and wildcards would change a statement if keys or
    // texts were pasted into SQL. The UTF-8 literal is split before "c" and "d" because both are
    // hex digits and would otherwise be taken into the preceding escape.
    const std::string odd[] = {
        "a'; DROP TABLE entries;--",
        "\"double\" and 'single' quotes",
        "semi;colon; SELECT * FROM entries",
        "?1 :key @key $key",
        "%_ LIKE wildcards *",
        "",
        "line\nbreak\ttab\r",
        "\xC3\xBCn\xC3\xAF"
        "c\xC3\xB8"
        "d\xC3\xA9 \xF0\x9F\x92\x8E",
        "\\backslash\\",
    };
    int n = 0;
    for (const auto& text : odd) {
        store->SetText(text, text);
        // The prefix keeps the integer under a key of its own. Without it SetInt would replace the
        // text just written, since a key holds one kind.
        store->SetInt("n:" + text, n++);
    }
    n = 0;
    for (const auto& text : odd) {
        EXPECT_EQ(store->GetText(text), text) << text;
        EXPECT_EQ(store->GetInt("n:" + text), n++) << text;
    }
    // Nine strings, each used for one text key and one integer key, make 18 keys.
    EXPECT_EQ(store->Keys().size(), 2 * std::size(odd));

    // The explicit length of 3 keeps the bytes after the NUL; built from the literal alone, the
    // string would end at "a". A NUL is allowed in a text, but not in a key.
    const std::string withNul("a\0b", 3);
    store->SetText("nul", withNul);
    EXPECT_EQ(store->GetText("nul"), withNul);
}

TEST_P(KeyValueStoreContractTest, EmptyAndLargeTextsAndExtremeIntegers) {
    store->SetText("empty", "");
    // A default string_view has a null data pointer. SQLite binds a null text pointer as NULL, so
    // a store must take care to keep this as an empty text and not as an absent value.
    store->SetText("null view", std::string_view());
    EXPECT_EQ(store->GetText("empty"), "");
    EXPECT_EQ(store->GetText("null view"), "");
    EXPECT_TRUE(store->HasKey("empty"));

    // One mebibyte of repeating alphabet, so that lost or shifted parts make the comparison fail,
    // which a single repeated letter would partly hide.
    std::string large(1 << 20, '\0');
    for (std::size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<char>('a' + i % 26);
    store->SetText("large", large);
    EXPECT_EQ(store->GetText("large"), large);

    for (std::int64_t value : {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(),
                               std::int64_t{0}, std::int64_t{-1}}) {
        store->SetInt("int", value);
        EXPECT_EQ(store->GetInt("int"), value);
    }
}

TEST_P(KeyValueStoreContractTest, AKeyWithNulIsRefusedAndNothingIsWritten) {
    const std::string bad("Tuto\0rial", 9);
    EXPECT_THROW(store->SetText(bad, "x"), std::invalid_argument);
    EXPECT_THROW(store->SetInt(bad, 1), std::invalid_argument);
    // The valid entry stands first, so a store that wrote entries while still checking keys would
    // leave "good" behind and fail the next line.
    EXPECT_THROW(store->SetTexts({{"good", "1"}, {bad, "2"}}), std::invalid_argument);
    EXPECT_TRUE(store->Keys().empty());
}

INSTANTIATE_TEST_SUITE_P(Stores, KeyValueStoreContractTest,
                         ::testing::Values(StoreKind{"Memory",
                                                     [](const fs::path&) -> std::unique_ptr<KeyValueStore> {
                                                         return std::make_unique<MemoryStore>();
                                                     }},
                                           StoreKind{"Sqlite",
                                                     [](const fs::path& dir) -> std::unique_ptr<KeyValueStore> {
                                                         return std::make_unique<SqliteStore>(dir / "orefall.db");
                                                     }}),
                         [](const ::testing::TestParamInfo<StoreKind>& param) {
                             // The name becomes part of the test name, where GoogleTest accepts
                             // only letters, digits and underscores.
                             return std::string(param.param.name);
                         });

// ---------------------------------------------------------------------------------------------

TEST(MemoryStoreTest, WriteCountCountsEveryWriteCallAndNoRead) {
    MemoryStore store;
    store.SetText("a", "1");
    store.SetInt("b", 2);
    // A batch counts as one write however many entries it has, so the four write calls here give
    // 4, not 5.
    store.SetTexts({{"c", "3"}, {"d", "4"}});
    store.DeleteKey("a");
    (void)store.GetText("b");
    (void)store.GetInt("b");
    (void)store.HasKey("c");
    (void)store.Keys();
    EXPECT_EQ(store.WriteCount(), 4u);
}

// ---------------------------------------------------------------------------------------------

class SqliteStoreTest : public ::testing::Test {
protected:
    void SetUp() override { dir = testing_support::FreshTempDir("sqlite"); }
    void TearDown() override { fs::remove_all(dir); }

    // The database files kept aside, without SQLite's companion files next to them.
    std::vector<fs::path> DamagedCopies() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            const bool companion = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
            if (name.find(".damaged-") != std::string::npos && !companion) found.push_back(entry.path());
        }
        // The order of directory_iterator is unspecified; sorting gives callers a stable result to
        // index.
        std::sort(found.begin(), found.end());
        return found;
    }

    fs::path dir;
};

TEST_F(SqliteStoreTest, ValuesSurviveReopeningAndAreSeenByASecondConnection) {
    // Neither folder exists yet, so opening the store has to create the missing parents.
    const fs::path file = dir / "nested" / "folders" / "orefall.db";
    {
        SqliteStore store(file);
        store.SetText("save", "{\"cash\":12.5}");
        store.SetInt("Tutorial", 6);
        store.SetTexts({{"a", "1"}, {"b", "2"}});
        store.SetText("gone", "x");
        store.DeleteKey("gone");

        // Committed on return: another connection reads it while the first is still open.
        SqliteStore other(file);
        EXPECT_EQ(other.GetText("save"), "{\"cash\":12.5}");
    }
    SqliteStore reopened(file);
    EXPECT_EQ(reopened.RecoveryNote(), std::nullopt);
    EXPECT_EQ(reopened.GetText("save"), "{\"cash\":12.5}");
    EXPECT_EQ(reopened.GetInt("Tutorial"), 6);
    EXPECT_EQ(reopened.GetText("b"), "2");
    EXPECT_FALSE(reopened.HasKey("gone"));
    EXPECT_EQ(reopened.Keys(), (std::vector<std::string>{"Tutorial", "a", "b", "save"}));
    EXPECT_TRUE(DamagedCopies().empty());
}

TEST_F(SqliteStoreTest, AGarbageFileIsKeptAsideAndAFreshStoreStarts) {
    const fs::path file = dir / "orefall.db";
    std::string garbage;
    for (int i = 0; i < 500; ++i)
        garbage += "this is not a database, it is a text file. ";
    WriteFile(file, garbage);
    WriteFile(fs::path(file.string() + "-wal"), "stale journal");
    // The stopped clock makes the name of the kept copy predictable: 2026-03-04 05:06:07 becomes
    // the suffix 20260304-050607.
    engine::ManualClock clock(*engine::DateTime::FromCivil(2026, 3, 4, 5, 6, 7));

    const fs::path aside = dir / "orefall.db.damaged-20260304-050607";
    {
        SqliteStore store(file, clock);
        ASSERT_TRUE(store.RecoveryNote());
        EXPECT_NE(store.RecoveryNote()->find(file.string()), std::string::npos) << *store.RecoveryNote();
        EXPECT_NE(store.RecoveryNote()->find(aside.string()), std::string::npos) << *store.RecoveryNote();
        EXPECT_TRUE(store.Keys().empty());
        store.SetText("save", "fresh");
    }
    EXPECT_EQ(ReadFile(aside), garbage);
    // The write-ahead file has to move together with its database. Left behind, it would sit
    // beside the fresh database under the name SQLite looks for.
    EXPECT_EQ(ReadFile(fs::path(aside.string() + "-wal")), "stale journal");
    EXPECT_EQ(SqliteStore(file).GetText("save"), "fresh");

    // A second damage in the same second does not overwrite the first copy.
    WriteFile(file, "garbage again, and long enough to be more than a header: " + garbage);
    SqliteStore again(file, clock);
    EXPECT_TRUE(again.RecoveryNote());
    EXPECT_EQ(ReadFile(aside), garbage);
    EXPECT_EQ(ReadFile(dir / "orefall.db.damaged-20260304-050607-2"), "garbage again, and long enough to be more "
                                                                      "than a header: " +
                                                                          garbage);
}

TEST_F(SqliteStoreTest, ADatabaseThatFailsItsCheckIsKeptAside) {
    struct Case {
        const char* name;
        std::function<void(std::string&)> damage;
    };
    const Case cases[] = {
        {"pages overwritten",
         [](std::string& bytes) {
             // The first 8192 bytes stay as they were, so the file still begins like a real
             // database and the damage lies further in.
             for (std::size_t i = 8192; i < 40'000; ++i)
                 bytes[i] = static_cast<char>(0xA5);
         }},
        // Every page still reads; only the integrity check notices.
        {"wrong free-page count in the header", [](std::string& bytes) { bytes[39] = 5; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts in an empty directory; otherwise the copy kept by the previous case
        // would spoil the count of one below.
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path file = dir / "orefall.db";
        {
            SqliteStore store(file);
            for (int i = 0; i < 200; ++i)
                store.SetText("key" + std::to_string(i), std::string(1000, 'x'));
        }
        std::string bytes = ReadFile(file);
        // The first case writes up to index 39,999, so the file must be larger than that before it
        // is damaged. The 200 texts of 1000 bytes give about 200,000 bytes.
        ASSERT_GT(bytes.size(), 40'000u);
        c.damage(bytes);
        WriteFile(file, bytes);

        SqliteStore store(file);
        ASSERT_TRUE(store.RecoveryNote());
        EXPECT_TRUE(store.Keys().empty());
        // This has to be an ASSERT, because the next line indexes the first element.
        ASSERT_EQ(DamagedCopies().size(), 1u);
        EXPECT_EQ(ReadFile(DamagedCopies()[0]), bytes);
    }
}

// Rows another program wrote: sqlite3's readfile() stores a blob, and a hand edit may leave the
// integer kind on a text. Both are read as the text they hold; a number stays no text.
TEST_F(SqliteStoreTest, TextPutThereByAnotherProgramIsReadAsText) {
    const fs::path file = dir / "orefall.db";
    {
        SqliteStore store(file);
        store.SetInt("number", 7);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // Kind 0 goes with a blob value and kind 1 with a text value, two combinations that test
    // reading by the stored value as well as by the kind column.
    const char* rows = "INSERT OR REPLACE INTO entries(key, text, integer, kind) VALUES "
                       "('blob', CAST('{\"cash\": 5}' AS BLOB), NULL, 0), ('wrong kind', 'hello', NULL, 1)";
    EXPECT_EQ(sqlite3_exec(db, rows, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);

    SqliteStore store(file);
    EXPECT_EQ(store.GetText("blob"), std::optional<std::string>(R"({"cash": 5})"));
    EXPECT_EQ(store.GetText("wrong kind"), std::optional<std::string>("hello"));
    EXPECT_EQ(store.GetText("number"), std::nullopt);
    EXPECT_EQ(store.GetInt("number"), std::optional<std::int64_t>(7));
}

// Makes every write beyond `bytes` into any file fail, as a full disk would, until destroyed.
class FileSizeLimit {
public:
    // The default action of SIGXFSZ ends the process, so the signal is ignored first and an
    // oversized write returns an error instead. Only the soft limit is lowered, which lets an
    // unprivileged process raise it again.
    explicit FileSizeLimit(rlim_t bytes) {
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &previous);
        rlimit limit = previous;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit is lifted before the old handler returns, so no write can meet the limit with the
    // default action back in place.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }
    // Limit and handler belong to the whole process. A copy would restore them a second time,
    // possibly while another limit is active.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous{};
    void (*previousHandler)(int) = nullptr;
};

TEST_F(SqliteStoreTest, AFailedWriteThrowsNamingTheKeyAndChangesNothing) {
    const fs::path file = dir / "orefall.db";
    SqliteStore store(file);
    store.SetText("save", "old");
    store.SetText("event", "old event");
    // 2 MiB, well above the 256 KiB limit set below, so the write cannot fit.
    const std::string huge(2 << 20, 'x');
    {
        FileSizeLimit limit(256 * 1024);
        // A try block instead of EXPECT_THROW, because the message is examined: it has to name
        // both the key and the file.
        try {
            store.SetText("save", huge);
            FAIL() << "a write past the end of the disk succeeded";
        } catch (const std::runtime_error& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("\"save\""), std::string::npos) << message;
            EXPECT_NE(message.find(file.string()), std::string::npos) << message;
        }
        // All or nothing: the small first entry of the batch is rolled back with the big one.
        EXPECT_THROW(store.SetTexts({{"event", "new event"}, {"save", huge}}), std::runtime_error);
    }
    EXPECT_EQ(store.GetText("save"), "old");
    EXPECT_EQ(store.GetText("event"), "old event");

    // The same store object must stay usable after the failures; a transaction left open would
    // show up here or in the second connection.
    store.SetText("save", "new");
    EXPECT_EQ(SqliteStore(file).GetText("save"), "new");
}

TEST_F(SqliteStoreTest, ABatchOfMixedChangesIsWrittenWholeOrNotAtAll) {
    const fs::path file = dir / "orefall.db";
    SqliteStore store(file);
    store.SetText("save", "old");
    store.SetInt("switch", 1);
    store.SetText("gone", "here");
    // Each entry holds a text, an integer or nothing, and an empty value deletes the key. The
    // explicit std::string and std::int64_t pick the kind that is stored.
    store.Apply({{"save", std::string("new")}, {"switch", std::int64_t{0}}, {"gone", {}}, {"added", std::int64_t{7}}});
    SqliteStore reopened(file);
    EXPECT_EQ(reopened.GetText("save"), "new");
    EXPECT_EQ(reopened.GetInt("switch"), 0);
    EXPECT_FALSE(reopened.HasKey("gone"));
    EXPECT_EQ(reopened.GetInt("added"), 7);

    const std::string huge(2 << 20, 'x');
    {
        FileSizeLimit limit(256 * 1024);
        // The deletion and the integer come before the text that cannot fit, so "added" still
        // being 7 and "switch" still 0 shows that both were undone.
        EXPECT_THROW(store.Apply({{"added", {}}, {"switch", std::int64_t{5}}, {"save", huge}}), std::runtime_error);
    }
    EXPECT_EQ(store.GetText("save"), "new");
    EXPECT_EQ(store.GetInt("switch"), 0);
    EXPECT_EQ(store.GetInt("added"), 7);
}

TEST_F(SqliteStoreTest, AFileThatCannotBeOpenedIsLeftAloneAndReported) {
    const fs::path file = dir / "orefall.db";
    // A directory stands where the file should be, so SQLite cannot open it. This differs from
    // damaged content: nothing is moved aside, and the constructor throws.
    fs::create_directories(file / "something");
    EXPECT_THROW(SqliteStore store(file), std::runtime_error);
    EXPECT_TRUE(fs::is_directory(file / "something"));
    EXPECT_TRUE(DamagedCopies().empty());
}

// Sets XDG_DATA_HOME and HOME for one test and restores both afterwards.
class SqliteStoreDefaultPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A variable that is not set leaves its optional empty, which TearDown turns into
        // unsetenv. Saving it as an empty string would leave it set for later tests.
        for (auto& [name, value] : saved)
            if (const char* current = std::getenv(name)) value = current;
    }
    void TearDown() override {
        for (auto& [name, value] : saved)
            Set(name, value);
    }
    static void Set(const char* name, const std::optional<std::string>& value) {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }

private:
    std::pair<const char*, std::optional<std::string>> saved[2] = {{"XDG_DATA_HOME", {}}, {"HOME", {}}};
};

TEST_F(SqliteStoreDefaultPathTest, FollowsXdgDataHomeThenHome) {
    struct Case {
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        // Empty means that no path can be formed and DefaultPath has to throw.
        std::optional<fs::path> expected;
    };
    // An unset, empty or relative XDG_DATA_HOME falls through to HOME, which must itself be
    // absolute. For example, "relative/xdg" with "/home/p" gives a path under
    // /home/p/.local/share.
    const Case cases[] = {
        {"/data/xdg", "/home/p", fs::path("/data/xdg/orefall/orefall.db")},
        {std::nullopt, "/home/p", fs::path("/home/p/.local/share/orefall/orefall.db")},
        {"", "/home/p", fs::path("/home/p/.local/share/orefall/orefall.db")},
        {"relative/xdg", "/home/p", fs::path("/home/p/.local/share/orefall/orefall.db")},
        {std::nullopt, std::nullopt, std::nullopt},
        {"relative", "", std::nullopt},
        {"", "home/relative", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("XDG_DATA_HOME=" + c.xdg.value_or("(unset)") + " HOME=" + c.home.value_or("(unset)"));
        Set("XDG_DATA_HOME", c.xdg);
        Set("HOME", c.home);
        if (c.expected)
            EXPECT_EQ(SqliteStore::DefaultPath(), *c.expected);
        else
            EXPECT_THROW(SqliteStore::DefaultPath(), std::runtime_error);
    }
}

} // namespace
