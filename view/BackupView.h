#pragma once
// The backups screen over the main mine: the backups newest first, each with its restore button,
// and the buttons that copy the game to the clipboard and take one from it.

#include "ui/ViewBuilder.h"
#include "ui/ViewPalette.h"

class BackupScreen;
class GameScene;

class BackupView final : public ViewBuilder {
public:
    // The scene must outlive the view.
    explicit BackupView(GameScene& scene);

    void Build(ViewTree& tree, const ViewCamera& camera, double time) override;
    bool Modal() const override;

private:
    BackupScreen& screen;
    ViewPalette palette;
};
