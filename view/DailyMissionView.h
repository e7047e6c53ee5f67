#pragma once
// The daily mission over the main mine: its button on the HUD once a day check has answered, and
// the popup with the three difficulties, their rewards and start buttons.

#include "ui/ViewBuilder.h"
#include "ui/ViewPalette.h"

class GameScene;
class ViewTree;
struct ViewRect;

// Lays out the daily mission's plain state each frame and puts its game buttons in the layout, so
// a tap reaches the popup and the start of a mission. Holds the screen while the popup shows.
class DailyMissionView final : public ViewBuilder {
public:
    // The scene must outlive the view.
    explicit DailyMissionView(GameScene& scene);

    void Build(ViewTree& tree, const ViewCamera& camera, double time) override;
    bool Modal() const override;

private:
    void BuildButton(ViewTree& tree, const ViewCamera& camera) const;
    void BuildPopup(ViewTree& tree, const ViewCamera& camera) const;
    void BuildRow(ViewTree& tree, const ViewRect& rect, std::size_t index) const;

    GameScene& scene;
    ViewPalette palette;
};
