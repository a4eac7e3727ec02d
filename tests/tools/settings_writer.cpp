// A child process for the settings store's tests: writes through engine::SettingsStore and reports
// on stdout each write the store acknowledged, so that a parent can kill it or race it.
//   settings_writer count FILE KEY [LIMIT]  raise KEY by one per write, printing each value once the
//                                           write returned without error; LIMIT writes, 0 = forever
//   settings_writer add FILE KEY LIMIT      raise KEY by one per step that reads and writes at once
//                                           (AddInt), LIMIT times, printing each value it returned
//   settings_writer fill FILE BYTES         cap the process's file size at BYTES, write 4 KiB texts
//                                           until a write fails, then check the store still answers
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"

namespace {

int Count(const char* file, const char* key, long limit) {
    engine::SettingsStore store(file);
    if (!store.IsPersistent())
        return 3;
    int value = store.GetInt(key, 0);
    for (long written = 0; limit == 0 || written < limit; ++written) {
        ++value;
        engine::LogCapture capture;
        store.SetInt(key, value);
        if (capture.CountErrors() != 0)
            return 2;
        std::printf("%d\n", value);
        std::fflush(stdout);
    }
    return 0;
}

int Add(const char* file, const char* key, long limit) {
    engine::SettingsStore store(file);
    if (!store.IsPersistent())
        return 3;
    for (long written = 0; written < limit; ++written) {
        engine::LogCapture capture;
        const int value = store.AddInt(key, 1, 0);
        if (capture.CountErrors() != 0)
            return 2;
        std::printf("%d\n", value);
        std::fflush(stdout);
    }
    return 0;
}

// The file size limit makes the kernel refuse writes past it, as a full disk does.
int Fill(const char* file, long bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
        return 4;
    engine::SettingsStore store(file);
    if (!store.IsPersistent())
        return 3;
    const std::string text(4096, 'x');
    for (int index = 0; index < 10000; ++index) {
        const std::string key = "k" + std::to_string(index);
        engine::LogCapture capture;
        store.SetString(key, text + key);
        if (capture.CountErrors() == 0) {
            std::printf("saved %d\n", index);
            std::fflush(stdout);
            continue;
        }
        // The failed write logged exactly one line; earlier values still read back and the store
        // still takes no new value for the failed key.
        const bool earlierIntact = index == 0 || store.GetString("k0", "") == text + "k0";
        const bool failedAbsent = !store.HasKey(key);
        std::printf("failed %d errors %d earlier %d absent %d\n", index, capture.CountErrors(), earlierIntact,
                    failedAbsent);
        return capture.CountErrors() == 1 && earlierIntact && failedAbsent ? 0 : 1;
    }
    return 5;  // the limit never took effect
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "count" && (argc == 4 || argc == 5))
        return Count(argv[2], argv[3], argc == 5 ? std::atol(argv[4]) : 0);
    if (mode == "add" && argc == 5)
        return Add(argv[2], argv[3], std::atol(argv[4]));
    if (mode == "fill" && argc == 4)
        return Fill(argv[2], std::atol(argv[3]));
    std::fprintf(stderr, "usage: settings_writer count FILE KEY [LIMIT] | add FILE KEY LIMIT | fill FILE BYTES\n");
    return 64;
}
