#pragma once
// The world map over the main mine: its button on the HUD, the three mines along a winding path,
// the income and prestige bars, and the prestige popup.

#include <cstddef>

#include "ui/ViewBuilder.h"
#include "ui/ViewPalette.h"

class GameScene;
class ViewTree;
struct ViewRect;

// Lays out the map from the scene's WorldMap state and puts the map's game buttons in the
// layout, so a tap reaches unlocking, travelling and prestige. Holds the screen while the map shows.
class WorldMapView final : public ViewBuilder {
public:
    // The scene must outlive the view.
    explicit WorldMapView(GameScene& scene);

    void Build(ViewTree& tree, const ViewCamera& camera, double time) override;
    bool Modal() const override;

private:
    void BuildMapButton(ViewTree& tree, const ViewCamera& camera) const;
    void BuildMap(ViewTree& tree, const ViewCamera& camera, double time) const;
    void BuildMine(ViewTree& tree, const ViewRect& spot, std::size_t index, double time) const;
    void BuildCollectBar(ViewTree& tree, const ViewRect& window) const;
    void BuildPrestigeBar(ViewTree& tree, const ViewRect& window) const;
    void BuildPrestigePopup(ViewTree& tree, const ViewCamera& camera) const;

    GameScene& scene;
    ViewPalette palette;
};
