#pragma once
// The small look-and-feel effects over the main mine's screens: sparkles round the buttons that
// want a tap (an affordable Upgrade in a popup, the tutorial's button) and a shine sweeping
// over the HUD's Shop and Boost buttons. All of it stands still with reduced motion, and none
// of it takes a tap.

#include "ui/EffectButton.h"
#include "ui/Shining.h"
#include "ui/ViewBuilder.h"

class GameScene;
class GraphicGame;
struct ViewPalette;
class ViewTree;
struct ViewNode;
struct ViewRect;

namespace effects {

// Whether a tap at the node's middle reaches it: nothing of the interface covers it.
bool Reachable(const ViewTree& tree, const ViewNode& node);
// The rects below are taken by value: they are often a node's of the same tree, which drawing grows.

// The sparkle loop round `rect` at `time`.
void Sparkles(ViewTree& tree, ViewRect rect, const EffectButton& effect, double time);
// The shine over `rect` at `time`, nothing while it rests.
void Shine(ViewTree& tree, ViewRect rect, const Shining& shining, double time);

// The settings popup's switch for reduced motion, as "settings.motion".
ViewNode& MotionToggle(ViewTree& tree, const ViewPalette& palette, ViewRect rect, GraphicGame& graphic);

} // namespace effects

class EffectsView final : public ViewBuilder {
public:
    // The scene must outlive the view.
    explicit EffectsView(GameScene& scene);

    void Build(ViewTree& tree, const ViewCamera& camera, double time) override;

private:
    GameScene& scene;
    EffectButton sparkle;
    Shining shining;
};
