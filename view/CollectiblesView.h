#pragma once
// The collectibles over the main mine: the HUD's Collection button, and the screen with a tab of
// skins for each kind of worker and the tab of super manager cards.

#include <cstdint>

#include "core/Enums.h"
#include "ui/ViewBuilder.h"
#include "ui/ViewPalette.h"

class Collectible;
class GameScene;
class ViewTree;
struct ViewRect;

// Lays out the collectibles' plain state each frame and puts their game buttons in the layout, so
// a tap equips a skin, turns a tab or closes the screen. Holds the screen while it is open.
class CollectiblesView final : public ViewBuilder {
public:
    // The scene must outlive the view.
    explicit CollectiblesView(GameScene& scene);

    void Build(ViewTree& tree, const ViewCamera& camera, double time) override;
    bool Modal() const override;

private:
    void BuildButton(ViewTree& tree, double time) const;
    void BuildScreen(ViewTree& tree, const ViewCamera& camera, double time) const;
    void BuildTabs(ViewTree& tree, const ViewRect& window) const;
    void BuildSkins(ViewTree& tree, const ViewRect& area, SkinTYPE type, double time) const;
    void BuildCards(ViewTree& tree, const ViewRect& area, double time) const;

    GameScene& scene;
    Collectible& collectible;
    ViewPalette palette;
};
