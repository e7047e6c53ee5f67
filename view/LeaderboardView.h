#pragma once
// The games service's leaderboard screen: the best level totals the desktop's stand-in keeps, each
// with its day, over everything else on screen.

#include "ui/GUIButton.h"
#include "ui/ViewBuilder.h"
#include "ui/ViewPalette.h"

class GameScene;
class LocalGamesService;

// Lays out the screen while the app's games service shows it, with its close button. Drawn over
// the mine's popups and HUD, as the platform's own screens are.
class LeaderboardView final : public ViewBuilder {
public:
    // The scene must outlive the view; the service is the app's live one, looked up each frame.
    explicit LeaderboardView(GameScene& scene);

    void Build(ViewTree& tree, const ViewCamera& camera, double time) override;
    bool Modal() const override;

private:
    static LocalGamesService* Games();

    ViewPalette palette;
    GUIButton closeButton;
};
