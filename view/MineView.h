#pragma once
// The main mine as the player sees it: shafts with their miners and crates, the elevator, the
// warehouse with its transporters, the marker and barriers, and the currencies at the top.

#include "view/StationsView.h"

class GameScene;
class ViewTree;

// Lays out the running main mine from its scene's state each frame. World things go through the
// camera; the currencies are interface elements on top (the notice banner is NoticeView's). It only reads the
// scene: the buttons it lays out are tapped by the pointer, never by the view.
class MineView final : public StationsView {
public:
    // The scene must outlive the view; a new scene gets a new view.
    explicit MineView(GameScene& scene);

    const GameScene& Scene() const { return scene; }

private:
    // The path the transporters walk and the warehouse building, with their workers.
    void BuildSurface(ViewTree& tree, const ViewCamera& camera, double time) const override;
    // The barriers below full blocks of shafts.
    void BuildWalls(ViewTree& tree, const ViewCamera& camera) const override;
    void BuildHud(ViewTree& tree, const ViewCamera& camera) const override;
    float LowestWorldY() const override;

    GameScene& scene;
};
