#pragma once
// The manager chests over the main mine: the chest popup with the small and the medium chest,
// their prices and buy buttons, and the opening show, the chest zooming in and opening and the
// drawn cards turning face up one by one with each card's new level and progress.

#include "ui/ViewBuilder.h"
#include "ui/ViewPalette.h"

class GameScene;
class ManagerChest;
class ViewTree;
struct ViewRect;

// Lays out the chest popup from the chest's plain state each frame and puts its buttons in the
// layout. The show moves with the game's time (the chest's own), so a screenshot after a script
// shows the show where the game is. Holds the screen while the popup is open.
class ChestView final : public ViewBuilder {
public:
    // The scene must outlive the view.
    explicit ChestView(GameScene& scene);

    void Build(ViewTree& tree, const ViewCamera& camera, double time) override;
    bool Modal() const override;

private:
    void BuildOffer(ViewTree& tree, const ViewCamera& camera, double time) const;
    void BuildShow(ViewTree& tree, const ViewCamera& camera, double time) const;
    void BuildSlot(ViewTree& tree, const ViewRect& rect, std::size_t index, double now, double time) const;
    // A chest drawn in `rect`, its lid raised by `open` (0 shut, 1 wide open); the medium one is
    // banded in gold.
    void Chest(ViewTree& tree, ViewRect rect, float open, bool medium) const;

    GameScene& scene;
    ManagerChest& chest;
    ViewPalette palette;
};
