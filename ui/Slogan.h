#pragma once
// A speech bubble that says one of its lines, chosen at random each time it shows.

#include <string>
#include <vector>

namespace engine {
class Random;
} // namespace engine

class Slogan {
public:
    std::string bubbleLabel;
    std::vector<std::string> notification;

    // The bubble shows: it picks its line, every line as likely as the others.
    void Shown(engine::Random& random);
};
