/*
 * Checks how the sparks on a rock face are lit: Start compares the mine's mineral with the spark's
 * own, draws one group at random, and lights that group's sparks one by one on the scheduler.
 * ScriptRandom replaces chance with queued answers and records the ranges requested, while the
 * tests move time on by stepping the scheduler. Answers therefore have to be queued before Start.
 * The last test leaves the fixture behind and looks at the sparks of two shafts in a running game.
 */
#include "mine/MineralSpark.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Random.h"
#include "engine/Scheduler.h"
#include "mine/MineShaft.h"
#include "support/GameHarness.h"

namespace {

using testing_support::GameHarness;

// Answers every draw from a script and remembers the ranges asked for.
class ScriptRandom final : public engine::Random {
public:
    // The range is recorded before the script answers, so a test can check the bounds even when
    // the answer is scripted. The scripted value itself is not checked against them.
    std::int32_t Range(std::int32_t min, std::int32_t max) override {
        intRanges.emplace_back(min, max);
        return Next(ints, min);
    }
    float RangeFloat(float min, float max) override {
        floatRanges.emplace_back(min, max);
        return Next(floats, min);
    }
    // Takes from the same queue as RangeFloat but records no range, so a call here would use up an
    // answer meant for a wait.
    float Value() override { return Next(floats, 0.0F); }
    engine::Vector3 InsideUnitSphere() override { return {}; }

    std::deque<std::int32_t> ints;
    std::deque<float> floats;
    std::vector<std::pair<std::int32_t, std::int32_t>> intRanges;
    std::vector<std::pair<float, float>> floatRanges;

private:
    template <class T> static T Next(std::deque<T>& script, T otherwise) {
        // With an empty script the lower bound is returned. A test that queues nothing thus gets
        // group 0 and waits of 0 seconds.
        if (script.empty()) return otherwise;
        const T value = script.front();
        script.pop_front();
        return value;
    }
};

// The lit sparks of every group, in group order.
std::vector<std::vector<bool>> Lit(const MineralSpark& spark) {
    std::vector<std::vector<bool>> lit;
    for (const auto& group : spark.goldSpark) {
        // The reference is good for this pass only, as the next emplace_back may move the rows;
        // each pass fetches a new one.
        auto& row = lit.emplace_back();
        for (const auto& animation : group.animations)
            row.push_back(animation.transform.active);
    }
    return lit;
}

class MineralSparkTest : public ::testing::Test {
protected:
    std::unique_ptr<MineralSpark> Make(Mineral mineral) {
        return std::make_unique<MineralSpark>(scheduler, random, mineral,
                                              MineralSpark::DefaultGroups(mineral, {0, -3, 0}));
    }

    // Sparks are given these two objects and keep using them after construction. They are locals
    // of the tests, so they are destroyed before the fixture's members.
    engine::Scheduler scheduler;
    ScriptRandom random;
};

TEST_F(MineralSparkTest, SparksOfAnotherMineralStayDarkAndDrawNothing) {
    auto spark = Make(Mineral::Diamond);
    for (const Mineral current : {Mineral::Gold, Mineral::Ruby}) {
        spark->Start(current);
        scheduler.Step(2);
        EXPECT_EQ(spark->ActiveGroup(), -1);
        for (const auto& row : Lit(*spark))
            for (bool on : row)
                EXPECT_FALSE(on);
    }
    EXPECT_TRUE(random.intRanges.empty());
    EXPECT_TRUE(random.floatRanges.empty());
    // No sequence may be left running either: a mineral that does not match ends Start before it
    // draws or schedules anything.
    EXPECT_EQ(scheduler.RunningSequences(), 0U);
}

TEST_F(MineralSparkTest, TheScriptedDrawChoosesTheOneGroupThatLightsUp) {
    auto spark = Make(Mineral::Ruby);
    ASSERT_EQ(spark->goldSpark.size(), 3U);
    for (std::int32_t chosen : {2, 0, 1}) {
        random.ints.push_back(chosen);
        spark->Start(Mineral::Ruby);
        // No floats are queued, so each wait is 0. Such a wait still lasts until the next frame,
        // which is why one step is not enough to light a whole group.
        for (int step = 0; step < 4; ++step)
            scheduler.Step(1);
        EXPECT_EQ(spark->ActiveGroup(), chosen);
        // A second start put out what the first one lit.
        const auto lit = Lit(*spark);
        for (std::size_t g = 0; g < lit.size(); ++g) {
            EXPECT_EQ(spark->goldSpark[g].transform.active, static_cast<std::int32_t>(g) == chosen);
            for (bool on : lit[g])
                EXPECT_EQ(on, static_cast<std::int32_t>(g) == chosen) << "group " << g;
        }
    }
    // Uniform over all the groups.
    for (const auto& range : random.intRanges)
        EXPECT_EQ(range, (std::pair<std::int32_t, std::int32_t>{0, 3}));
}

TEST_F(MineralSparkTest, SparksLightOneAfterAnotherEachAfterItsOwnWaitOfUpToASecond) {
    auto spark = Make(Mineral::Gold);
    random.ints.push_back(1);
    // One wait for each of the three sparks, in the order they light. The values include both ends
    // of the range, 0 and 1.
    random.floats = {0.5F, 0.0F, 1.0F};
    spark->Start(Mineral::Gold);
    const auto& animations = spark->goldSpark[1].animations;
    ASSERT_EQ(animations.size(), 3U);
    // The group shows at once; its first spark waits its turn.
    EXPECT_EQ(spark->ActiveGroup(), 1);
    EXPECT_FALSE(animations[0].transform.active);

    // Here -1 means not lit yet, so the loop stores just the first time at which a spark is seen
    // active. Steps of 0.25 are exact in binary, which lets the times be compared with EXPECT_EQ.
    std::vector<double> litAt(animations.size(), -1);
    for (int step = 0; step < 12; ++step) {
        scheduler.Step(0.25);
        for (std::size_t i = 0; i < animations.size(); ++i)
            if (litAt[i] < 0 && animations[i].transform.active) litAt[i] = scheduler.Time();
    }
    // 0.5 s, then the next frame for a wait of 0, then a whole second more.
    EXPECT_EQ(litAt, (std::vector<double>{0.5, 0.75, 1.75}));
    for (const auto& animation : animations) {
        EXPECT_EQ(animation.animator.clip, MineralSpark::sparkClip);
        EXPECT_EQ(animation.animator.plays, 1);
    }
    // Three draws for three sparks: a wait is drawn once per spark and not again on each frame.
    ASSERT_EQ(random.floatRanges.size(), 3U);
    for (const auto& range : random.floatRanges)
        EXPECT_EQ(range, (std::pair<float, float>{0.0F, 1.0F}));
    EXPECT_FALSE(spark->IsLighting());
}

TEST_F(MineralSparkTest, ASparkGoneWhileLightingLeavesNothingBehind) {
    auto spark = Make(Mineral::Gold);
    random.floats = {0.5F};
    spark->Start(Mineral::Gold);
    ASSERT_TRUE(spark->IsLighting());
    // The first wait of 0.5 s is still running here. Destroying the spark must end its sequence,
    // or the step of 2 s below would resume it on a deleted object.
    spark.reset();
    EXPECT_EQ(scheduler.RunningSequences(), 0U);
    scheduler.Step(2);

    // With no groups there is nothing to choose from, so Start has to return without a group and
    // without a running sequence.
    MineralSpark none(scheduler, random, Mineral::Gold, {});
    none.Start(Mineral::Gold);
    EXPECT_EQ(none.ActiveGroup(), -1);
    EXPECT_FALSE(none.IsLighting());
}

TEST(MineralSparkSceneTest, EachShaftOfARubyMineLightsOneGroupOfRubySparksOnItsRockFace) {
    GameHarness h;
    h.store.SetInt("Tutorial", 8);
    Database::Data data;
    data.Initialize();
    data.cash = 1e9;
    // The two added mines put the Ruby mine last, where targetMine points. It gets no shafts here,
    // so both shafts checked below come from the unlocks.
    for (int i = 0; i < 2; ++i) {
        Database::Mine more;
        more.Initialize();
        data.mine.push_back(more);
    }
    data.targetMine = static_cast<std::int32_t>(Mineral::Ruby);
    data.mine.back().fenceIndex = 100;
    h.Save(data);
    h.StartGame();
    h.Game().UnlockMineShaftWithCash();
    h.RunSeconds(1);
    h.Game().UnlockMineShaftWithCash();
    // The waits follow one another and last at most 1 s each, so a group of three needs 3 s and a
    // few frames; 3.5 s covers that.
    h.RunSeconds(3.5);

    GameScene& scene = h.Scene();
    ASSERT_EQ(scene.shaftMinerals.size(), 2U);
    for (std::size_t floor = 0; floor < 2; ++floor) {
        const auto& sparks = scene.shaftMinerals[floor].mineralSparks;
        // A shaft carries sparks for the other minerals too. Those are present but must stay
        // without an active group.
        ASSERT_EQ(sparks.size(), 3U);
        const float y = h.Game().MineShafts()[floor]->transform.position.y;
        for (const auto& spark : sparks) {
            if (spark->mineral != Mineral::Ruby) {
                EXPECT_EQ(spark->ActiveGroup(), -1);
                continue;
            }
            // This has to stop the test on failure: -1 cast to std::size_t below would become a
            // huge index into goldSpark.
            ASSERT_GE(spark->ActiveGroup(), 0) << "floor " << floor;
            for (const auto& animation : spark->goldSpark[static_cast<std::size_t>(spark->ActiveGroup())].animations) {
                EXPECT_TRUE(animation.transform.active);
                // On the rock face at the far end of the room, at the shaft's height.
                EXPECT_GT(animation.transform.position.x, h.layout.shaft.exploitedPoint.x);
                // The tolerance allows heights from 0.2 below the shaft's position to 1.0 above
                // it.
                EXPECT_NEAR(animation.transform.position.y, y + 0.4F, 0.6F);
            }
        }
    }
}

} // namespace
