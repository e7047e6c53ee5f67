#pragma once
// The rating popup and the more-games popup over the main mine, with the HUD buttons that open
// the leaderboard and the more-games popup.

#include "ui/GUIButton.h"
#include "ui/ViewBuilder.h"
#include "ui/ViewPalette.h"

class GameScene;
class LocalGamesService;
class LeaderboardService;
class ViewTree;

// Lays out the two popups from their plain state and puts their buttons in the layout. Holds the
// screen while either shows, or while the games service's leaderboard screen is up.
class ServicesView final : public ViewBuilder {
public:
    // The scene must outlive the view. The leaderboard is the app's live facade; without one there
    // is no leaderboard button.
    explicit ServicesView(GameScene& scene);

    void Build(ViewTree& tree, const ViewCamera& camera, double time) override;
    bool Modal() const override;

private:
    void BuildButtons(ViewTree& tree, const ViewCamera& camera);
    void BuildRating(ViewTree& tree, const ViewCamera& camera) const;
    void BuildMoreGames(ViewTree& tree, const ViewCamera& camera) const;

    static LeaderboardService* Board();
    // The desktop's games service behind the facade.
    static LocalGamesService* Games();

    GameScene& scene;
    ViewPalette palette;
    GUIButton leaderboardButton;
};
