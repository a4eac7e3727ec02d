/*
 * Gives the harnesses their property check, input splitting and scratch folders. A folder is made
 * on the first request for its target and remembered in a function-local static, whose destructor
 * deletes it at normal exit; an abort skips that.
 */
#include "fuzz/FuzzTarget.h"

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <system_error>

namespace fuzz {
namespace {

// Removes the scratch folders when the process ends normally.
struct ScratchFolders {
    std::map<std::string, std::string, std::less<>> byTarget;
    ~ScratchFolders() {
        std::error_code ignored;
        for (const auto& [target, folder] : byTarget)
            std::filesystem::remove_all(folder, ignored);
    }
};

}  // namespace

void Require(bool holds, std::string_view message) {
    if (holds)
        return;
#ifdef WHIRLWIND_LIBFUZZER
    std::fprintf(stderr, "fuzz property broken: %.*s\n", static_cast<int>(message.size()), message.data());
    std::abort();
#else
    throw Violation{std::string(message)};
#endif
}

std::vector<std::string> SplitAtNul(const std::uint8_t* data, std::size_t size) {
    // Starting with one part means an empty input still yields one empty string, so callers may
    // take front(); the bytes a, 0, 0, b give "a", "", "b".
    std::vector<std::string> parts(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            parts.emplace_back();
        else
            parts.back() += static_cast<char>(data[i]);
    }
    return parts;
}

const std::string& ScratchFolder(std::string_view target) {
    static ScratchFolders folders;
    if (const auto found = folders.byTarget.find(target); found != folders.byTarget.end())
        return found->second;
    std::error_code error;
    const std::filesystem::path shm = "/dev/shm";
    const std::filesystem::path base =
        std::filesystem::is_directory(shm, error) ? shm : std::filesystem::temp_directory_path();
    std::string pattern = (base / ("whirlwind-fuzz-" + std::string(target) + "-XXXXXX")).string();
    // mkdtemp replaces the trailing X's in place, so pattern then holds the real folder's path.
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    // Map entries don't move when others are added, so the returned reference stays valid until
    // exit.
    return folders.byTarget.emplace(std::string(target), pattern).first->second;
}

}  // namespace fuzz
