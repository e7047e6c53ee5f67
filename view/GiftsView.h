#pragma once
// The main mine's two gift features on screen: the daily gift button and its seven-day calendar,
// and the flying piglet with its offer popup.

#include "ui/ViewBuilder.h"
#include "ui/ViewPalette.h"

class GameScene;
class ViewTree;
struct ViewRect;

namespace engine {
struct Label;
}

// Lays out the calendar and the piglet from their plain state each frame; their buttons are the
// game's own, so a tap reaches them. Holds the screen while the calendar or the piglet's popup
// shows.
class GiftsView final : public ViewBuilder {
public:
    // The piglet's size on screen, in logical pixels.
    static constexpr float kPigletWidth = 76;
    static constexpr float kPigletHeight = 60;

    // The scene must outlive the view.
    explicit GiftsView(GameScene& scene);

    void Build(ViewTree& tree, const ViewCamera& camera, double time) override;
    bool Modal() const override;

private:
    void BuildButton(ViewTree& tree, const ViewCamera& camera, double time) const;
    void BuildCalendar(ViewTree& tree, const ViewCamera& camera) const;
    void BuildDay(ViewTree& tree, const ViewRect& rect, std::size_t day) const;
    void BuildPiglet(ViewTree& tree, const ViewCamera& camera, double time) const;
    void BuildPigletPopup(ViewTree& tree, const ViewCamera& camera) const;

    GameScene& scene;
    ViewPalette palette;
};
