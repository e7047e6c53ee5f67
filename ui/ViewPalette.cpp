#include "ui/ViewPalette.h"

ViewPalette ViewPalette::For(Mineral mineral) {
    ViewPalette palette;
    switch (mineral) {
    case Mineral::Gold: break;
    case Mineral::Diamond:
        // A cold blue-grey rock with pale blue stones.
        palette.ore = {150, 232, 255, 255};
        palette.oreDark = {56, 150, 224, 255};
        palette.rock = {94, 100, 116, 255};
        palette.earthDeep = {46, 48, 62, 255};
        palette.roomTop = {76, 70, 74, 255};
        palette.roomBottom = {50, 46, 52, 255};
        break;
    case Mineral::Ruby:
        // A red-brown rock with deep red stones.
        palette.ore = {255, 92, 112, 255};
        palette.oreDark = {178, 24, 58, 255};
        palette.rock = {126, 76, 70, 255};
        palette.earthDeep = {72, 30, 30, 255};
        palette.roomTop = {104, 54, 44, 255};
        palette.roomBottom = {66, 34, 30, 255};
        break;
    }
    return palette;
}
