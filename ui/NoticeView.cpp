#include "ui/NoticeView.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "ui/Notify.h"
#include "ui/ViewCamera.h"
#include "ui/ViewTree.h"

// A notice played before the view was made (one shown as the mine starts) is shown from the
// first frame the view builds.
NoticeView::NoticeView(const Notify& notify_) : notify(notify_) {}

namespace {

// The banner's text in lines of at most `width` characters, broken at spaces.
std::string Folded(const std::string& text, std::size_t width) {
    std::string folded;
    std::size_t line = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::size_t word = end - start;
        if (line > 0 && line + 1 + word > width) {
            folded += '\n';
            line = 0;
        } else if (line > 0) {
            folded += ' ';
            ++line;
        }
        folded.append(text, start, word);
        line += word;
        start = end + 1;
    }
    return folded;
}

} // namespace

double NoticeView::SecondsFor(const std::string& text) {
    // A long notice stays long enough to be read: about 15 characters a second beyond a short one.
    return std::min(12.0, kSeconds + static_cast<double>(text.size() > 40 ? text.size() - 40 : 0) / 15.0);
}

void NoticeView::Build(ViewTree& tree, const ViewCamera& camera, double time) {
    if (notify.animator.plays != plays) {
        plays = notify.animator.plays;
        startTime = time;
    }
    const double shown = time - startTime;
    const double seconds = SecondsFor(notify.label.text);
    if (!notify.label.active || notify.label.text.empty() || shown < 0 || shown >= seconds) return;
    tree.BeginInterface();
    const float width = camera.ScreenWidth();
    const float in = std::min(1.0F, static_cast<float>(shown / 0.2));
    const float out = std::clamp(static_cast<float>((seconds - shown) / 0.4), 0.0F, 1.0F);
    const auto alpha = static_cast<std::uint8_t>(255.0F * std::min(in, out));
    const float y = 150 - 24 * (1 - in);
    // About 30 characters of the 24-point text fit a line of the banner.
    const std::string text = Folded(notify.label.text, 30);
    const auto lines = static_cast<float>(std::count(text.begin(), text.end(), '\n') + 1);
    ViewNode& banner = tree.Add(ViewKind::Panel, {width * 0.12F, y, width * 0.76F, 30 + 30 * lines});
    banner.color = palette.woodDark.WithAlpha(alpha);
    banner.secondary = palette.wood.WithAlpha(alpha);
    banner.radius = 18;
    banner.shadow = 6;
    banner.border = palette.cream.WithAlpha(alpha);
    banner.borderWidth = 2;
    banner.id.assign("hud.notice");
    ViewNode& label = tree.Add(ViewKind::Label, banner.rect);
    label.text = text;
    label.textSize = 24;
    label.textColor = ViewColor{255, 246, 224, alpha};
    label.bold = true;
    label.align = ViewAlign::Center;
}
