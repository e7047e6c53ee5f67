/*
 * Builds two flat JSON objects from live game state, one for the settings and one for the
 * statistics. Both functions read through const references and keep nothing between calls, so each
 * result is a snapshot of the moment it was taken.
 */
#include "cli/PreferencesState.h"

#include <string>

#include "features/Statistics.h"
#include "game/GameScene.h"

namespace cli {

using engine::Json;

Json SettingsStateJson(const GameScene& scene) {
    const Sound& sound = scene.sound;
    // The notation goes out under its name rather than its enum value, so the output stays
    // readable on its own.
    return Json{
        {"notation", std::string(notation::Name(scene.preferences.GetNotation()))},
        {"musicVolume", sound.MusicVolume()},
        {"soundVolume", sound.SoundVolume()},
        {"musicMuted", sound.IsMusicMuted()},
        {"soundMuted", sound.IsSoundMuted()},
    };
}

Json StatisticsStateJson(const Statistics& statistics) {
    // A reference, not a copy: the record is read in place while the object is built.
    const Statistics::Properties& p = statistics.Property();
    return Json{
        {"open", statistics.IsOpen()},
        {"cashEarned", p.cashEarned},
        {"cashSincePrestige", p.cashSincePrestige},
        {"playSeconds", p.playSeconds},
        {"shaftsBought", p.shaftsBought},
        {"managersHired", p.managersHired},
        {"prestiges", p.prestiges},
        {"videosWatched", p.videosWatched},
        {"bestIncome", p.bestIncome},
        {"incomeSamples", p.incomeSamples},
    };
}

} // namespace cli
