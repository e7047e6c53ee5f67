#pragma once
// The income boost and the inventory drawn over a mine: their two HUD buttons at the left edge,
// the frame round the screen while income is boosted, and the boost and inventory popups.

#include <string>

#include "ui/ViewBuilder.h"
#include "ui/ViewPalette.h"

class Boost;
class GameScene;
class GraphicGame;
class Inventory;
class ViewTree;
struct ViewRect;

// Lays out the boost's and the inventory's plain state each frame and puts their game buttons in
// the layout, so a tap reaches the boost, the item slots and the controller behind them. Drawn
// under the other popups, so the shared question and the video countdown stay on top.
class BoostView final : public ViewBuilder {
public:
    // Shown in the inventory popup while it holds nothing to use.
    static constexpr const char* emptyText = "No items yet.\nDaily gifts and the shop fill it.";
    // The disabled panel's text, while nothing boosts income.
    static constexpr const char* idleText = "No boost running";
    // The inventory popup's grid of stacks, as a scroll area of the layout.
    static constexpr const char* listId = "inventory.list";

    // What the boost shows and taps, from the scene of a mine; all outlive the view. A mine
    // without an inventory has no items button and no inventory popup.
    struct Parts {
        Boost& boost;
        GraphicGame& graphic;
        Inventory* inventory = nullptr;
    };

    BoostView(const Parts& parts, const ViewPalette& palette);
    // The main mine's boost and inventory; the scene must outlive the view.
    explicit BoostView(GameScene& scene);

    void Build(ViewTree& tree, const ViewCamera& camera, double time) override;
    bool Modal() const override;

    // The text of the HUD's boost button: the multiplier and the time to the next end (or
    // "Forever"), or "BOOST" while income is not boosted.
    std::string ButtonText() const;

private:
    void BuildHud(ViewTree& tree, const ViewCamera& camera) const;
    void BuildBorder(ViewTree& tree, const ViewCamera& camera) const;
    void BuildBoostPopup(ViewTree& tree, const ViewCamera& camera) const;
    void BuildInventoryPopup(ViewTree& tree, const ViewCamera& camera) const;

    Parts parts;
    ViewPalette palette;
};
