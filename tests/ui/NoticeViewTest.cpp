/*
 * Builds the notice banner at chosen times and checks how long it stays and how tall it gets. The
 * time is handed to each build, so a test can jump ahead without waiting.
 */
#include "ui/NoticeView.h"

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "ui/Notify.h"
#include "ui/ViewCamera.h"
#include "ui/ViewTree.h"

namespace {

const ViewNode* Banner(NoticeView& view, double time) {
    // Static so that the returned node outlives the call. The next call clears the tree, so a node
    // must be read before then.
    static ViewTree tree;
    tree.Clear();
    view.Build(tree, ViewCamera(540, 960, 5), time);
    return tree.Find("hud.notice");
}

// A notice given as the mine starts (a save that could not be read) comes before the screen's
// view exists: it is shown from the first frame all the same.
TEST(NoticeViewTest, ANoticeGivenBeforeTheViewExistedIsShownFromItsFirstFrame) {
    Notify notify;
    notify.ShowNotification("Not enough cash.");
    NoticeView view(notify);
    // The display time counts from this first build, not from when the notice was given.
    EXPECT_NE(Banner(view, 10.0), nullptr);
    EXPECT_NE(Banner(view, 10.0 + NoticeView::kSeconds - 0.1), nullptr);
    EXPECT_EQ(Banner(view, 10.0 + NoticeView::kSeconds + 0.1), nullptr);
}

TEST(NoticeViewTest, ALongNoticeIsFoldedIntoLinesOfATallerBannerAndStaysLongerToBeRead) {
    Notify notify;
    NoticeView view(notify);
    const std::string text = "Your saved game could not be read (cash: must be a finite number of at least 0, "
                             "got -5); it was kept as \"OrefallData.damaged 2026-12-24 19:42:45\".";
    notify.ShowNotification(text);
    const ViewNode* banner = Banner(view, 1.0);
    ASSERT_NE(banner, nullptr);
    EXPECT_GT(banner->rect.h, 60);
    EXPECT_GT(NoticeView::SecondsFor(text), NoticeView::kSeconds + 4);
    // Two seconds past the usual time the long notice is still up.
    EXPECT_NE(Banner(view, 1.0 + NoticeView::kSeconds + 2), nullptr);
    EXPECT_EQ(NoticeView::SecondsFor("Not enough cash."), NoticeView::kSeconds);

    notify.ShowNotification("Not enough cash.");
    // The height follows the current text: a short notice is back at 60.
    const ViewNode* shortOne = Banner(view, 20.0);
    ASSERT_NE(shortOne, nullptr);
    EXPECT_EQ(shortOne->rect.h, 60);
}

} // namespace
