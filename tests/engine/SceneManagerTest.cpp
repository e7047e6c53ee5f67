/*
 * Tests how the scene manager builds, starts, steps, replaces and destroys scenes. Most tests load
 * scenes that append each event to a shared log, and compare that log with the exact order
 * expected. LoadSceneNow changes scene at once, while LoadScene only records a name that the next
 * Step acts on. The old scene's sequence and the scene itself must be gone before the new one is
 * built. Further scenes misbehave on purpose, to show what the manager refuses and what state it
 * is left in.
 */
#include "engine/SceneManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/DateTime.h"
#include "engine/MemoryStore.h"
#include "engine/Random.h"

namespace engine {
namespace {

using Lines = std::vector<std::string>;

// Writes to the log when the coroutine frame holding it is destroyed.
struct FrameGuard {
    Lines* lines;
    std::string line;
    ~FrameGuard() { lines->push_back(line); }
};

// A scene that reports its life to a shared log and keeps one sequence running, as a mine
// keeps its workers' trips.
class LoggingScene final : public Scene {
public:
    LoggingScene(std::string name_, Lines& lines_, std::function<void(LoggingScene&)> onStep_)
        : Scene(std::move(name_)), lines(lines_), onStep(std::move(onStep_)) {
        lines.push_back("build " + Name());
    }
    ~LoggingScene() override { lines.push_back("destroy " + Name()); }

    void Start() override {
        lines.push_back("start " + Name());
        // The handle is kept in a member, so the sequence is tied to the life of the scene.
        trip = GetScheduler().Start(Loop());
    }
    void OnPause(bool paused) override { lines.push_back((paused ? "pause " : "resume ") + Name()); }
    void OnQuit() override { lines.push_back("quit " + Name()); }

    int steps = 0;

private:
    Sequence Loop() {
        // The loop below never ends, so this guard is destroyed only when the suspended coroutine
        // frame is. Its log line therefore marks the moment the sequence is torn down.
        FrameGuard guard{&lines, "frames of " + Name() + " destroyed"};
        for (;;) {
            // The first wait comes before the count, so starting a scene leaves steps at 0 and the
            // first Step makes it 1.
            co_await NextFrame();
            ++steps;
            if (onStep) {
                onStep(*this);
            }
        }
    }

    Lines& lines;
    std::function<void(LoggingScene&)> onStep;
    SequenceHandle trip;
};

class SceneManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"Splash", "Game"}) {
            // The hook in onStep is looked up when the scene is built, so a test has to set it
            // before loading. A name without a hook gets an empty function, which the loop skips.
            manager.Register(name, [this, name](AppContext& given) {
                EXPECT_EQ(&given, &context);
                return std::make_unique<LoggingScene>(name, lines, onStep[name]);
            });
        }
    }

    // The cast to a reference throws std::bad_cast if the current scene is of another type. A
    // scene must be loaded before this is called.
    LoggingScene& Current() { return dynamic_cast<LoggingScene&>(*manager.Current()); }

    // Declared before the manager: the scenes write to them until the manager is gone.
    Lines lines;
    std::map<std::string, std::function<void(LoggingScene&)>> onStep;
    ManualClock clock;
    MemoryStore store;
    SeededRandom random{7};
    // The manager takes this context and makes itself reachable through it, so the context has to
    // be declared first and outlive it.
    AppContext context{clock, store, random};
    SceneManager manager{context};
};

TEST_F(SceneManagerTest, TheManagerIsReachableThroughTheContext) { EXPECT_EQ(context.scenes, &manager); }

TEST_F(SceneManagerTest, LoadSceneNowBuildsAndStartsTheScene) {
    manager.LoadSceneNow("Splash");
    EXPECT_EQ(manager.CurrentName(), "Splash");
    EXPECT_EQ(manager.Current()->Name(), "Splash");
    EXPECT_EQ(lines, (Lines{"build Splash", "start Splash"}));
    manager.Step(1.0 / 60.0);
    EXPECT_EQ(Current().steps, 1);
}

TEST_F(SceneManagerTest, ASceneChangeWaitsForTheNextStepAndEndsTheOldSceneFirst) {
    // The splash asks for the game from inside its own sequence, as it does when loading ends.
    onStep["Splash"] = [this](LoggingScene& scene) {
        // The second Step brings the count to 2 and makes the request. The scene keeps running
        // after it, and the change happens only in the third Step.
        if (scene.steps == 2) {
            context.scenes->LoadScene("Game");
            lines.push_back("splash goes on after asking");
        }
    };
    manager.LoadSceneNow("Splash");
    manager.Step(0.1);
    manager.Step(0.1);
    EXPECT_EQ(manager.CurrentName(), "Splash");
    EXPECT_EQ(manager.PendingName(), "Game");
    lines.clear();

    manager.Step(0.1);
    EXPECT_EQ(lines, (Lines{"frames of Splash destroyed", "destroy Splash", "build Game", "start Game"}));
    EXPECT_EQ(manager.CurrentName(), "Game");
    EXPECT_TRUE(manager.PendingName().empty());
    // The step that changed scene also stepped the new one.
    EXPECT_EQ(Current().steps, 1);
}

TEST_F(SceneManagerTest, TheLastRequestBeforeAStepWins) {
    manager.LoadSceneNow("Splash");
    manager.LoadScene("Game");
    // The request names the scene already running, yet it is still carried out: the old Splash is
    // destroyed and a new one built.
    manager.LoadScene("Splash");
    lines.clear();
    manager.Step(0.1);
    EXPECT_EQ(manager.CurrentName(), "Splash");
    EXPECT_EQ(lines.front(), "frames of Splash destroyed");
}

TEST_F(SceneManagerTest, TheCurrentSceneCanBeReloadedByItsOwnName) {
    manager.LoadSceneNow("Game");
    // The name comes from the manager itself and must still read "Game" once the old scene has
    // been destroyed.
    manager.LoadSceneNow(manager.CurrentName());
    EXPECT_EQ(manager.CurrentName(), "Game");
    EXPECT_EQ(lines, (Lines{"build Game", "start Game", "frames of Game destroyed", "destroy Game", "build Game",
                            "start Game"}));
}

TEST_F(SceneManagerTest, UnknownNamesAreRefusedWithTheName) {
    manager.LoadSceneNow("Game");
    const std::function<void()> calls[] = {
        [this] { manager.LoadScene("Mine 7"); },
        [this] { manager.LoadSceneNow("Mine 7"); },
    };
    for (const auto& call : calls) {
        try {
            call();
            ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find("\"Mine 7\""), std::string::npos) << error.what();
        }
    }
    EXPECT_EQ(manager.CurrentName(), "Game");
    EXPECT_TRUE(manager.PendingName().empty());
}

TEST_F(SceneManagerTest, RegisterRefusesBadEntries) {
    auto factory = [](AppContext&) -> std::unique_ptr<Scene> { return nullptr; };
    EXPECT_THROW(manager.Register("Game", factory), std::invalid_argument);
    EXPECT_THROW(manager.Register("", factory), std::invalid_argument);
    EXPECT_THROW(manager.Register("Cheese", nullptr), std::invalid_argument);
    EXPECT_TRUE(manager.IsRegistered("Game"));
    EXPECT_FALSE(manager.IsRegistered("Cheese"));
}

TEST_F(SceneManagerTest, AFactoryThatBuildsTheWrongSceneIsAnError) {
    manager.Register("Cheese", [](AppContext&) -> std::unique_ptr<Scene> { return nullptr; });
    manager.Register("Events", [this](AppContext&) { return std::make_unique<LoggingScene>("Game", lines, nullptr); });
    EXPECT_THROW(manager.LoadSceneNow("Cheese"), std::logic_error);
    EXPECT_THROW(manager.LoadSceneNow("Events"), std::logic_error);
    EXPECT_EQ(manager.Current(), nullptr);
}

TEST_F(SceneManagerTest, PauseAndQuitReachTheCurrentScene) {
    manager.Pause(true);
    manager.Quit();
    EXPECT_TRUE(lines.empty());
    manager.LoadSceneNow("Game");
    lines.clear();
    manager.Pause(true);
    manager.Pause(false);
    manager.Quit();
    EXPECT_EQ(lines, (Lines{"pause Game", "resume Game", "quit Game"}));
}

// Stands in for scene code that changes scene at once instead of asking for it.
class ImpatientScene final : public Scene {
public:
    explicit ImpatientScene(SceneManager& manager_) : Scene("Events"), manager(manager_) {}
    void Start() override {}
    void OnPause(bool) override { manager.LoadSceneNow("Game"); }

private:
    SceneManager& manager;
};

TEST_F(SceneManagerTest, LoadSceneNowFromInsideTheSceneIsRefused) {
    manager.Register("Events", [](AppContext& given) { return std::make_unique<ImpatientScene>(*given.scenes); });
    manager.LoadSceneNow("Events");
    EXPECT_THROW(manager.Pause(true), std::logic_error);
    EXPECT_EQ(manager.CurrentName(), "Events");
}

// A scene whose start-up fails.
class BrokenScene final : public Scene {
public:
    BrokenScene() : Scene("Cheese") {}
    void Start() override { throw std::runtime_error("mission data missing"); }
};

TEST_F(SceneManagerTest, ASceneThatFailsToStartIsNotLeftHalfStarted) {
    manager.Register("Cheese", [](AppContext&) { return std::make_unique<BrokenScene>(); });
    manager.LoadSceneNow("Game");
    manager.LoadScene("Cheese");
    EXPECT_THROW(manager.Step(0.1), std::runtime_error);
    EXPECT_EQ(manager.Current(), nullptr);
    EXPECT_TRUE(manager.CurrentName().empty());
    EXPECT_NO_THROW(manager.Step(0.1));
}

TEST_F(SceneManagerTest, DestroyingTheManagerEndsTheSceneAndLeavesTheContext) {
    auto owned = std::make_unique<SceneManager>(context);
    owned->Register("Game", [this](AppContext&) { return std::make_unique<LoggingScene>("Game", lines, nullptr); });
    owned->LoadSceneNow("Game");
    lines.clear();
    owned.reset();
    EXPECT_EQ(lines, (Lines{"frames of Game destroyed", "destroy Game"}));
    EXPECT_EQ(context.scenes, nullptr);
}

} // namespace
} // namespace engine
