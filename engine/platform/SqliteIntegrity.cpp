#include "engine/platform/SqliteIntegrity.h"

#include <sqlite3.h>

#include <algorithm>

namespace engine {

int CheckSqliteIntegrity(sqlite3* db, std::string& verdict) {
    verdict.clear();
    sqlite3_stmt* check = nullptr;
    int code = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
    if (code != SQLITE_OK)
        return code;
    code = sqlite3_step(check);
    if (code == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        verdict = text ? text : "";
        code = SQLITE_OK;
    }
    sqlite3_finalize(check);
    std::replace(verdict.begin(), verdict.end(), '\n', ' ');  // the verdict spans lines
    return code;
}

}  // namespace engine
