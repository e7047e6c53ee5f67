#pragma once
// The backups screen as `orefall simulate` prints it: whether it is open, the backups newest first
// (their time, kind, mine, cash and prestiges) and what the last action came to.

#include "engine/Json.h"

class BackupScreen;

namespace cli {

engine::Json BackupStateJson(const BackupScreen& screen);

} // namespace cli
