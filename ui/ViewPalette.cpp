/*
 * Builds the colour sets by starting from a full palette and overwriting only what differs. For
 * and Mission start from the defaults in the struct, while Event starts from Mission. A colour
 * that a function leaves out therefore follows its base, and changing the base changes it too.
 */
#include "ui/ViewPalette.h"

ViewPalette ViewPalette::For(Mineral mineral) {
    ViewPalette palette;
    switch (mineral) {
    // Gold is the default palette as it stands, so editing the struct's ore and rock colours
    // restyles this mine.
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

ViewPalette ViewPalette::Mission() {
    // The woodwork, text and outline are replaced along with the scenery, but the button, cream,
    // coin and gem colours stay at their defaults.
    ViewPalette palette;
    palette.skyTop = {84, 170, 246, 255};
    palette.skyBottom = {196, 232, 255, 255};
    palette.hills = {132, 204, 104, 255};
    palette.hillsDark = {84, 162, 86, 255};
    palette.grass = {118, 204, 82, 255};
    palette.earthTop = {250, 212, 104, 255};
    palette.earthDeep = {214, 150, 52, 255};
    palette.planks = {236, 186, 100, 255};
    palette.beam = {70, 130, 200, 255};
    palette.rock = {252, 220, 112, 255};
    palette.ore = {255, 168, 42, 255};
    palette.oreDark = {210, 112, 18, 255};
    palette.wood = {52, 116, 196, 255};
    palette.woodDark = {32, 80, 150, 255};
    palette.text = {36, 52, 86, 255};
    palette.outline = {26, 58, 112, 255};
    return palette;
}

ViewPalette ViewPalette::Event() {
    // The event mine digs at night: a violet sky over blue-grey rock with gold ore.
    ViewPalette palette = Mission();
    // The planks, ore, darker ore and text are not set below, so they keep the values from
    // Mission; a change to those four there shows here as well.
    palette.skyTop = {40, 22, 86, 255};
    palette.skyBottom = {112, 64, 170, 255};
    palette.hills = {70, 50, 120, 255};
    palette.hillsDark = {46, 32, 90, 255};
    palette.grass = {90, 150, 120, 255};
    palette.earthTop = {120, 110, 150, 255};
    palette.earthDeep = {58, 50, 82, 255};
    palette.rock = {150, 140, 180, 255};
    palette.beam = {126, 74, 196, 255};
    palette.wood = {110, 64, 176, 255};
    palette.woodDark = {70, 38, 128, 255};
    palette.outline = {46, 24, 92, 255};
    return palette;
}
