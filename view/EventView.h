#pragma once
// The event over the main mine: its button on the HUD while an event runs (with a dot while a
// reward waits), the popup with the time left and the three difficulties, and the reward track.

#include "ui/ViewBuilder.h"
#include "ui/ViewPalette.h"

class GameScene;
class ViewTree;
struct ViewRect;

// Lays out the event's state each frame and puts its game buttons in the layout, so a tap reaches
// the choice of a difficulty and the claims. Holds the screen while a popup shows.
class EventView final : public ViewBuilder {
public:
    // The scene must outlive the view.
    explicit EventView(GameScene& scene);

    void Build(ViewTree& tree, const ViewCamera& camera, double time) override;
    bool Modal() const override;

private:
    void BuildButton(ViewTree& tree, const ViewCamera& camera) const;
    void BuildPopup(ViewTree& tree, const ViewCamera& camera) const;
    void BuildTrack(ViewTree& tree, const ViewCamera& camera) const;

    GameScene& scene;
    ViewPalette palette;
};
