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

    // How long a bar takes to slide in or out.
    static constexpr double kSlideSeconds = 0.25;

private:
    // Presentation memory only: where the game last put a bar, where it was drawn then and
    // when, so the bar glides there over the next frames while the game already holds it at
    // its new place.
    struct BarSlide {
        float from = 0;
        float to = 0;
        double since = -100;
    };
    // The bar's drawn offset at `time`; a new place from the game starts a slide from wherever
    // the bar is drawn now, so a second tap mid-slide turns it round without a jump.
    static float Slid(BarSlide& slide, float place, double time);
    static float Offset(const BarSlide& slide, double time);
    // Both bars drawn where the game holds them, with no slide under way.
    void SettleBars();

    void BuildMapButton(ViewTree& tree, const ViewCamera& camera) const;
    void BuildMap(ViewTree& tree, const ViewCamera& camera, double time);
    void BuildMine(ViewTree& tree, const ViewRect& spot, std::size_t index, double time) const;
    // The meadow's mountains, river, trees and the trail from mine to mine, with its bridge.
    void BuildTerrain(ViewTree& tree, const ViewRect& window) const;
    void BuildCollectBar(ViewTree& tree, const ViewRect& window, float offset) const;
    // A bar on its way out (`leaving`) is drawn but its buttons no longer answer.
    void BuildPrestigeBar(ViewTree& tree, const ViewRect& window, float offset, bool leaving) const;
    void BuildPrestigePopup(ViewTree& tree, const ViewCamera& camera) const;

    GameScene& scene;
    ViewPalette palette;
    BarSlide collectSlide;
    BarSlide prestigeSlide;
};
