// SQLite's whole-file check, shared by the stores of the player's data folder.
#pragma once

#include <string>

struct sqlite3;

namespace engine {

// Runs `PRAGMA integrity_check` on `db`. It reads every page, so truncation, torn pages and keys
// out of order show when a file opens rather than mid-game. SQLITE_OK, with `verdict` "ok" for a
// sound file or the problems found, joined on one line for the log; another SQLite code when the
// check itself could not run.
int CheckSqliteIntegrity(sqlite3* db, std::string& verdict);

}  // namespace engine
