#pragma once
// The super cash shop over the main mine: its HUD button with the badge of a waiting free gift,
// and the shop popup with the free super cash booth, the manager chests, the boost items and the
// instant cash, each with its price.

#include <string>

#include "ui/ViewBuilder.h"
#include "ui/ViewPalette.h"

class GameScene;
class Shop;
class ViewTree;
struct ViewRect;

// Lays out the shop's plain state each frame and puts its game buttons in the layout, so a tap
// reaches the booths behind them. Drawn under the shared popups, so the question whether to buy
// and the rewarded video stay on top. Holds the screen while the shop is open.
class ShopView final : public ViewBuilder {
public:
    // The shop's booths, as a scroll area of the layout.
    static constexpr const char* listId = "shop.list";

    // The scene must outlive the view.
    explicit ShopView(GameScene& scene);

    void Build(ViewTree& tree, const ViewCamera& camera, double time) override;
    bool Modal() const override;

private:
    void BuildButton(ViewTree& tree, const ViewCamera& camera) const;
    void BuildPopup(ViewTree& tree, const ViewCamera& camera) const;
    // Each lays out its section from `y` (in the list's content) and gives back where the next
    // one starts.
    float BuildFree(ViewTree& tree, const ViewRect& area, float y) const;
    float BuildChests(ViewTree& tree, const ViewRect& area, float y) const;
    float BuildProducts(ViewTree& tree, const ViewRect& area, float y, bool boosts) const;
    // A section's heading across the list.
    void Heading(ViewTree& tree, const ViewRect& area, float y, const std::string& text) const;
    // A booth's card, named `id`.
    void Card(ViewTree& tree, const ViewRect& rect, const std::string& id) const;
    // A booth's buy button with the price beside a gem.
    void PriceButton(ViewTree& tree, const ViewRect& rect, GUIButton& button, const std::string& price,
                     const std::string& id) const;

    GameScene& scene;
    Shop& shop;
    ViewPalette palette;
};
