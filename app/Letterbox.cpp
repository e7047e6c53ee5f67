/*
 * Scales by the tighter side and halves the leftover into bars: 400x800 in 1000x1000 gives scale
 * 1.25 and offsetX 250; a size not above zero keeps scale 1.
 */
#include "app/Letterbox.h"

#include <algorithm>

namespace app {

Letterbox Letterbox::Fit(float logicalWidth, float logicalHeight, float outputWidth, float outputHeight) {
    Letterbox box;
    box.logicalWidth = logicalWidth;
    box.logicalHeight = logicalHeight;
    if (!(logicalWidth > 0) || !(logicalHeight > 0) || !(outputWidth > 0) || !(outputHeight > 0)) return box;
    box.scale = std::min(outputWidth / logicalWidth, outputHeight / logicalHeight);
    box.offsetX = (outputWidth - logicalWidth * box.scale) / 2;
    box.offsetY = (outputHeight - logicalHeight * box.scale) / 2;
    return box;
}

} // namespace app
