#pragma once
// The start-up screen: the game's name over the mine's sky and the loading bar filling.

#include "ui/Slogan.h"
#include "ui/ViewBuilder.h"
#include "ui/ViewPalette.h"

class SplashScene;

// Lays out the "Splash" scene from its loading bar.
class ViewSplash final : public ViewBuilder {
public:
    // The scene must outlive the view.
    // Each showing of the screen says one of the miners' sayings.
    explicit ViewSplash(SplashScene& splash);

    const Slogan& Saying() const { return slogan; }

    void Build(ViewTree& tree, const ViewCamera& camera, double time) override;

private:
    SplashScene& scene;
    ViewPalette palette;
    Slogan slogan;
};
