/*
 * Walks the tutorial through its steps by sending the events that buttons, hirings and assignments
 * would send, then checks the stored step number, the arrow and the reported starts and ends.
 * Begin has to come first, as it hands over the store and the callbacks. Reports travel through
 * Tracking into a recording sink, and progress is kept in the store under "Tutorial".
 */
#include "ui/Tutorial.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/MemoryStore.h"
#include "services/RecordingAnalyticsSink.h"
#include "services/Tracking.h"

namespace {

using Target = Tutorial::Target;

// The tutorial alone over a store, with its reports recorded.
class TutorialSteps : public ::testing::Test {
protected:
    // A negative step leaves the key out of the store, as on a first launch; zero or more seeds it
    // as if an earlier run had got that far. The cash callback reads the fixture's field on each
    // call, so a test may change the cash after Begin.
    void Begin(std::int64_t step) {
        if (step >= 0) store.SetInt("Tutorial", step);
        tutorial.Begin(store, {.showOperator = [this] { ++operatorShown; },
                               .sendTransporters = [this] { ++transportersSent; },
                               .cash = [this] { return cash; }});
    }
    // The reports so far as "start 1", "end 1", ...
    std::vector<std::string> Reports() const {
        // Each event parameter gives one entry. The first five characters of its value are cut
        // off, leaving the step number; a value shorter than five would make substr throw.
        std::vector<std::string> out;
        for (const auto& event : sink.events)
            for (const auto& [name, value] : event.parameters)
                out.push_back((name == "tutorial_start" ? "start " : "end ") + value.substr(5));
        return out;
    }

    engine::MemoryStore store;
    RecordingAnalyticsSink sink;
    // Declared after the sink and the store, because members are initialized in declaration order
    // and this one is built from both.
    Tracking tracking{sink, store};
    Tutorial tutorial;
    double cash = 0;
    int operatorShown = 0;
    int transportersSent = 0;
};

TEST_F(TutorialSteps, EachStepReportsItsStartAndEndAndStoresItsNumber) {
    Begin(-1);
    EXPECT_EQ(tutorial.ArrowStep(), 1);
    tutorial.Clicked(Target::NewShaft);
    tutorial.Clicked(Target::ShaftMiners);
    tutorial.Enabled(Target::ShaftMiners);
    tutorial.Clicked(Target::Elevator);
    tutorial.Enabled(Target::Elevator);
    tutorial.Clicked(Target::Warehouse);
    tutorial.Enabled(Target::Warehouse);
    tutorial.Clicked(Target::ShaftLevel);
    tutorial.Clicked(Target::ShaftUpgrade);
    EXPECT_EQ(store.GetInt("Tutorial", -1), 6);
    EXPECT_EQ(tutorial.ArrowStep(), 0) << "no cash for a manager yet";
    cash = 160;
    // Announced twice on purpose: the expected reports hold a single "start 7".
    tutorial.ActiveStep(7);
    tutorial.ActiveStep(7);
    tutorial.Hired(Position::Elevator);
    tutorial.ActiveStep(8);
    tutorial.Assigned(Position::Warehouse);
    EXPECT_EQ(store.GetInt("Tutorial", -1), 8);
    // The order counts. Step 2 starts before step 1 ends, while from step 3 on each start follows
    // the end of the step before.
    EXPECT_EQ(Reports(), (std::vector<std::string>{"start 1", "start 2", "end 1", "end 2", "start 3", "end 3",
                                                   "start 4", "end 4", "start 5", "end 5", "start 6", "end 6",
                                                   "start 7", "end 7", "start 8", "end 8"}));
    EXPECT_EQ(operatorShown, 1);
    EXPECT_EQ(transportersSent, 1);
}

TEST_F(TutorialSteps, AStepIgnoresButtonsOtherThanItsOwnAndAStepNotYetReached) {
    Begin(2);
    EXPECT_EQ(tutorial.ArrowStep(), 3);
    tutorial.Clicked(Target::NewShaft);
    tutorial.Enabled(Target::ShaftMiners);
    tutorial.Enabled(Target::Warehouse);
    tutorial.Clicked(Target::ShaftLevel);
    // Plenty of cash, so a lack of money cannot be the reason why the events of steps 7 and 8 are
    // ignored while step 3 is waiting.
    cash = 1e9;
    tutorial.ActiveStep(7);
    tutorial.Hired(Position::Elevator);
    tutorial.Assigned(Position::Warehouse);
    EXPECT_EQ(store.GetInt("Tutorial", -1), 2);
    EXPECT_TRUE(tutorial.ArrowShown(3));
    EXPECT_TRUE(sink.events.empty()) << "a resumed middle step reports no second start";
}

TEST_F(TutorialSteps, WithoutAStoreTheTutorialCountsAsDone) {
    // Begin is not called here, so the tutorial has no store. StepDone below must cope with that
    // and leave the key absent.
    EXPECT_TRUE(tutorial.Done());
    EXPECT_TRUE(tutorial.DailyGiftShown());
    EXPECT_TRUE(tutorial.ManagerButtonShown(Position::Elevator));
    tutorial.StepDone(1);
    EXPECT_FALSE(store.GetInt("Tutorial").has_value());
}

} // namespace
