#pragma once
// The notice banner ("Not enough cash.", "No video rewarded.", ...) that slides in over everything
// else on the main mine's screen and fades.

#include <string>

#include "ui/ViewBuilder.h"
#include "ui/ViewPalette.h"

class Notify;

// Lays out the banner of the scene's notice while it plays. Drawn after every popup, so a notice
// about a tap inside a popup is seen above that popup's dimming.
class NoticeView final : public ViewBuilder {
public:
    // How long a short notice stays on screen, in seconds; a long one stays longer (SecondsFor).
    static constexpr double kSeconds = 2.4;
    static double SecondsFor(const std::string& text);

    // The notice must outlive the view.
    explicit NoticeView(const Notify& notify);

    void Build(ViewTree& tree, const ViewCamera& camera, double time) override;

private:
    const Notify& notify;
    ViewPalette palette;
    // Presentation memory only: when the notice last started, so the banner plays out over the
    // frames after it.
    int plays = 0;
    double startTime = -100;
};
