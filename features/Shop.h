#pragma once
// The super cash shop of the main mine.

#include <cstdint>

class Shop {
public:
    // Called on every return from the background: the shop checks whether its free super cash
    // is due again. The check comes with the shop screen.
    void Initialize();

    std::int32_t Initializations() const { return initializations; }

private:
    std::int32_t initializations = 0;
};
