/*
 * Fills a bubble with one randomly drawn line, or blanks it when there are no lines.
 */
#include "ui/Slogan.h"

#include <cstdint>

#include "engine/Random.h"

void Slogan::Shown(engine::Random& random) {
    if (notification.empty()) {
        bubbleLabel.clear();
        return;
    }
    const auto count = static_cast<std::int32_t>(notification.size());
    bubbleLabel = notification[static_cast<std::size_t>(random.Range(0, count))];
}
