/*
 * Takes the lock with a non-blocking flock, so a second holder fails at once with a StoreError
 * instead of waiting.
 */
#include "app/leaderboard/FileLock.h"

#include "app/leaderboard/BoardStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace leaderboard {

FileLock::FileLock(const std::filesystem::path& file) {
    // O_CLOEXEC keeps a program started by exec from inheriting the descriptor and holding the
    // lock.
    descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0)
        throw StoreError("cannot open " + file.string() + ": " + std::strerror(errno));
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, since close() may change errno.
        const int error = errno;
        ::close(descriptor);
        descriptor = -1;
        throw StoreError(error == EWOULDBLOCK ? file.string() + " is held by another process"
                                              : "cannot lock " + file.string() + ": " + std::strerror(error));
    }
}

FileLock::~FileLock() {
    if (descriptor >= 0)
        ::close(descriptor);  // closing the last descriptor drops the lock
}

}  // namespace leaderboard
