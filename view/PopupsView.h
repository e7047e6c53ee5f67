#pragma once
// The popups of a mine drawn over it: the three upgrade popups, the manager, sale and overview
// popups, the collect, settings and quit popups, the shared yes/no question and the rewarded
// video's countdown, plus the HUD buttons that open the settings and the overview.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "ui/ViewBuilder.h"
#include "ui/ViewPalette.h"

class Confirm;
class GameScene;
class Statistics;
class GraphicGame;
class Manager;
class ProfileItem;
class UpgradeFlow;
struct Profile;
class ViewTree;
struct ViewRect;

// Lays out whichever popups of a running mine are open, from their plain state, and puts their
// game buttons in the layout so a tap reaches the operation behind them. Holds the screen (Modal)
// while any of them shows. The main mine and the side mines share it: each hands over the screen
// and roster its popups belong to.
class PopupsView final : public ViewBuilder {
public:
    // The manager popup's list of unassigned managers, as a scroll area of the layout.
    static constexpr const char* unassignedListId = "manager.unassigned";
    // The overview's list of every station: a deep mine has far more than fit.
    static constexpr const char* overviewListId = "overview.list";
    // Where the settings and overview buttons stand: under the main mine's currencies.
    static constexpr float kHudTop = 78;

    // What the popups show and tap, from the scene of a mine; all outlive the view.
    struct Parts {
        GraphicGame& graphic;
        Manager& manager;
        Confirm& confirm;
        // The shaft whose upgrade popup is open.
        const UpgradeFlow& upgrades;
        // Whether a popup of the mine's own (not one of these) holds the screen: the HUD's
        // buttons hide under it. None for a mine whose popups are all here.
        std::function<bool()> holdsScreen = {};
        // The record the settings open; none for a mine that keeps no record.
        Statistics* statistics = nullptr;
    };

    // `hudTop` is where the HUD's settings and overview buttons stand, below the mine's own HUD.
    PopupsView(Parts parts, const ViewPalette& palette, float hudTop = kHudTop);
    // The main mine's popups; the scene must outlive the view.
    explicit PopupsView(GameScene& scene);

    void Build(ViewTree& tree, const ViewCamera& camera, double time) override;
    bool Modal() const override;

    // The overlays a ViewStage draws over each "Game" scene (its SetMineOverlays factory).
    static std::vector<std::unique_ptr<ViewBuilder>> Overlays(GameScene& scene);

private:
    void BuildHudButtons(ViewTree& tree, const ViewCamera& camera) const;
    void BuildUpgrade(ViewTree& tree, const ViewCamera& camera, Position position) const;
    // Not const: it notices a manager newly listed, to show the list from its start.
    void BuildManager(ViewTree& tree, const ViewCamera& camera);
    void BuildSellConfirm(ViewTree& tree, const ViewCamera& camera) const;
    void BuildOverview(ViewTree& tree, const ViewCamera& camera) const;
    void BuildCollect(ViewTree& tree, const ViewCamera& camera) const;
    void BuildSettings(ViewTree& tree, const ViewCamera& camera) const;
    void BuildExit(ViewTree& tree, const ViewCamera& camera) const;
    void BuildConfirm(ViewTree& tree, const ViewCamera& camera) const;
    void BuildVideo(ViewTree& tree, const ViewCamera& camera) const;

    // One manager row of the manager popup.
    void ProfileRow(ViewTree& tree, const ViewRect& rect, ProfileItem& item, const std::string& id) const;

    Parts parts;
    ViewPalette palette;
    float hudTop;
    // The managers on top of the manager popup's two lists last frame; presentation only.
    const Profile* shownAssignedTop = nullptr;
    const Profile* shownUnassignedTop = nullptr;
};
