#pragma once
// The flash of super cash a milestone upgrade pays: "+n" springs up under the super cash counter.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/SceneObjects.h"

// Shows each milestone's super cash in turn; a flash that comes while one plays waits for it.
class SCBonus {
public:
    static constexpr const char* superCashBonus = "Super Cash Bonus";
    // How long one flash plays.
    static constexpr float kDuration = 1.2F;

    void Show(std::int32_t superCash) {
        const std::string text = "+" + std::to_string(superCash);
        if (!target.active) {
            target.active = true;
            superCashLabel.text = text;
            age = 0;
            effectAnim.Play(superCashBonus);
            return;
        }
        // Queued after the one playing; its number shows when its turn comes.
        effectAnim.PlayQueued(superCashBonus);
        waiting.push_back(text);
    }
    // Plays the flash on; the next queued one follows, the last one hides the flash.
    void Update(float delta) {
        if (!target.active) return;
        age += delta;
        if (age < kDuration) return;
        age = 0;
        if (waiting.empty()) {
            target.active = false;
            effectAnim.clip.clear();
            return;
        }
        superCashLabel.text = waiting.front();
        waiting.erase(waiting.begin());
        effectAnim.Play(superCashBonus);
    }
    // Seconds the flash has played, for its look.
    float Age() const { return age; }

    engine::Label target{.text = {}, .active = false};
    engine::Label superCashLabel;
    engine::Animator effectAnim;

private:
    float age = 0;
    std::vector<std::string> waiting;
};
