#pragma once
// The first-run tutorial over the main mine: a pulsing arrow over the button the current step
// waits for, with a short line saying what to do. It draws over the popups, whose buttons the
// later steps point into, and never takes a tap: the pointer goes through to the button.

#include <string>
#include <vector>

#include "ui/EffectButton.h"
#include "ui/ViewBuilder.h"
#include "ui/ViewPalette.h"

class GameScene;
class ViewTree;

class TutorialView final : public ViewBuilder {
public:
    // The scene must outlive the view.
    explicit TutorialView(GameScene& scene);

    void Build(ViewTree& tree, const ViewCamera& camera, double time) override;

    // What step `step` says (1 to 8); empty for another number.
    static std::string StepText(int step);
    // The nodes the arrow of `step` points at, best first: a popup's button while its popup is
    // open, else the button in the mine that opens it.
    std::vector<std::string> TargetIds(int step) const;

private:
    GameScene& scene;
    ViewPalette palette;
    EffectButton sparkle;
};
