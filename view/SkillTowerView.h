#pragma once
// The skill tower over the main mine: its HUD button, and the tower popup drawn floor by floor,
// built floors lit, the next one marked while a point waits, the floor going up filling in and
// the whole tower shaking as it does.

#include "ui/ViewBuilder.h"
#include "ui/ViewPalette.h"

class GameScene;
class SkillBuilder;
class ViewTree;
struct ViewRect;

// Lays out the tower's plain state each frame and puts its game buttons in the layout, so a tap
// reaches the floors behind them. Holds the screen while the tower is open.
class SkillTowerView final : public ViewBuilder {
public:
    // The scene must outlive the view.
    explicit SkillTowerView(GameScene& scene);

    void Build(ViewTree& tree, const ViewCamera& camera, double time) override;
    bool Modal() const override;

private:
    void BuildButton(ViewTree& tree, const ViewCamera& camera) const;
    void BuildPopup(ViewTree& tree, const ViewCamera& camera) const;

    GameScene& scene;
    SkillBuilder& tower;
    ViewPalette palette;
};
