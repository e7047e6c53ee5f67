/*
 * Each clip is mixed in a mono Buffer of doubles that starts silent: Tone and Noise add their
 * layers at given times in seconds, and Stereo finally turns the sum into interleaved 16-bit
 * samples. Clip picks a recipe by exact name and hands "Music" on to Music, which builds its loop
 * the same way. Pitches are counted in semitones from A4 and turned into hertz by Note. Noise runs
 * from fixed seeds and no state outlives a call, so a name gives the same samples each time at a
 * given rate.
 */
#include "app/SoundSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace app {

namespace {

constexpr double kTau = 6.283185307179586;

// A mono buffer of floats, mixed into and turned into 16-bit stereo at the end.
class Buffer {
public:
    // The extra sample makes up for the cast rounding down and keeps the buffer from being empty
    // at zero seconds. Half a second at 44100 gives 22051 samples.
    Buffer(int rate_, double seconds) : rate(rate_), samples(static_cast<std::size_t>(seconds * rate_) + 1, 0.0) {}

    double Seconds() const { return static_cast<double>(samples.size()) / rate; }

    // A tone of `hz` from `start` for `length` seconds with a quick attack and an exponential
    // fade; `bright` adds the overtones of a plucked string or a bell.
    void Tone(double start, double length, double hz, double volume, double decay, double bright = 0.3,
              double slideTo = 0) {
        // Times become sample indices here. The loop also stops at the end of the buffer, so a
        // layer that runs past it is cut off there without its release fade.
        const auto first = static_cast<std::size_t>(start * rate);
        const auto count = static_cast<std::size_t>(length * rate);
        double phase = 0;
        for (std::size_t i = 0; i < count && first + i < samples.size(); ++i) {
            const double t = static_cast<double>(i) / rate;
            // A slideTo of 0 means a steady pitch; otherwise the frequency moves in a straight
            // line from hz to slideTo over the length.
            const double f = slideTo > 0 ? hz + (slideTo - hz) * (t / length) : hz;
            // Phase is summed step by step rather than computed as f * t, so the wave stays
            // continuous while a slide changes f.
            phase += kTau * f / rate;
            // The 4 ms rise and 10 ms fall bring both ends to zero, which prevents a click even
            // when the decay is slow.
            const double attack = std::min(1.0, t / 0.004);
            const double release = std::min(1.0, (length - t) / 0.01);
            const double envelope = attack * release * std::exp(-t * decay);
            const double wave =
                std::sin(phase) + bright * 0.5 * std::sin(2 * phase) + bright * 0.25 * std::sin(3 * phase);
            samples[first + i] += volume * envelope * wave;
        }
    }

    // Filtered noise: `color` near 1 is a low rumble, near 0 a hiss.
    void Noise(double start, double length, double volume, double decay, double color, unsigned seed) {
        const auto first = static_cast<std::size_t>(start * rate);
        const auto count = static_cast<std::size_t>(length * rate);
        // Unsigned arithmetic wraps, which the generator relies on. Another seed gives another
        // stretch of noise, so repeated hits need not sound identical.
        unsigned state = seed * 2654435761U + 1;
        double low = 0;
        for (std::size_t i = 0; i < count && first + i < samples.size(); ++i) {
            state = state * 1664525U + 1013904223U;
            // Dropping the low 8 bits of a 32-bit state leaves 0 to 16777215, which this maps to
            // -1 up to just under 1.
            const double white = static_cast<double>(state >> 8) / 8388608.0 - 1.0;
            // A one-pole low-pass: low covers a share of 1 - color of its distance to the new
            // value. At color 0.97 that is 3% a sample, so fast changes are mostly lost; at 0 the
            // noise passes unfiltered.
            low += (white - low) * (1.0 - color);
            const double t = static_cast<double>(i) / rate;
            const double attack = std::min(1.0, t / 0.003);
            const double release = std::min(1.0, (length - t) / 0.02);
            // Strong filtering also takes away loudness, so colors above 0.5 are raised threefold.
            samples[first + i] += volume * attack * release * std::exp(-t * decay) * (color > 0.5 ? low * 3 : low);
        }
    }

    std::vector<std::int16_t> Stereo() const {
        std::vector<std::int16_t> out;
        out.reserve(samples.size() * 2);
        for (double s : samples) {
            // A soft clip keeps loud mixes round instead of cracking.
            const double v = std::tanh(s) * 30000.0;
            // tanh stays within -1 and 1, so the result fits 16 bits however many layers pile up:
            // a sum of 1.0 becomes 22848 and no sum passes 30000.
            const auto sample = static_cast<std::int16_t>(std::lround(v));
            out.push_back(sample);
            out.push_back(sample);
        }
        return out;
    }

private:
    int rate;
    std::vector<double> samples;
};

// Equal temperament: 12 semitones double the frequency, so Note(12) is 880 Hz, Note(-12) is 220 Hz
// and Note(3) is about 523 Hz, a C.
double Note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

} // namespace

// Each recipe sizes its buffer to hold its last layer to the end; lengthening or delaying a layer
// means lengthening the buffer too.
std::vector<std::int16_t> SoundSynth::Clip(std::string_view name) const {
    if (name == "Music") return Music();
    if (name == "Notification") {
        Buffer b(rate, 0.45);
        b.Tone(0.0, 0.2, Note(7), 0.35, 12);
        b.Tone(0.12, 0.3, Note(3), 0.35, 10);
        return b.Stereo();
    }
    if (name == "Popup") {
        Buffer b(rate, 0.14);
        b.Tone(0.0, 0.14, Note(5), 0.4, 25, 0.2, Note(12));
        return b.Stereo();
    }
    if (name == "Upgrade") {
        Buffer b(rate, 0.55);
        // With the 3 added below, these are the C major notes C, E, G and the C above. They start
        // 0.07 s apart but last 0.3 s, so they ring into each other; the last ends at 0.51 s.
        const std::array<int, 4> steps{0, 4, 7, 12};
        for (std::size_t i = 0; i < steps.size(); ++i)
            b.Tone(0.07 * static_cast<double>(i), 0.3, Note(steps[i] + 3), 0.3, 9, 0.4);
        return b.Stereo();
    }
    if (name == "Bonus" || name == "Card Reward") {
        Buffer b(rate, 0.9);
        const std::array<int, 6> steps{12, 16, 19, 24, 19, 24};
        for (std::size_t i = 0; i < steps.size(); ++i)
            b.Tone(0.06 * static_cast<double>(i), 0.5, Note(steps[i]), 0.22, 6, 0.6);
        if (name == "Card Reward") b.Noise(0.0, 0.4, 0.05, 6, 0.1, 7);
        return b.Stereo();
    }
    if (name == "Boost") {
        Buffer b(rate, 0.6);
        b.Tone(0.0, 0.55, Note(-12), 0.35, 3, 0.5, Note(12));
        b.Noise(0.0, 0.5, 0.12, 4, 0.3, 3);
        return b.Stereo();
    }
    if (name == "Collect" || name == "Cash") {
        Buffer b(rate, 0.5);
        b.Tone(0.0, 0.35, Note(19), 0.3, 10, 0.8);
        b.Tone(0.07, 0.4, Note(24), 0.28, 8, 0.8);
        if (name == "Cash") {
            b.Noise(0.0, 0.08, 0.18, 30, 0.2, 11);
            b.Tone(0.14, 0.3, Note(28), 0.22, 9, 0.8);
        }
        return b.Stereo();
    }
    if (name == "Explosion") {
        Buffer b(rate, 1.0);
        b.Noise(0.0, 1.0, 0.9, 4, 0.97, 5);
        // Slides from 55 Hz down to about 33 Hz under the rumble.
        b.Tone(0.0, 0.5, Note(-36), 0.5, 6, 0.1, Note(-45));
        return b.Stereo();
    }
    if (name == "Paper" || name == "Card Deal") {
        Buffer b(rate, 0.25);
        b.Noise(0.0, 0.25, 0.3, name == "Paper" ? 10 : 18, 0.35, 9);
        return b.Stereo();
    }
    if (name == "Rewarded" || name == "Purchased") {
        Buffer b(rate, 0.9);
        const std::array<int, 3> steps{3, 7, 10};
        for (std::size_t i = 0; i < steps.size(); ++i)
            b.Tone(0.1 * static_cast<double>(i), 0.6, Note(steps[i]), 0.25, 4, 0.5);
        // The closing C starts as the fourth step, at 0.3 s, and ends with the buffer at 0.9 s.
        b.Tone(0.3, 0.6, Note(15), 0.25, 3, 0.5);
        return b.Stereo();
    }
    if (name == "Build") {
        Buffer b(rate, 0.7);
        for (int i = 0; i < 3; ++i) {
            b.Tone(0.2 * i, 0.12, Note(-24), 0.5, 30, 0.2);
            b.Noise(0.2 * i, 0.06, 0.3, 40, 0.6, static_cast<unsigned>(13 + i));
        }
        return b.Stereo();
    }
    if (name == "RockFalling") {
        // Gravel: a rumble with stones clicking through it; loops for as long as ore falls.
        Buffer b(rate, 1.2);
        // No decay, so the rumble holds its level; its short fades at both ends let the loop join
        // without a jump.
        b.Noise(0.0, 1.2, 0.35, 0.0, 0.9, 17);
        // The i % 3 term shifts the clicks by 0, 13 or 26 ms, giving gaps of 93, 93 and 54 ms
        // instead of an even tick. The last click ends near 1.09 s, inside the loop.
        for (int i = 0; i < 14; ++i)
            b.Noise(0.08 * i + 0.013 * (i % 3), 0.04, 0.25, 60, 0.2, static_cast<unsigned>(21 + i));
        return b.Stereo();
    }
    Buffer b(rate, 0.05);
    b.Tone(0.0, 0.05, Note(12), 0.3, 60, 0.2);
    return b.Stereo();
}

std::vector<std::int16_t> SoundSynth::Music() const {
    // Four bars of I - V - vi - IV in C at 104 beats a minute, a bass, soft chords and a
    // plucked melody; the last note dies out before the loop comes round.
    const double beat = 60.0 / 104.0;
    const double bar = 4 * beat;
    // Four bars of about 2.31 s each, some 9.23 s in all. The parts below must end within their
    // bar, or the last bar would be cut at the loop point.
    Buffer b(rate, 4 * bar);
    const std::array<std::array<int, 3>, 4> chords{{{-9, -5, -2}, {-14, -10, -7}, {-12, -9, -5}, {-16, -12, -9}}};
    // The chord roots in a low octave: C, G, A and F, in step with the rows of chords.
    const std::array<int, 4> bass{-33, -26, -24, -28};
    const std::array<std::array<int, 8>, 4> melody{{{3, 7, 10, 7, 15, 14, 10, 7},
                                                    {2, 5, 10, 5, 14, 12, 10, 5},
                                                    {0, 3, 7, 3, 12, 10, 7, 3},
                                                    {-4, 0, 5, 0, 8, 7, 5, 3}}};
    for (std::size_t i = 0; i < 4; ++i) {
        const double at = bar * static_cast<double>(i);
        for (int k = 0; k < 4; ++k)
            b.Tone(at + beat * k, beat * 0.9, Note(bass[i]), 0.22, 3, 0.3);
        // Chords enter half a beat late, at beats 0.5 and 2.5, between the bass notes; the second
        // ends at beat 3.7.
        for (int k = 0; k < 2; ++k)
            for (int note : chords[i])
                b.Tone(at + 2 * beat * k + beat * 0.5, beat * 1.2, Note(note), 0.06, 2.5, 0.1);
        // Eight half-beat notes fill the bar, raised an octave above the table. The last ends at
        // beat 3.98.
        for (std::size_t k = 0; k < melody[i].size(); ++k)
            b.Tone(at + beat * 0.5 * static_cast<double>(k), beat * 0.48, Note(melody[i][k] + 12), 0.09, 6, 0.7);
    }
    return b.Stereo();
}

} // namespace app
