/*
 * Looks up a mineral in the list of looks, falls back to the Gold entry when it has none, and
 * copies the names found into the public strings, so later edits to the list change nothing until
 * Initialize runs again.
 */
#include "mine/Environment.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "engine/Log.h"

std::vector<Environment::Entry> Environment::DefaultProperties() {
    return {
        {Mineral::Gold, "GoldCollect", "GoldOnCabin"},
        {Mineral::Diamond, "DiamondCollect", "DiamondOnCabin"},
        {Mineral::Ruby, "RubyCollect", "RubyOnCabin"},
    };
}

void Environment::Initialize(Mineral mineral) {
    auto find = [this](Mineral wanted) {
        return std::find_if(properties.begin(), properties.end(),
                            [wanted](const Entry& candidate) { return candidate.mineral == wanted; });
    };
    auto entry = find(mineral);
    if (entry == properties.end()) {
        auto name = enums::Name(mineral);
        // A value without an enum name is shown as its number, so the message still tells which
        // mineral was asked for.
        const std::string shown = name.empty() ? fmt::format("{}", static_cast<int>(mineral)) : std::string(name);
        entry = find(Mineral::Gold);
        if (entry == properties.end()) {
            throw std::invalid_argument(fmt::format(
                "Environment::Initialize: there is no elevator look for the mineral {}, nor for Gold", shown));
        }
        engine::Log(
            engine::LogLevel::Warning,
            fmt::format("Environment: there is no elevator look for the mineral {}; the Gold look is used", shown));
    }
    // Written only once an entry is certain, so the throw above leaves all three strings
    // untouched. Both effects share one material: Ruby puts "RubyCollect" in each.
    collectUpMaterial = entry->collectVFX;
    collectDownMaterial = entry->collectVFX;
    mineralOnCabin = entry->mineralOnCabin;
}
