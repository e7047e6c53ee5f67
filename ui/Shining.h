#pragma once
// The shine that sweeps over a picture: a band of light of `width` crosses it in `shiningTime`
// seconds, then the picture rests a second before the next sweep.

class Shining {
public:
    // The band's width, as a share of the picture's.
    float width = 0.22F;
    float shiningTime = 0.9F;
    static constexpr float kRest = 1;

    // Where the sweep is `elapsed` seconds after the picture showed: 0 to 1 across it, or a
    // negative value while it rests.
    float TimeController(double elapsed) const;
};
