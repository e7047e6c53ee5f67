#pragma once
// A value of an upgrade popup counting from the old number to the new one after a purchase:
// over `duration` seconds the label shows the numbers in between, then the new value exactly.

#include <string>

namespace engine {
struct Label;
} // namespace engine

class UpgradeEffect {
public:
    static constexpr const char* aniamtionName = "Upgrade Effect";

    // Seconds the count takes.
    float duration = 0.6F;
    // Appended to every number shown while counting ("/s").
    std::string suffixes;

    // Starts counting from `current` to `target`; `finalText` is what the label shows when the
    // count ends (the popup's own text of the new value). A value of 0 at either end counts
    // nothing: the label keeps what it shows.
    void Refresh(double target, double current, std::string finalText = {});
    // Advances the count by `delta` seconds and writes the number reached into `label`.
    void Update(float delta, engine::Label& label);
    // Ends a count at once, the label showing the end (reduced motion, a popup closing).
    void Finish(engine::Label& label);
    // The popup wrote `label` again: the count goes on over its own new value, and stops (the
    // label keeping what it was given) over anything else, such as another shaft's numbers.
    void Rewritten(engine::Label& label);

    bool Counting() const { return target != 0 && current != 0; }
    // How many times the count started, as its animation would have played.
    int Plays() const { return plays; }

    // What the label shows at `value` while counting from `current` to `target`: two decimals
    // (halves to even) while either end is below 100, the short cash form above.
    static std::string Format(double value, double target, double current, const std::string& suffix);

private:
    float timer = 0;
    double target = 0;
    double current = 0;
    std::string finalText;
    int plays = 0;
};
