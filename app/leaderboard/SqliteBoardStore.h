// The embedded store: one SQLite file in WAL mode. Writes go through one connection, one
// transaction each, synced before the answer; reads use connections of their own so that they
// never wait for a write.
#pragma once

#include "app/leaderboard/BoardStore.h"

#include <filesystem>
#include <mutex>
#include <vector>

struct sqlite3;

namespace leaderboard {

class SqliteBoardStore : public BoardStore {
public:
    // Opens or creates `file`; throws StoreError when it cannot be used.
    explicit SqliteBoardStore(std::filesystem::path file);
    ~SqliteBoardStore() override;
    SqliteBoardStore(const SqliteBoardStore&) = delete;
    SqliteBoardStore& operator=(const SqliteBoardStore&) = delete;

    SubmitResult Submit(const Score& score) override;
    std::vector<Standing> Top(int limit) override;
    std::optional<Standing> Find(const std::string& player) override;
    bool Remove(const std::string& player) override;
    bool Healthy() override;
    const char* Kind() const override { return "sqlite"; }

private:
    class Reader;  // a read connection borrowed from the pool for one call

    sqlite3* Open() const;
    sqlite3* BorrowReader();
    void ReturnReader(sqlite3* connection);

    std::filesystem::path file;
    std::mutex writeMutex;
    sqlite3* writer = nullptr;
    std::mutex readersMutex;
    std::vector<sqlite3*> idleReaders;
};

}  // namespace leaderboard
