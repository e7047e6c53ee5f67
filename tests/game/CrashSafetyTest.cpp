// The game killed outright at random moments, over a real save file: whatever moment the process
// dies at, the save loads, holds one of the states the game stored, and is never half-written.

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>
#include <string>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "core/Database.h"
#include "core/MineLayoutLoader.h"
#include "core/SettingLoader.h"
#include "engine/AudioPlayer.h"
#include "engine/DateTime.h"
#include "engine/Random.h"
#include "engine/SqliteStore.h"
#include "game/Controller.h"
#include "game/GameApp.h"
#include "mine/Elevator.h"
#include "mine/Fence.h"
#include "mine/Manager.h"
#include "mine/MineShaft.h"
#include "mine/Warehouse.h"
#include "support/TestPaths.h"

namespace {

namespace fs = std::filesystem;

// What the child last stored: the cash of its last finished store and, while a store is under
// way, the cash that store writes. The save must hold one of the two.
struct Marker {
    double done = 0;
    std::optional<double> pending;
};

// Written beside the save and renamed into place, so the marker itself is never half-written.
void WriteMarker(const fs::path& file, const Marker& marker) {
    const fs::path temporary = file.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << fmt::format("{}\n", marker.done);
        if (marker.pending) out << fmt::format("{}\n", *marker.pending);
    }
    fs::rename(temporary, file);
}

std::optional<Marker> ReadMarker(const fs::path& file) {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    Marker marker;
    std::string line;
    if (!std::getline(in, line)) return std::nullopt;
    marker.done = std::stod(line);
    if (std::getline(in, line) && !line.empty()) marker.pending = std::stod(line);
    return marker;
}

// A manager put on a station the way the command line's scripts do.
template <class Station> void Assign(Controller& game, Station& station, Position position, std::int32_t floor) {
    auto profile = std::make_shared<Profile>();
    profile->assign = true;
    profile->experience = Experience::Junior;
    profile->position = position;
    profile->floor = floor;
    profile->skill = Skill::MiningSpeed;
    game.GetManager().Profiles.push_back(profile);
    station.SetProfiles(profile);
    station.ManagerAssign();
    game.UpdateIdleCash();
}

// The save store of the child, saying in the marker what it stores: before a write of the game
// the cash being written, after it the cash written. Every store passes here, whatever made it
// (a pause, a purchase stored a moment later, the interval of play).
class MarkingStore final : public engine::KeyValueStore {
public:
    MarkingStore(engine::KeyValueStore& inner_, fs::path markerFile_)
        : inner(inner_), markerFile(std::move(markerFile_)) {}

    std::optional<std::string> GetText(std::string_view key) const override { return inner.GetText(key); }
    std::optional<std::int64_t> GetInt(std::string_view key) const override { return inner.GetInt(key); }
    bool HasKey(std::string_view key) const override { return inner.HasKey(key); }
    void SetText(std::string_view key, std::string_view value) override {
        Marked({{std::string(key), std::string(value)}}, [&] { inner.SetText(key, value); });
    }
    void SetInt(std::string_view key, std::int64_t value) override { inner.SetInt(key, value); }
    void DeleteKey(std::string_view key) override { inner.DeleteKey(key); }
    void SetTexts(const std::vector<std::pair<std::string, std::string>>& entries) override {
        Marked(entries, [&] { inner.SetTexts(entries); });
    }
    void Apply(const std::vector<engine::StoreChange>& changes) override { inner.Apply(changes); }
    std::vector<std::string> Keys() const override { return inner.Keys(); }

    Marker marker;

private:
    template <class Write>
    void Marked(const std::vector<std::pair<std::string, std::string>>& entries, const Write& write) {
        std::optional<double> cash;
        for (const auto& [key, text] : entries)
            if (key == Database::kDefaultDataName) cash = Database::FromText(text).cash;
        if (cash) {
            marker.pending = *cash;
            WriteMarker(markerFile, marker);
        }
        write();
        if (cash) {
            marker = {*cash, std::nullopt};
            WriteMarker(markerFile, marker);
        }
    }

    engine::KeyValueStore& inner;
    fs::path markerFile;
};

// The child: plays until it is killed, storing often, and says in the marker what it stored.
[[noreturn]] void PlayUntilKilled(const fs::path& saveFile, const fs::path& markerFile, const Setting& setting,
                                  const MineLayout& layout, std::uint32_t seed) {
    try {
        engine::SqliteStore disk(saveFile);
        MarkingStore store(disk, markerFile);
        engine::ManualClock clock;
        engine::SeededRandom random(seed);
        engine::RecordingAudioPlayer audio;
        GameApp app(GameApp::Services{clock, store, random, nullptr, audio}, setting, layout);
        auto frame = [&] {
            clock.Advance(1.0 / 60);
            app.Step(1.0 / 60);
        };
        app.Start();
        // What the game loaded is what is stored.
        store.marker = {app.GetDatabase().GetData().cash, std::nullopt};
        WriteMarker(markerFile, store.marker);
        for (int i = 0; i < 10000 && !app.MainController(); ++i)
            frame();
        Controller* game = app.MainController();
        if (!game) _exit(4);
        for (int cycle = 0; cycle < 100000; ++cycle) {
            game->UnlockMineShaftWithCash();
            if (!game->GetElevator().Profiles()) Assign(*game, game->GetElevator(), Position::Elevator, 0);
            if (!game->GetWarehouse().HasManager()) Assign(*game, game->GetWarehouse(), Position::Warehouse, 0);
            for (const auto& shaft : game->MineShafts()) {
                if (!shaft->HasManager()) Assign(*game, *shaft, Position::MineShaft, shaft->Property().floor);
            }
            if (Fence* fence = game->CurrentFence(); fence && fence->IsInitialized()) {
                const Fence::Properties barrier = fence->Property();
                if (!barrier.process || barrier.remaining == 0) fence->UnlockFence();
            }
            // A purchase is stored a second of play later, by the game itself.
            for (int i = 0; i < 70; ++i)
                frame();
            app.Pause(true);
            clock.Advance(cycle % 3 == 0 ? 120 : 7);
            app.Pause(false);
            game->CollectIdleCash();
        }
        _exit(0);
    } catch (...) {
        _exit(3);
    }
}

// How many times the game is killed, and the longest it plays before: a short run by default,
// as many as scripts/crash-soak.sh asks for.
int FromEnvironment(const char* name, int fallback) {
    const char* value = std::getenv(name);
    if (!value) return fallback;
    try {
        return std::max(1, std::stoi(value));
    } catch (const std::exception&) {
        return fallback;
    }
}

TEST(CrashSafetyTest, AGameKilledAtAnyMomentLeavesAWholeSaveWithWhatItLastStored) {
    const Setting setting = LoadSetting(testing_support::SourceDir() / "data" / "setting.json");
    MineLayout layout = LoadMineLayout(testing_support::SourceDir() / "data" / "scenes" / "game.json");
    layout.loadingTime = 0;
    const fs::path dir = testing_support::FreshTempDir("orefall-crash");
    const fs::path saveFile = dir / "orefall.db";
    const fs::path markerFile = dir / "stored";
    engine::ManualClock clock;
    {
        // A game in progress with cash to spend, past the tutorial.
        engine::SqliteStore store(saveFile);
        Database::Data data;
        data.Initialize();
        data.cash = 1e9;
        store.SetText(Database::kDefaultDataName, Database::ToText(data));
        store.SetInt("Tutorial", 100);
    }

    std::mt19937 random(20261223);
    const int kRuns = FromEnvironment("OREFALL_CRASH_RUNS", 30);
    std::uniform_int_distribution<int> killAfterMicros(0, 1000 * FromEnvironment("OREFALL_CRASH_MAX_MS", 80));
    int killedMidPlay = 0;
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE(run);
        const pid_t child = fork();
        ASSERT_GE(child, 0) << "fork failed";
        if (child == 0) PlayUntilKilled(saveFile, markerFile, setting, layout, static_cast<std::uint32_t>(run));
        usleep(static_cast<useconds_t>(killAfterMicros(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended by itself with status " << WEXITSTATUS(status);
        ASSERT_EQ(WTERMSIG(status), SIGKILL);

        engine::SqliteStore store(saveFile);
        ASSERT_FALSE(store.RecoveryNote()) << *store.RecoveryNote();
        const auto text = store.GetText(Database::kDefaultDataName);
        ASSERT_TRUE(text);
        EXPECT_NO_THROW(Database::FromText(*text));
        if (const auto previous = store.GetText(fmt::format("{}.previous", Database::kDefaultDataName))) {
            EXPECT_NO_THROW(Database::FromText(*previous));
        }
        Database database(store, clock);
        ASSERT_TRUE(database.IsLive());
        ASSERT_FALSE(database.LoadProblem()) << *database.LoadProblem();
        const double cash = database.GetData().cash;

        if (const auto marker = ReadMarker(markerFile)) {
            ++killedMidPlay;
            const bool held = cash == marker->done || (marker->pending && cash == *marker->pending);
            EXPECT_TRUE(held) << fmt::format("the save holds {} but the game last stored {}{}", cash, marker->done,
                                             marker->pending ? fmt::format(" (and was storing {})", *marker->pending)
                                                             : std::string());
            // A finished store is never lost to a later one that did not finish.
            if (!marker->pending) {
                EXPECT_EQ(cash, marker->done);
            }
        }
    }
    // Most kills come once the game is playing, not before it stored anything.
    EXPECT_GT(killedMidPlay, kRuns / 2);
    fs::remove_all(dir);
}

} // namespace
