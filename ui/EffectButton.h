#pragma once
// The sparkle loop of a highlighted button: three rings that fade in while they shrink onto the
// button, one after another, and two rays that flash at a random angle. Plain numbers for a
// moment of the loop, which the view draws; nothing here keeps time of its own.

#include <array>
#include <cstdint>

class EffectButton {
public:
    struct Ring {
        float alpha = 0;
        // 1.1 at the start of a ring's loop, shrinking to 0.
        float scale = 1.1F;
    };
    struct Ray {
        float alpha = 0;
        // Whole degrees, [0, 360), drawn again at every flash.
        float angle = 0;
    };
    struct Look {
        // c1, c2, c3.
        std::array<Ring, 3> rings;
        // l1, l2.
        std::array<Ray, 2> rays;
    };

    // The period of the loops, in seconds.
    float timeA = 1.2F;

    // (Re)starts the loops at `now` (seconds of any clock the caller keeps).
    void StartEffect(double now) { started = now; }
    // The sparkles at `now`.
    Look At(double now) const;

    // One ring's loop `elapsed` seconds after it began with `delay`.
    Ring RingAt(double elapsed, double delay) const;
    // One ray's loop; `seed` tells the two rays' angles apart.
    Ray RayAt(double elapsed, double delay, std::uint32_t seed) const;

private:
    double started = 0;
};
