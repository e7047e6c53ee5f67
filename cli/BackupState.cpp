/*
 * Turns the backups screen into one JSON object through its const accessors, keeping the order in
 * which the screen lists its entries.
 */
#include "cli/BackupState.h"

#include "game/BackupScreen.h"

namespace cli {

engine::Json BackupStateJson(const BackupScreen& screen) {
    // Starts as an array, so a screen without backups prints [] rather than null.
    engine::Json entries = engine::Json::array();
    for (const auto& entry : screen.Entries())
        entries.push_back(engine::Json{{"made", entry.made},
                                       {"kind", SaveBackups::KindName(entry.kind)},
                                       {"mine", entry.mine},
                                       {"cash", entry.cash},
                                       {"prestiges", entry.prestiges}});
    return engine::Json{{"open", screen.IsOpen()}, {"entries", std::move(entries)}, {"status", screen.Status()}};
}

} // namespace cli
