#pragma once
// The bonus pickups drawn over a mine: the coins flying to the cash counter, the flash of a
// milestone's super cash, and the collect-again offer's button and popup with its countdown.

#include "ui/ViewBuilder.h"
#include "ui/ViewPalette.h"

class CollectItem;
class GameScene;
class GraphicGame;
class Recollect;
class SCBonus;
class ViewTree;
struct ViewRect;

// Reads the coins, the flash and the offer from the scene each frame; the offer's buttons are the
// game's own, so a tap reaches it.
class PickupView final : public ViewBuilder {
public:
    // The offer's popup text; the amount follows it.
    static constexpr const char* offerText = "Watch a video to collect your offline cash once more:";

    // What it draws, from the scene of a mine; all outlive the view.
    struct Parts {
        const CollectItem& coins;
        Recollect& offer;
        const GraphicGame& graphic;
        // The milestones' super cash flash; none in a mine without it.
        const SCBonus* flash = nullptr;
    };

    PickupView(Parts parts, const ViewPalette& palette);
    // The main mine's; the scene must outlive the view.
    explicit PickupView(GameScene& scene);

    void Build(ViewTree& tree, const ViewCamera& camera, double time) override;
    bool Modal() const override;

private:
    void BuildCoins(ViewTree& tree, const ViewCamera& camera) const;
    void BuildFlash(ViewTree& tree, const ViewCamera& camera) const;
    void BuildOffer(ViewTree& tree, const ViewCamera& camera) const;

    Parts parts;
    ViewPalette palette;
};
