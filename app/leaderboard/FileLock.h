// An exclusive lock on a file, held for the life of the object and dropped by the system when
// the process ends, however it ends. The SQLite store takes one beside its database: its rank
// index and kept top lists live in the memory of one process, so a second process writing the
// same file would leave the first one's ranks and lists silently wrong.
#pragma once

#include <filesystem>

namespace leaderboard {

class FileLock {
public:
    // Creates `file` when missing and locks it; throws StoreError when another process holds
    // the lock or the file cannot be made.
    explicit FileLock(const std::filesystem::path& file);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int descriptor = -1;
};

}  // namespace leaderboard
