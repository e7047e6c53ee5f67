#pragma once
// The statistics screen over the main mine: what the player has done and a plot of the mine's
// income over the last days of play.

#include "ui/ViewBuilder.h"
#include "ui/ViewPalette.h"

class Statistics;
class GameScene;

// Lays out the record of the scene's Statistics while its screen is open; holds the screen then.
class StatisticsView final : public ViewBuilder {
public:
    // The most columns the plot draws: older samples are gathered into them, each the mean of its
    // samples, so a week of play still reads at a glance.
    static constexpr int kColumns = 84;

    // The scene must outlive the view.
    explicit StatisticsView(GameScene& scene);

    void Build(ViewTree& tree, const ViewCamera& camera, double time) override;
    bool Modal() const override;

private:
    Statistics& statistics;
    ViewPalette palette;
};
