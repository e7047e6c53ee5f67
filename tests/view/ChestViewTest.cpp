// The chest popup and its opening show as the window lays them out, tapped the way the window taps
// them, and the super managers' own look on their stations and in the manager popup.
#include "view/ChestView.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "features/ManagerChest.h"
#include "mine/Elevator.h"
#include "mine/MineShaft.h"
#include "support/Cards.h"
#include "support/StageHarness.h"

namespace {

using testing_support::HeldCard;
using testing_support::StageHarness;

// There is no SetUp here: each test calls Open itself, because one needs 1000 super cash to buy a
// chest and the other none.
class ChestViewTest : public StageHarness {
protected:
    void Open(std::int32_t superCash) {
        Database::Data data;
        data.Initialize();
        data.cash = 1e9;
        data.superCash = superCash;
        OpenGame(data, {.shafts = 2});
    }
    // Looked up through the harness on each call, so it is usable only after Open.
    ManagerChest& Chest() { return h.Scene().managerChest; }
};

TEST_F(ChestViewTest, TheChestsAreBoughtFromThePopupAndTheirCardsTurnUpOneByOne) {
    Open(1000);
    ASSERT_FALSE(Has("chest"));
    Chest().OpenChestPopup();
    // The popup was opened by a direct call and not by a tap, so a frame is needed before its
    // nodes can be found.
    Frame();
    EXPECT_TRUE(stage.Modal());
    EXPECT_EQ(Node("chest.small.price").text, std::to_string(Chest().Price(ManagerChest::Kind::Small)));
    EXPECT_EQ(Node("chest.medium.price").text, std::to_string(Chest().Price(ManagerChest::Kind::Medium)));
    // Offer 1 is the medium chest; its text is read from the chest object, as are the prices.
    EXPECT_EQ(Node("chest.medium.cards").text, Chest().offers[1].cards.text);

    // A purchase takes two taps. The chest opens only after the confirmation, and the show then
    // replaces the offers.
    TapOn("chest.medium.buy");
    ASSERT_TRUE(Has("confirm.yes"));
    TapOn("confirm.yes");
    ASSERT_EQ(Chest().CurrentScreen(), ManagerChest::Screen::Show);
    EXPECT_TRUE(Has("chest.show"));
    EXPECT_FALSE(Has("chest.small.buy"));

    // Face down until each is dealt, then face up with its level and progress, in turn.
    const std::size_t count = Chest().ManagerCards().size();
    // With a single card there would be no moment when some are face up and others face down, and
    // the check after the loop would prove nothing.
    ASSERT_GE(count, 2U);
    std::size_t mostFaceUp = 0;
    bool sawSomeFaceDown = false;
    // Runs until the close button appears, or 4 * 60 = 240 frames at most, so a show that never
    // finishes cannot hang the test.
    for (int frame = 0; frame < 4 * 60 && !Has("chest.show.close"); ++frame) {
        Frame();
        // A slot has a level node only while its card is face up, so counting those nodes counts
        // the turned cards.
        std::size_t faceUp = 0;
        for (std::size_t i = 0; i < count; ++i)
            faceUp += Has(fmt::format("chest.slot.{}.level", i)) ? 1 : 0;
        if (faceUp > 0 && faceUp < count) sawSomeFaceDown = true;
        // The number of turned cards may stand still or grow from frame to frame, but never fall.
        EXPECT_GE(faceUp, mostFaceUp) << "a card turned face down again";
        mostFaceUp = std::max(mostFaceUp, faceUp);
    }
    EXPECT_TRUE(sawSomeFaceDown);
    // The last card finishes its turn, and every card shows its own.
    for (int frame = 0; frame < 20; ++frame)
        Frame();
    for (std::size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(Has(fmt::format("chest.slot.{}.level", i)));
        const ManagerChest::Slot& slot = Chest().properties[i];
        const std::string id = fmt::format("chest.slot.{}", i);
        EXPECT_EQ(Node(id + ".count").text, slot.cardCount.text);
        EXPECT_EQ(Node(id + ".level").text, slot.cardLevel.text);
        EXPECT_EQ(Node(id + ".progress").text, slot.cardProcess.text);
        // The slot holds its bar's width in pixels, the node the filled fraction of the full
        // width.
        EXPECT_FLOAT_EQ(Node(id + ".bar").fill, slot.barWidth / ManagerChest::kBarWidth);
        EXPECT_EQ(Has(id + ".levelUp"), slot.levelUp);
        EXPECT_TRUE(Has(id + ".emblem"));
    }
    // The index just past the last card: the show may not draw a slot without a card.
    EXPECT_FALSE(Has(fmt::format("chest.slot.{}", count)));

    TapOn("chest.show.close");
    EXPECT_TRUE(Has("chest.small.buy"));
    TapOn("chest.close");
    EXPECT_FALSE(Has("chest"));
    EXPECT_FALSE(stage.Modal());
}

TEST_F(ChestViewTest, ASuperManagerHasItsOwnLookOnItsStationAndInTheManagerPopup) {
    Open(0);
    Manager& roster = h.Scene().manager;
    roster.Cards = {HeldCard(Skill::MiningSpeed, 1, 0)};
    // An ordinary manager on the top shaft, a super manager on the one below.
    auto junior = std::make_shared<Profile>();
    junior->experience = Experience::Junior;
    junior->position = Position::MineShaft;
    auto expert = h.Scene().model.GetSuperManagerProfile(Position::MineShaft, 0);
    // The pairs are copies, but they share their profiles, so the changes reach junior and expert
    // themselves. Each profile is entered in the roster and also handed to its shaft, and the
    // floor doubles as the shaft's index.
    for (auto [profile, floor] : {std::pair{junior, 0}, std::pair{expert, 1}}) {
        profile->assign = true;
        profile->floor = floor;
        roster.Profiles.push_back(profile);
        MineShaft& shaft = *h.Game().MineShafts()[static_cast<std::size_t>(floor)];
        shaft.SetProfiles(profile);
        shaft.ManagerAssign();
    }
    Frame();
    EXPECT_FALSE(Has("shaft.0.manager.super.emblem"));
    ASSERT_TRUE(Has("shaft.1.manager.super.emblem"));
    // The super manager differs by its border too, not only by the emblem.
    EXPECT_NE(Node("shaft.1.manager").border, Node("shaft.0.manager").border);

    // The popup is opened from both stations in turn. The same node id, manager.assigned.0, shows
    // the expert first and the ordinary manager after, so the emblem has to follow the profile and
    // not stay from the earlier opening.
    TapOn("shaft.1.manager");
    ASSERT_TRUE(roster.managerPopup.active);
    EXPECT_TRUE(Has("manager.assigned.0.super.emblem"));
    EXPECT_EQ(Node("manager.assigned.0.experience").text, "Expert");
    TapOn("manager.close");
    TapOn("shaft.0.manager");
    EXPECT_FALSE(Has("manager.assigned.0.super.emblem"));
}

} // namespace
