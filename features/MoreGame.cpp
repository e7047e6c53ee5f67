#include "features/MoreGame.h"

#include "ui/GraphicGame.h"

MoreGame::MoreGame() {
    moreGameButton.onClicked.push_back([this] { MoreGamePopup(true); });
    closeButton.onClicked.push_back([this] { MoreGamePopup(false); });
}

MoreGame::~MoreGame() {
    if (graphic) graphic->SetCloser(GraphicGame::Dialog::MoreGame, {});
}

void MoreGame::Bind(GraphicGame& graphic_) {
    graphic = &graphic_;
    graphic->SetCloser(GraphicGame::Dialog::MoreGame, [this] { MoreGamePopup(false); });
}

void MoreGame::MoreGamePopup(bool value) {
    // The screen has no object of its own for this popup: it dims the mine and holds the camera.
    if (graphic && popup.active != value) graphic->ShowPopup(value, GraphicGame::Dialog::MoreGame);
    popup.active = value;
}
