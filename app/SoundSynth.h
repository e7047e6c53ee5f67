#pragma once
// The game's sounds made from numbers at start-up: short tones, chimes and noises for every
// effect, and a little looping tune for the music, so the game ships no audio files.

#include <cstdint>
#include <string_view>
#include <vector>

namespace app {

// Synthesizes 16-bit stereo clips (interleaved left, right) at a given sample rate.
class SoundSynth {
public:
    explicit SoundSynth(int sampleRate = 44100) : rate(sampleRate) {}

    // The clip for a sound name: every clip of the game's sound table, "Music" for the tune,
    // and a soft click for any other name.
    std::vector<std::int16_t> Clip(std::string_view name) const;
    // The music loop: a few bars of a cheerful tune that repeat seamlessly.
    std::vector<std::int16_t> Music() const;

    int SampleRate() const { return rate; }

private:
    int rate;
};

} // namespace app
