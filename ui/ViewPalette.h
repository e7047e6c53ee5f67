#pragma once
// The colours of the game's look: one warm set for the interface, the ore and rock colours that
// tell the three mines apart, and the daily mission mine's daylight set.

#include "core/Enums.h"
#include "ui/ViewNode.h"

// Every colour a builder lays out with, so the screens share one palette.
struct ViewPalette {
    // Sky over the mine, top to horizon.
    ViewColor skyTop{255, 222, 166, 255};
    ViewColor skyBottom{255, 178, 112, 255};
    // The hills on the horizon.
    ViewColor hills{232, 160, 96, 255};
    ViewColor hillsDark{206, 128, 78, 255};
    ViewColor grass{126, 176, 72, 255};
    // Earth just below the surface and the deepest rock; shafts in between blend the two.
    ViewColor earthTop{156, 102, 62, 255};
    ViewColor earthDeep{70, 44, 36, 255};
    ViewColor planks{176, 118, 64, 255};
    ViewColor beam{128, 82, 46, 255};
    // The mine's rock: a shaft's room is cut into it (its walls a shade darker), its rock face
    // shows it bare, with ore in it.
    ViewColor rock{128, 90, 62, 255};
    // The ore of this mine, light and dark.
    ViewColor ore{255, 204, 48, 255};
    ViewColor oreDark{214, 138, 22, 255};

    // Interface.
    ViewColor cream{255, 246, 224, 255};
    ViewColor creamDark{240, 220, 186, 255};
    ViewColor wood{120, 72, 40, 255};
    ViewColor woodDark{84, 48, 28, 255};
    ViewColor text{74, 44, 26, 255};
    ViewColor outline{88, 46, 22, 255};
    ViewColor buttonTop{255, 178, 56, 255};
    ViewColor buttonBottom{236, 118, 26, 255};
    ViewColor greenTop{140, 214, 84, 255};
    ViewColor greenBottom{72, 160, 48, 255};
    ViewColor disabledTop{196, 178, 160, 255};
    ViewColor disabledBottom{158, 138, 122, 255};
    ViewColor shadow{40, 20, 10, 110};
    ViewColor coin{255, 206, 60, 255};
    ViewColor gem{120, 216, 120, 255};

    // The palette of a mine: the shared colours with that mine's ore and rock.
    static ViewPalette For(Mineral mineral);
    // The daily mission mine's: a bright quarry of cheese-yellow rock under a blue sky, with
    // blue woodwork and ribbons, so it never passes for the main mine.
    static ViewPalette Mission();
    // The event mine's night look.
    static ViewPalette Event();
};
