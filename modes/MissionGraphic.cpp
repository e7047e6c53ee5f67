/*
 * Splits the mission mine's popups between two owners: those with a counterpart on the shared
 * screen are forwarded there, while the completion and the exit question are tracked here by two
 * flags. Changes to the flags end in Dim, which merges both owners' state into the shared overlay
 * and the camera's drag permission. The back key answers the exit question first and leaves the
 * rest to the shared screen.
 */
#include "modes/MissionGraphic.h"

namespace mission {

Graphic* Graphic::instance = nullptr;

Graphic::Graphic(GraphicGame& shared_) : shared(shared_) { instance = this; }

Graphic::~Graphic() {
    // A newer screen may already have taken the pointer, so only its current holder clears it.
    if (instance == this) instance = nullptr;
}

std::optional<GraphicGame::Dialog> Graphic::SharedDialog(Dialog dialog) {
    using Shared = GraphicGame::Dialog;
    switch (dialog) {
    case Dialog::Boost: return Shared::Boost;
    case Dialog::Setting: return Shared::Setting;
    case Dialog::Manager: return Shared::Manager;
    case Dialog::Elevator: return Shared::Elevator;
    case Dialog::Overview: return Shared::Overview;
    case Dialog::Warehouse: return Shared::Warehouse;
    case Dialog::MineShaft: return Shared::MineShaft;
    case Dialog::Collect: return Shared::Collect;
    case Dialog::Recollect: return Shared::Recollect;
    case Dialog::Exit:
    case Dialog::Complete: break;
    }
    return std::nullopt;
}

void Graphic::ShowPopup(bool value, Dialog dialog) {
    if (auto common = SharedDialog(dialog)) {
        shared.ShowPopup(value, *common);
        return;
    }
    if (dialog == Dialog::Complete) {
        completeShown = value;
        completePopup.view.active = value;
    } else {
        // Only Exit gets here, since SharedDialog yields nothing just for Exit and Complete.
        exitShown = value;
        exitPopup.view.active = value;
    }
    Dim();
}

bool Graphic::IsShown(Dialog dialog) const {
    if (auto common = SharedDialog(dialog)) return shared.IsShown(*common);
    return dialog == Dialog::Complete ? completeShown : exitShown;
}

void Graphic::Dim() {
    // The mission's own popups dim the mine and hold the camera like the shared ones.
    const bool any = completeShown || exitShown;
    shared.popup.overlay.active = any || shared.PopupIsShow();
    shared.SetCanDrag(!any && !shared.PopupIsShow());
}

void Graphic::CloseAllPopup() {
    shared.CloseAllPopup();
    exitShown = false;
    exitPopup.view.active = false;
    // Runs last, to read the shared popups' state after they closed; with the completion still up,
    // the overlay stays active.
    Dim();
}

void Graphic::BackKey() {
    // Over the completion (which stays until its claim) the key asks whether to quit.
    if (exitShown) {
        ShowPopup(false, Dialog::Exit);
        return;
    }
    shared.BackKey();
}

} // namespace mission
