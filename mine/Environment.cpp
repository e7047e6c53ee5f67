#include "mine/Environment.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

std::vector<Environment::Entry> Environment::DefaultProperties() {
    return {
        {Mineral::Gold, "GoldCollect", "GoldOnCabin"},
        {Mineral::Diamond, "DiamondCollect", "DiamondOnCabin"},
        {Mineral::Ruby, "RubyCollect", "RubyOnCabin"},
    };
}

void Environment::Initialize(Mineral mineral) {
    auto entry = std::find_if(properties.begin(), properties.end(),
                              [mineral](const Entry& candidate) { return candidate.mineral == mineral; });
    if (entry == properties.end()) {
        auto name = enums::Name(mineral);
        throw std::invalid_argument(
            fmt::format("Environment::Initialize: there is no elevator look for the mineral {}",
                        name.empty() ? fmt::format("{}", static_cast<int>(mineral)) : std::string(name)));
    }
    collectUpMaterial = entry->collectVFX;
    collectDownMaterial = entry->collectVFX;
    mineralOnCabin = entry->mineralOnCabin;
}
