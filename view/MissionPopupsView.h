#pragma once
// The daily mission mine's own popups: the completion with its reward, the video that doubles it
// and the way back to the main mine, and the question whether to leave the mission unfinished.

#include "ui/ViewBuilder.h"
#include "ui/ViewPalette.h"

class ViewTree;

namespace mission {
class Scene;
}

// Lays out the mission's own popups from the mission screen's plain state and puts their game
// buttons in the layout. Holds the screen while either shows. The popups the mission shares with
// the main mine are PopupsView's.
class MissionPopupsView final : public ViewBuilder {
public:
    static constexpr const char* completeTitle = "Mission Complete!";
    static constexpr const char* completeText = "Every shaft is at its top level.\nYour reward:";
    static constexpr const char* exitTitle = "Leave Mission";
    static constexpr const char* exitQuestion = "Leave the mission?\nAn unfinished mission is lost.";

    // The scene must outlive the view.
    MissionPopupsView(mission::Scene& scene, const ViewPalette& palette);

    void Build(ViewTree& tree, const ViewCamera& camera, double time) override;
    bool Modal() const override;

private:
    void BuildComplete(ViewTree& tree, const ViewCamera& camera) const;
    void BuildExit(ViewTree& tree, const ViewCamera& camera) const;

    mission::Scene& scene;
    ViewPalette palette;
};
