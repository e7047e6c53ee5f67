#pragma once
// The floating texts that rise from the warehouse when a delivery is paid with a boost.

#include <string>
#include <vector>

#include "engine/Geometry.h"

// The code's JumpCash is the floating cash text that jumps up where a delivery is paid.
class JumpCash {
public:
    struct Text {
        engine::Vector3 position;
        std::string text;
        float age = 0;
    };

    // How long a text floats before it is reused.
    static constexpr float kLifetime = 1.0F;

    void Spawn(engine::Vector3 position, std::string text) { texts.push_back({position, std::move(text), 0}); }
    // Ages the texts and retires the ones that have floated away.
    void Update(float delta) {
        for (auto& t : texts)
            t.age += delta;
        std::erase_if(texts, [](const Text& t) { return t.age >= kLifetime; });
    }
    const std::vector<Text>& Texts() const { return texts; }

private:
    std::vector<Text> texts;
};
