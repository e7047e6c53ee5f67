#include "ui/ViewPalette.h"

ViewPalette ViewPalette::For(Mineral mineral) {
    ViewPalette palette;
    switch (mineral) {
    case Mineral::Gold: break;
    case Mineral::Diamond:
        // A cool grey-blue rock with pale cyan crystals.
        palette.ore = {170, 240, 255, 255};
        palette.oreDark = {70, 168, 214, 255};
        palette.rock = {92, 108, 132, 255};
        palette.earthDeep = {40, 46, 62, 255};
        break;
    case Mineral::Ruby:
        // A dark red-purple rock with deep red gems.
        palette.ore = {236, 36, 72, 255};
        palette.oreDark = {140, 14, 46, 255};
        palette.rock = {112, 52, 78, 255};
        palette.earthDeep = {58, 24, 40, 255};
        break;
    }
    return palette;
}
