/*
 * Lays out the backups popup anew each frame from what BackupScreen holds: its entries, its status
 * line and its buttons. The view changes none of that; it only places the screen's own buttons in
 * the tree, where a tap can find them. While the screen is open the view is modal, and while it is
 * closed Build adds nothing. The list shrinks its rows to fit instead of scrolling.
 */
#include "view/BackupView.h"

#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/Utilities.h"
#include "game/BackupScreen.h"
#include "game/GameScene.h"
#include "ui/ViewCamera.h"
#include "ui/ViewShapes.h"
#include "ui/ViewTree.h"

using namespace shapes;

namespace {

// Words of `text` on lines of at most `width` characters.
std::vector<std::string> Wrapped(const std::string& text, std::size_t width) {
    // Fills each line greedily. At width 20, "Copy your game as one line" breaks after "as": 17
    // characters plus a space and "one" would make 21. Lengths are counted in bytes, so text
    // outside ASCII breaks earlier.
    std::vector<std::string> lines;
    std::string line;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        // The test for an empty line lets a word longer than the width stand uncut on a line of
        // its own, and avoids pushing an empty line before it.
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        // After the last word this lands past the end of the text, which ends the loop.
        start = end + 1;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

} // namespace

// The palette is picked once from the mineral at construction; the screen is held by reference and
// read afresh each frame.
BackupView::BackupView(GameScene& scene)
    : screen(scene.controller.GetBackupScreen()), palette(ViewPalette::For(scene.controller.GetMineral())) {}

bool BackupView::Modal() const { return screen.IsOpen(); }

void BackupView::Build(ViewTree& tree, const ViewCamera& camera, double time) {
    static_cast<void>(time);
    // This check comes before BeginInterface, whose effect lasts until the next Clear: a closed
    // screen must not turn nodes added later into interface elements.
    if (!screen.IsOpen()) return;
    tree.BeginInterface();
    // Leaves 24 free below the window until the screen is 1200 tall; from there on the window
    // stays 1000 tall.
    const ViewRect w{16, 176, camera.ScreenWidth() - 32, std::min(camera.ScreenHeight() - 200, 1000.0F)};
    Window(tree, palette, camera, w, "Backups", "backups");
    CloseButton(tree, palette, w, screen.closeButton, "backups");

    const auto& entries = screen.Entries();
    const float top = w.y + 50;
    const float listBottom = w.Bottom() - 190;
    if (entries.empty()) {
        Text(tree, {w.x + 20, top + 20, w.w - 40, 60}, "No backups yet: one is made every hour of play.", 20,
             palette.text, false)
            .id = "backups.none";
    }
    // Rows are 58 tall until they no longer fit, then share the space. A window 600 tall leaves
    // 360 for the list: 6 rows keep 58, 12 rows get 30 each. An empty list skips the division.
    const float rowHeight =
        entries.empty() ? 0 : std::min(58.0F, (listBottom - top) / static_cast<float>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& entry = entries[i];
        const float y = top + rowHeight * static_cast<float>(i);
        const std::string id = fmt::format("backups.row{}", i);
        Text(tree, {w.x + 24, y + 2, w.w - 200, rowHeight / 2},
             fmt::format("{}  {}", entry.made, SaveBackups::KindName(entry.kind)), 17, palette.text, true,
             ViewAlign::Left)
            .id = id + ".made";
        Text(tree, {w.x + 24, y + rowHeight / 2, w.w - 200, rowHeight / 2 - 2},
             fmt::format("{} mine, cash {}, {} prestige{}", entry.mine, Utilities::ConvertCash(entry.cash),
                         entry.prestiges, entry.prestiges == 1 ? "" : "s"),
             16, palette.text, false, ViewAlign::Left)
            .id = id + ".game";
        // Entries and restoreButtons are matched by index, so there must be a button for each
        // entry.
        ViewNode& restore = Button(tree, palette, {w.Right() - 160, y + 4, 136, rowHeight - 8},
                                   screen.restoreButtons[i], "Restore", false, id + ".restore");
        restore.textSize = 18;
    }

    // The 72 is three gaps of 24: left, between and right. A window 400 wide gives two buttons of
    // 164.
    const float half = (w.w - 72) / 2;
    ViewNode& copy = Button(tree, palette, {w.x + 24, w.Bottom() - 176, half, 64}, screen.exportButton, "Copy game",
                            true, "backups.export");
    copy.textSize = 20;
    ViewNode& paste = Button(tree, palette, {w.x + 48 + half, w.Bottom() - 176, half, 64}, screen.importButton,
                             "Paste game", false, "backups.import");
    paste.textSize = 20;
    const std::string told = screen.Status().empty()
                                 ? std::string("Copy your game as one line to move it, or paste one to play it.")
                                 : screen.Status();
    // A refusal can be long: it goes on short lines, so it stays readable.
    const auto lines = Wrapped(told, static_cast<std::size_t>(std::max(20.0F, (w.w - 40) / 9.5F)));
    // Only the first four lines are shown and the rest is dropped. Four lines of 22 starting 100
    // above the bottom edge end 12 above it.
    for (std::size_t i = 0; i < lines.size() && i < 4; ++i)
        Text(tree, {w.x + 20, w.Bottom() - 100 + 22 * static_cast<float>(i), w.w - 40, 22}, lines[i], 17, palette.text,
             false)
            .id = fmt::format("backups.status{}", i);
}
