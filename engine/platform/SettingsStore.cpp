// The settings store on SQLite: opening with recovery from unusable files, and the typed reads and
// writes through statements prepared once per connection.
#include "engine/platform/SettingsStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/SqliteIntegrity.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// Another instance of the game may hold the write lock for a moment; waiting for it stalls a
// frame only in that rare case. A write given up is a change lost, so the wait is long enough for
// a busy disk that syncs slowly (a second was seen to be too short under load).
constexpr int kBusyTimeoutMs = 5000;

// Values live in a column without a declared type, so SQLite keeps the storage class each value
// was written with (INTEGER, REAL, TEXT) and a read can tell the types apart. A NaN float is kept
// as NULL because SQLite cannot store NaN as REAL.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

struct OpenFailure {
    std::string reason;
    bool fileIsBad;  // the file itself is unusable, so moving it aside can help
};

std::string Describe(sqlite3* db, int code) {
    const std::string_view general = sqlite3_errstr(code);
    if (db == nullptr || sqlite3_errcode(db) == SQLITE_OK)
        return std::string(general);
    const std::string_view detail = sqlite3_errmsg(db);
    std::string text = detail == general ? std::string(detail) : fmt::format("{}: {}", general, detail);
    // For "unable to open" and input/output errors the system's reason is the useful part. It is
    // kept from the last failed system call, so other errors must not show it.
    const int primary = code & 0xff;
    if (const int systemError = sqlite3_system_errno(db);
        systemError != 0 && (primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR))
        text += fmt::format(": {}", std::strerror(systemError));
    return text;
}

}  // namespace

struct SettingsStore::Connection {
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    sqlite3_stmt* add = nullptr;
    bool persistent = false;

    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() {
        for (sqlite3_stmt* statement : {select, upsert, remove, removeAll, add})
            sqlite3_finalize(statement);
        sqlite3_close_v2(db);
    }

    static std::unique_ptr<Connection> OpenOrRecover(const fs::path& file);
    static std::unique_ptr<Connection> FallBackToMemory(const std::string& why);

    // Opens `file`, or a memory database when `file` is empty. Every step that can reveal a bad
    // file runs here, so that later calls meet only the failures of a working store.
    static std::unique_ptr<Connection> Open(const fs::path& file, OpenFailure& failure) {
        auto connection = std::make_unique<Connection>();
        connection->persistent = !file.empty();
        if (!connection->Configure(file, failure)) {
            failure.fileIsBad = failure.fileIsBad && connection->persistent;
            connection->KeepSideFiles();
            return nullptr;
        }
        return connection;
    }

    bool Fail(OpenFailure& failure, int code, const fs::path& file) {
        failure = {Describe(db, code), SqliteFailureMeansBadFile(code, file)};
        return false;
    }

    bool Configure(const fs::path& file, OpenFailure& failure) {
        std::error_code error;
        if (!file.empty() && fs::is_directory(file, error)) {
            failure = {"a directory is in its place", true};
            return false;
        }
        const std::string name = file.empty() ? ":memory:" : file.string();
        int code = sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (code != SQLITE_OK)
            return Fail(failure, code, file);
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        // integrity_check reads every page, so truncation and torn pages show now rather than
        // mid-game, and it also finds keys out of order (a changed byte in a key), which the
        // quicker check does not: lookups in such a file miss rows, and a write there seemed to
        // succeed but did not read back. A settings file is a few pages, so the full check is cheap.
        if (std::string problem = SqliteFileProblem(db, file, failure.fileIsBad); !problem.empty()) {
            failure.reason = std::move(problem);
            return false;
        }
        if (!PrepareSchema(file, failure) || !CheckValueColumn(file, failure))
            return false;
        // WAL: a commit appends to the log, so a kill mid-write leaves the database readable and a
        // second instance can read while one writes. synchronous=FULL syncs the log at every commit:
        // NORMAL already survives a killed process, FULL also survives the phone losing power.
        if ((code = SwitchToWal()) != SQLITE_OK)
            return Fail(failure, code, file);
        if ((code = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr)) != SQLITE_OK)
            return Fail(failure, code, file);
        return true;
    }

    // Switching a new file to WAL needs it to itself for a moment, and SQLite answers "busy" at once
    // instead of using the busy timeout; another instance starting at the same time is waited for
    // here. A file already in WAL mode stays so, and later instances pass at the first try.
    int SwitchToWal() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
        for (;;) {
            const int code = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
            if ((code & 0xff) != SQLITE_BUSY || std::chrono::steady_clock::now() >= deadline)
                return code;
            sqlite3_sleep(5);
        }
    }

    // Compiles the statements against the file's own table; only an empty database gets the table
    // created. Nothing is written to a file that turns out to be someone else's.
    bool PrepareSchema(const fs::path& file, OpenFailure& failure) {
        if (PrepareStatements())
            return true;
        const std::string mismatch = sqlite3_errmsg(db);
        sqlite3_stmt* count = nullptr;
        int code = sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_schema", -1, &count, nullptr);
        if (code == SQLITE_OK)
            code = sqlite3_step(count);
        const bool empty = code == SQLITE_ROW && sqlite3_column_int(count, 0) == 0;
        sqlite3_finalize(count);
        if (code != SQLITE_ROW)
            return Fail(failure, code, file);
        // Another instance may have created the table since the first attempt.
        if (!empty && PrepareStatements())
            return true;
        if (!empty) {
            failure = {"not a settings database: " + mismatch, true};
            return false;
        }
        if ((code = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr)) != SQLITE_OK)
            return Fail(failure, code, file);
        if (!PrepareStatements())
            return Fail(failure, sqlite3_errcode(db), file);
        return true;
    }

    // A value column declared with a type converts what is written to it (an INTEGER column turns
    // text digits into numbers, a TEXT column numbers into text), so reads would see another type
    // and give defaults. Only a column without a declared type, or a BLOB one, keeps each value's
    // own type; any other is someone else's table.
    bool CheckValueColumn(const fs::path& file, OpenFailure& failure) {
        sqlite3_stmt* columns = nullptr;
        int code = sqlite3_prepare_v2(db, "SELECT type FROM pragma_table_info('settings') WHERE name = 'value'", -1,
                                      &columns, nullptr);
        if (code != SQLITE_OK)
            return Fail(failure, code, file);
        code = sqlite3_step(columns);
        std::string declared;
        if (code == SQLITE_ROW)
            if (const unsigned char* text = sqlite3_column_text(columns, 0))
                declared = reinterpret_cast<const char*>(text);
        sqlite3_finalize(columns);
        if (code != SQLITE_ROW && code != SQLITE_DONE)
            return Fail(failure, code, file);
        if (KeepsTypes(declared))
            return true;
        failure = {fmt::format("not a settings database: its value column is declared {}", declared), true};
        return false;
    }

    // SQLite's rule for a column's affinity, reduced to "none" (BLOB): no INT, CHAR, CLOB, TEXT,
    // REAL, FLOA or DOUB in the declared type, which is empty or names BLOB.
    static bool KeepsTypes(std::string declared) {
        std::transform(declared.begin(), declared.end(), declared.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        for (const char* converting : {"INT", "CHAR", "CLOB", "TEXT", "REAL", "FLOA", "DOUB"})
            if (declared.find(converting) != std::string::npos)
                return false;
        return declared.empty() || declared.find("BLOB") != std::string::npos;
    }

    bool PrepareStatements() {
        const std::pair<sqlite3_stmt**, const char*> statements[] = {
            {&select, "SELECT value FROM settings WHERE key = ?1"},
            {&upsert,
             "INSERT INTO settings (key, value) VALUES (?1, ?2) "
             "ON CONFLICT (key) DO UPDATE SET value = excluded.value"},
            {&remove, "DELETE FROM settings WHERE key = ?1"},
            {&removeAll, "DELETE FROM settings"},
            // One statement reads, adds and writes, so two instances counting at once both count.
            {&add,
             "INSERT INTO settings (key, value) VALUES (?1, ?2) "
             "ON CONFLICT (key) DO UPDATE SET value = CASE "
             "WHEN typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647 "
             "THEN max(-2147483648, min(2147483647, value + ?3)) ELSE excluded.value END "
             "RETURNING value"},
        };
        for (const auto& [statement, sql] : statements) {
            sqlite3_finalize(*statement);
            *statement = nullptr;
            if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) != SQLITE_OK)
                return false;
        }
        return true;
    }

    // Closing the last connection checkpoints the log into the database and deletes it; on a file
    // about to be moved aside that would fold possibly good pages into a bad file.
    void KeepSideFiles() {
        if (db != nullptr)
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }

    static bool BindKey(sqlite3_stmt* statement, std::string_view key) {
        return sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8) == SQLITE_OK;
    }

    // Runs `statement` for `key`; `readRow` sees the row when there is one. With `toTheEnd` the
    // statement runs on after its row, so that a write that returns its row is committed (or
    // reports why not). The statement is always reset so that no read transaction stays open and
    // blocks other instances' checkpoints.
    template <typename ReadRow>
    int Run(sqlite3_stmt* statement, std::string_view key, ReadRow&& readRow, bool toTheEnd = false) {
        int code = BindKey(statement, key) ? sqlite3_step(statement) : sqlite3_errcode(db);
        if (code == SQLITE_ROW) {
            readRow(statement);
            code = toTheEnd ? sqlite3_step(statement) : SQLITE_DONE;
        }
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return code == SQLITE_DONE ? SQLITE_OK : code;
    }

    // Reads the value of `key` with `convert`, which returns nothing for a value of another type.
    template <typename T, typename Convert>
    T Read(std::string_view key, T defaultValue, Convert&& convert) {
        std::optional<T> found;
        const int code = Run(select, key, [&](sqlite3_stmt* row) { found = convert(row); });
        if (code != SQLITE_OK)
            Log::Error("Settings store: cannot read \"{}\": {}", key, Describe(db, code));
        return found ? std::move(*found) : std::move(defaultValue);
    }

    // Writes `key` with the value `bindValue` binds as parameter 2; committed when it returns.
    template <typename BindValue>
    void Write(std::string_view key, BindValue&& bindValue) {
        int code = bindValue(upsert);
        if (code == SQLITE_OK)
            code = Run(upsert, key, [](sqlite3_stmt*) {});
        else
            sqlite3_clear_bindings(upsert);
        if (code != SQLITE_OK)
            Log::Error("Settings store: cannot save \"{}\": {}", key, Describe(db, code));
    }
};

std::unique_ptr<SettingsStore::Connection> SettingsStore::Connection::FallBackToMemory(const std::string& why) {
    Log::Error("Settings store: {}; settings will be kept only until the game exits", why);
    OpenFailure failure;
    return Open({}, failure);
}

// Opens the file; when the file itself is bad, moves it aside and starts a fresh one; when that is
// impossible too, keeps the settings in memory. Every failure ends in exactly one error line.
std::unique_ptr<SettingsStore::Connection> SettingsStore::Connection::OpenOrRecover(const fs::path& file) {
    OpenFailure failure;
    if (auto connection = Open(file, failure))
        return connection;
    if (!failure.fileIsBad)
        return FallBackToMemory(fmt::format("cannot open {}: {}", file.string(), failure.reason));

    std::string moveFailure;
    const std::optional<fs::path> movedTo = MoveSqliteFileAside(file, moveFailure);
    if (!movedTo)
        return FallBackToMemory(fmt::format("{} is unreadable ({}) and cannot be moved aside ({})", file.string(),
                                            failure.reason, moveFailure));
    OpenFailure freshFailure;
    auto connection = Open(file, freshFailure);
    if (!connection)
        return FallBackToMemory(
            fmt::format("{} was unreadable ({}) and is moved to {}, but a fresh store cannot be "
                        "created: {}",
                        file.string(), failure.reason, movedTo->string(), freshFailure.reason));
    Log::Error("Settings store: {} was unreadable ({}); moved it to {} and started from defaults", file.string(),
               failure.reason, movedTo->string());
    return connection;
}

SettingsStore::SettingsStore(const fs::path& path) {
    // A relative "file:..." name would be taken as a URI by SQLite; an absolute path never is.
    std::error_code error;
    const fs::path absolute = path.empty() ? path : fs::absolute(path, error);
    file = error ? path : absolute.lexically_normal();
    connection = Connection::OpenOrRecover(file);
}

SettingsStore::~SettingsStore() = default;

namespace {

std::unique_ptr<SettingsStore>& SharedStore() {
    static std::unique_ptr<SettingsStore> store;
    return store;
}

}  // namespace

SettingsStore& SettingsStore::Shared() {
    std::unique_ptr<SettingsStore>& store = SharedStore();
    if (!store) {
        // DataDirectory has logged why when it gives no folder; the memory store then adds no line.
        const fs::path directory = DataDirectory::Get();
        store = std::make_unique<SettingsStore>(directory.empty() ? fs::path{} : directory / "settings.db");
    }
    return *store;
}

void SettingsStore::CloseShared() {
    SharedStore().reset();
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    if (!connection)
        return defaultValue;
    return connection->Read<int>(key, defaultValue, [](sqlite3_stmt* row) -> std::optional<int> {
        if (sqlite3_column_type(row, 0) != SQLITE_INTEGER)
            return std::nullopt;
        const sqlite3_int64 value = sqlite3_column_int64(row, 0);
        // Only a hand-edited file can hold a wider integer; it is not a 32-bit setting.
        if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
            return std::nullopt;
        return static_cast<int>(value);
    });
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    if (!connection)
        return defaultValue;
    return connection->Read<float>(key, defaultValue, [](sqlite3_stmt* row) -> std::optional<float> {
        switch (sqlite3_column_type(row, 0)) {
            case SQLITE_FLOAT:
                return static_cast<float>(sqlite3_column_double(row, 0));
            case SQLITE_NULL:
                return std::numeric_limits<float>::quiet_NaN();
            default:
                return std::nullopt;
        }
    });
}

std::string SettingsStore::GetString(std::string_view key, std::string defaultValue) const {
    if (!connection)
        return defaultValue;
    return connection->Read<std::string>(
        key, std::move(defaultValue), [](sqlite3_stmt* row) -> std::optional<std::string> {
            if (sqlite3_column_type(row, 0) != SQLITE_TEXT)
                return std::nullopt;
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
            return std::string(text, static_cast<size_t>(sqlite3_column_bytes(row, 0)));
        });
}

void SettingsStore::SetInt(std::string_view key, int value) {
    if (!connection)
        return;
    connection->Write(key, [value](sqlite3_stmt* upsert) { return sqlite3_bind_int64(upsert, 2, value); });
}

void SettingsStore::SetFloat(std::string_view key, float value) {
    if (!connection)
        return;
    connection->Write(key, [value](sqlite3_stmt* upsert) {
        return std::isnan(value) ? sqlite3_bind_null(upsert, 2) : sqlite3_bind_double(upsert, 2, value);
    });
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    if (!connection)
        return;
    connection->Write(key, [value](sqlite3_stmt* upsert) {
        return sqlite3_bind_text64(upsert, 2, value.data(), value.size(), SQLITE_STATIC, SQLITE_UTF8);
    });
}

int SettingsStore::AddInt(std::string_view key, int delta, int defaultValue) {
    if (!connection)
        return defaultValue;
    const auto clamped = [](std::int64_t value) {
        return static_cast<int>(
            std::clamp<std::int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    };
    sqlite3_stmt* add = connection->add;
    int code = sqlite3_bind_int64(add, 2, clamped(std::int64_t{defaultValue} + delta));
    if (code == SQLITE_OK)
        code = sqlite3_bind_int64(add, 3, delta);
    std::optional<int> stored;
    if (code == SQLITE_OK)
        code = connection->Run(
            add, key, [&](sqlite3_stmt* row) { stored = sqlite3_column_int(row, 0); }, /*toTheEnd=*/true);
    else
        sqlite3_clear_bindings(add);
    if (code != SQLITE_OK || !stored) {
        Log::Error("Settings store: cannot save \"{}\": {}", key, Describe(connection->db, code));
        return GetInt(key, defaultValue);
    }
    return *stored;
}

bool SettingsStore::HasKey(std::string_view key) const {
    if (!connection)
        return false;
    bool found = false;
    const int code = connection->Run(connection->select, key, [&](sqlite3_stmt*) { found = true; });
    if (code != SQLITE_OK)
        Log::Error("Settings store: cannot read \"{}\": {}", key, Describe(connection->db, code));
    return found;
}

void SettingsStore::DeleteKey(std::string_view key) {
    if (!connection)
        return;
    const int code = connection->Run(connection->remove, key, [](sqlite3_stmt*) {});
    if (code != SQLITE_OK)
        Log::Error("Settings store: cannot delete \"{}\": {}", key, Describe(connection->db, code));
}

void SettingsStore::DeleteAll() {
    if (!connection)
        return;
    int code = sqlite3_step(connection->removeAll);
    sqlite3_reset(connection->removeAll);
    if (code != SQLITE_DONE)
        Log::Error("Settings store: cannot delete all settings: {}", Describe(connection->db, code));
}

bool SettingsStore::IsPersistent() const {
    return connection && connection->persistent;
}

}  // namespace engine
