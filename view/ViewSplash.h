#pragma once
// The start-up screen: the game's name over the mine's sky and the loading bar filling.

#include "ui/ViewBuilder.h"
#include "ui/ViewPalette.h"

class SplashScene;

// Lays out the "Splash" scene from its loading bar.
class ViewSplash final : public ViewBuilder {
public:
    // The scene must outlive the view.
    explicit ViewSplash(SplashScene& splash) : scene(splash) {}

    void Build(ViewTree& tree, const ViewCamera& camera, double time) override;

private:
    SplashScene& scene;
    ViewPalette palette;
};
