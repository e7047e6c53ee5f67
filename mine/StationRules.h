#pragma once
// How a mine's stations differ from the main mine's, as data: the side mines run the same
// stations with some of the main mine's extras switched off. The main mine keeps the defaults.

struct StationRules {
    // The tutorial's progress hides the shafts' manager buttons and the transporters until it has
    // taught them; a side mine shows them from the start.
    bool tutorialGates = true;
    // The elevator puts up a number board beside each floor and plays its running and rock
    // sounds.
    bool floorBoards = true;
    bool stationSounds = true;
    // Every skill of the game takes effect. Off, only the six that speed a station up, enlarge
    // its loads or cut its upgrade price do; the others (the paying skills, the neighbours'
    // income, the piglet's) still run their timers but change nothing.
    bool allSkills = true;
    // The warehouse's workers are boxes on a conveyor: they play no clips and never turn round.
    bool conveyor = false;

    // The rules of the daily mission mine.
    static constexpr StationRules Mission() {
        return StationRules{
            .tutorialGates = false, .floorBoards = false, .stationSounds = false, .allSkills = false, .conveyor = true};
    }
    // Whether `skill` takes effect on a station under these rules.
    constexpr bool Applies(int skill) const { return allSkills || skill <= kLastBasicSkill; }

    // The basic skills are numbered 0 to 5 (UpgradeCost to LoadExpansion).
    static constexpr int kLastBasicSkill = 5;
};
