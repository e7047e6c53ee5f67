#include "ui/NoticeView.h"

#include <algorithm>
#include <cstdint>

#include "ui/Notify.h"
#include "ui/ViewCamera.h"
#include "ui/ViewTree.h"

NoticeView::NoticeView(const Notify& notify_) : notify(notify_), plays(notify_.animator.plays) {}

void NoticeView::Build(ViewTree& tree, const ViewCamera& camera, double time) {
    if (notify.animator.plays != plays) {
        plays = notify.animator.plays;
        startTime = time;
    }
    const double shown = time - startTime;
    if (!notify.label.active || notify.label.text.empty() || shown < 0 || shown >= kSeconds) return;
    tree.BeginInterface();
    const float width = camera.ScreenWidth();
    const float in = std::min(1.0F, static_cast<float>(shown / 0.2));
    const float out = std::clamp(static_cast<float>((kSeconds - shown) / 0.4), 0.0F, 1.0F);
    const auto alpha = static_cast<std::uint8_t>(255.0F * std::min(in, out));
    const float y = 150 - 24 * (1 - in);
    ViewNode& banner = tree.Add(ViewKind::Panel, {width * 0.12F, y, width * 0.76F, 60});
    banner.color = palette.woodDark.WithAlpha(alpha);
    banner.secondary = palette.wood.WithAlpha(alpha);
    banner.radius = 18;
    banner.shadow = 6;
    banner.border = palette.cream.WithAlpha(alpha);
    banner.borderWidth = 2;
    banner.id.assign("hud.notice");
    ViewNode& text = tree.Add(ViewKind::Label, banner.rect);
    text.text = notify.label.text;
    text.textSize = 24;
    text.textColor = ViewColor{255, 246, 224, alpha};
    text.bold = true;
    text.align = ViewAlign::Center;
}
