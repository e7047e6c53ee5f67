/*
 * Exercises scrolling lists in a view tree that is cleared and laid out anew each frame. The
 * offset outlives the clearing: ScrollTo asks for one, and the next BeginScroll with the same id
 * returns it, limited to the content, for the rows to be placed by. Hit tests and lookups then
 * answer from the tree as last laid out, so a test runs Frame again before it looks at the effect
 * of a ScrollTo.
 */
#include "ui/ViewTree.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace {

// A popup with a list 200 pixels tall at y 100 whose rows are 100 pixels tall, laid out the way
// a builder lays it out each frame.
class ViewTreeScrollTest : public ::testing::Test {
protected:
    // Spans y 100 to 300, room for exactly two whole rows.
    static constexpr ViewRect kList{40, 100, 300, 200};

    // One frame; returns the offset the list was laid out with.
    float Frame(int rows, bool withList = true) {
        tree.Clear();
        tree.BeginInterface();
        tree.Add(ViewKind::Panel, {0, 0, 540, 960}).id = "window";
        // Leaves before BeginScroll, so the tree sees a frame without the list; this 0 is no
        // offset.
        if (!withList) return 0;
        // The offset has to be known before the rows are added, since each row's y is reduced by
        // it.
        const float offset = tree.BeginScroll("list", kList, 100 * static_cast<float>(rows));
        for (int i = 0; i < rows; ++i) {
            const ViewRect row{kList.x, kList.y + 100 * static_cast<float>(i) - offset, kList.w, 100};
            // Rows wholly outside the list get no node, which is why Find returns null for them.
            if (!tree.Shows(row)) continue;
            ViewNode& button = tree.Add(ViewKind::Button, row);
            button.id = "row." + std::to_string(i);
            button.onClick = [] {};
        }
        tree.EndScroll();
        return offset;
    }

    ViewTree tree;
};

TEST_F(ViewTreeScrollTest, TheOffsetStaysBetweenTheStartAndTheLastRow) {
    struct Case {
        int rows;
        float asked;
        float laidOut;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Case& c :
         {Case{5, -50, 0}, Case{5, 120, 120}, Case{5, 900, 300}, Case{1, 50, 0}, Case{2, 50, 0}, Case{5, nan, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.rows << " rows, asked " << c.asked);
        // A new tree drops the offset of the case before. The Frame that follows makes the list
        // known, as ScrollTo has no effect on an id never laid out. Five rows are 500 pixels in a
        // view of 200, so the largest offset is 300; one or two rows fit and stay at 0.
        tree = ViewTree();
        Frame(c.rows);
        tree.ScrollTo("list", c.asked);
        EXPECT_EQ(Frame(c.rows), c.laidOut);
    }
}

TEST_F(ViewTreeScrollTest, OnlyTheVisibleRowsAreLaidOutAndAListThatShrinksComesBack) {
    Frame(10);
    tree.ScrollTo("list", 250);
    // At offset 250 row 2 runs from y 50 to 150 and row 4 from 250 to 350, both cut by an edge.
    // Row 1 ends at 50 and row 5 begins at 350, outside the list.
    EXPECT_EQ(Frame(10), 250);
    EXPECT_EQ(tree.Find("row.1"), nullptr);
    for (const char* shown : {"row.2", "row.3", "row.4"})
        EXPECT_NE(tree.Find(shown), nullptr) << shown;
    EXPECT_EQ(tree.Find("row.5"), nullptr);
    // Items used up: what was slid past the new end comes back to it.
    EXPECT_EQ(Frame(3), 100);
}

TEST_F(ViewTreeScrollTest, AListMissingForAFrameStartsAgainAtItsTop) {
    Frame(5);
    tree.ScrollTo("list", 150);
    Frame(5, false);
    EXPECT_EQ(tree.ScrollOffset("list"), 150) << "kept while the frame without it is on screen";
    EXPECT_EQ(Frame(5), 0);
    tree.ScrollTo("never laid out", 80);
    EXPECT_EQ(tree.ScrollOffset("never laid out"), 0);
}

TEST_F(ViewTreeScrollTest, ARowCutAtTheEdgeTakesNoPressOutsideTheListAndACoverHidesTheList) {
    Frame(5);
    tree.ScrollTo("list", 50);
    Frame(5);
    // Row 0 reaches from y 50 to 150; only its part inside the list takes a press.
    const ViewTree::Hit above = tree.HitTest(100, 80);
    EXPECT_EQ(above.button, -1);
    const ViewTree::Hit inside = tree.HitTest(100, 120);
    ASSERT_GE(inside.button, 0);
    EXPECT_EQ(tree[static_cast<std::size_t>(inside.button)].id, "row.0");
    EXPECT_EQ(tree.ScrollAreaAt(100, 120), 0);
    EXPECT_EQ(tree.ScrollAreaAt(100, 80), -1);
    EXPECT_EQ(tree.WheelAreaAt(100, 80), 0) << "the wheel turns the list from anywhere on its popup";

    // A question drawn over the popup takes the list's press and wheel.
    tree.Add(ViewKind::Panel, {0, 0, 540, 960}).id = "question";
    EXPECT_EQ(tree.ScrollAreaAt(100, 120), -1);
    EXPECT_EQ(tree.WheelAreaAt(100, 120), -1);
}

TEST_F(ViewTreeScrollTest, ABadAreaIsRefusedWithItsName) {
    // Runs one call on a cleared tree and returns the text of what it threw. If nothing is thrown
    // the text is empty, the search finds nothing and the check fails.
    auto message = [this](auto&& open) -> std::string {
        tree.Clear();
        try {
            open();
        } catch (const std::exception& error) {
            return error.what();
        }
        return "";
    };
    EXPECT_NE(message([this] { tree.BeginScroll("", kList, 10); }).find("needs an id"), std::string::npos);
    EXPECT_NE(message([this] { tree.BeginScroll("grid", kList, -1); }).find("\"grid\""), std::string::npos);
    EXPECT_NE(message([this] { tree.BeginScroll("grid", kList, std::nanf("")); }).find("\"grid\""), std::string::npos);
    EXPECT_NE(message([this] {
                  tree.BeginScroll("outer", kList, 10);
                  tree.BeginScroll("inner", kList, 10);
              }).find("\"inner\""),
              std::string::npos);
    // The nested case leaves "outer" open; clearing makes sure that EndScroll meets no open area.
    tree.Clear();
    EXPECT_THROW(tree.EndScroll(), std::logic_error);
}

} // namespace
