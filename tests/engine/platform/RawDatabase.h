// Direct SQLite access for tests of the settings store: to look at its file as another program
// would, hold its locks, or build files of another shape.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <string>

namespace whirlwind::testing {

class RawDatabase {
public:
    explicit RawDatabase(const std::filesystem::path& file) {
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            db = nullptr;
        }
    }
    ~RawDatabase() { sqlite3_close(db); }
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    bool IsOpen() const { return db != nullptr; }

    // Runs `sql`; returns "" on success, else the error text.
    std::string Exec(const std::string& sql) {
        if (db == nullptr)
            return "not open";
        char* message = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK)
            return "";
        std::string text = message != nullptr ? message : "error";
        sqlite3_free(message);
        return text;
    }

    // The first column of the first row of `sql` as text; "<error: ...>" when it fails.
    std::string QueryText(const std::string& sql) {
        if (db == nullptr)
            return "<error: not open>";
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
            return std::string("<error: ") + sqlite3_errmsg(db) + ">";
        std::string result = "<no row>";
        const int code = sqlite3_step(statement);
        if (code == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            result = text != nullptr ? std::string(text, sqlite3_column_bytes(statement, 0)) : "<null>";
        } else if (code != SQLITE_DONE) {
            result = std::string("<error: ") + sqlite3_errmsg(db) + ">";
        }
        sqlite3_finalize(statement);
        return result;
    }

    sqlite3* Handle() { return db; }

private:
    sqlite3* db = nullptr;
};

}  // namespace whirlwind::testing
