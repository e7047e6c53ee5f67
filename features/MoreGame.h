#pragma once
// The more-games popup of the main screen: a plain switch over a list of our other games.

#include <vector>

#include "engine/SceneObjects.h"
#include "services/PlatformSettings.h"
#include "ui/GUIButton.h"

class GraphicGame;

class MoreGame {
public:
    MoreGame();
    ~MoreGame();
    MoreGame(const MoreGame&) = delete;
    MoreGame& operator=(const MoreGame&) = delete;

    // The screen outlives the popup.
    void Bind(GraphicGame& graphic);

    // Shows (true) or hides (false) the popup.
    void MoreGamePopup(bool value);
    bool IsOpen() const { return popup.active; }

    // What the popup lists; set by the app from its settings.
    std::vector<PlatformSettings::MoreGame> content;

    engine::Transform popup{.position = {}, .yaw = 0, .localScale = {1, 1, 1}, .active = false};
    // The main screen's button, and the popup's close button.
    GUIButton moreGameButton;
    GUIButton closeButton;

private:
    GraphicGame* graphic = nullptr;
};
