#pragma once
// The daily mission mine as the player sees it: a sunny cheese quarry with its shafts, elevator and
// a conveyor belt carrying boxes to the depot, the mission's banner with its progress, the cash
// and idle income, and the way out.

#include <cstddef>
#include <memory>
#include <vector>

#include "ui/ViewBuilder.h"
#include "view/StationsView.h"

class ViewTree;

namespace mission {
class Scene;
}

// Lays out the running mission mine from its scene's state each frame, with the same stations as
// the main mine in the mission's own colours. It only reads the scene: the buttons it lays out are
// tapped by the pointer, never by the view.
class MissionView final : public StationsView {
public:
    static constexpr const char* bannerTitle = "Daily Mission";
    static constexpr const char* eventTitle = "Event";
    // Where the settings and overview buttons stand: under the banner and the currencies.
    static constexpr float kHudBottom = 148;

    // The scene must outlive the view; a new scene gets a new view.
    explicit MissionView(mission::Scene& scene);

    // The overlays drawn over the mission mine, in order: the boost, the mission's own popups,
    // the popups it shares with the main mine, and the notices.
    static std::vector<std::unique_ptr<ViewBuilder>> Overlays(mission::Scene& scene);

private:
    // The conveyor belt from the elevator's top storage to the depot, and the boxes riding it.
    void BuildSurface(ViewTree& tree, const ViewCamera& camera, double time) const override;
    // The walls that close off the deeper mine below the mission's last shaft.
    void BuildWalls(ViewTree& tree, const ViewCamera& camera) const override;
    void BuildHud(ViewTree& tree, const ViewCamera& camera) const override;
    // Down to the first wall that closes the mission off.
    float LowestWorldY() const override;

    // The height of the wall `index`: a block of shafts (five of them) below the first shaft's
    // place per wall.
    float WallY(std::size_t index) const;

    mission::Scene& scene;
};
