// Resolves and creates the game's data directory, following the XDG base directory rules.
#include "engine/platform/DataDirectory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// The folder's name: the running application's.
std::string AppFolder() {
    return Application::Exists() ? Application::Get().Options().name : ApplicationOptions{}.name;
}

fs::path& Override() {
    static fs::path overrideDirectory;
    return overrideDirectory;
}

// The XDG rules ignore a relative or empty value, so only an absolute path counts.
fs::path AbsoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/')
        return {};
    return fs::path(value);
}

fs::path HomeDirectory() {
    fs::path home = AbsoluteFromEnvironment("HOME");
    if (!home.empty())
        return home;
    // No usable $HOME (a service, a stripped environment): ask the user database.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
        found->pw_dir == nullptr || found->pw_dir[0] != '/')
        return {};
    return fs::path(found->pw_dir);
}

}  // namespace

void DataDirectory::SetOverride(const fs::path& directory) {
    if (directory.empty()) {
        Override().clear();
        return;
    }
    std::error_code error;
    fs::path absolute = fs::absolute(directory, error);
    fs::path normal = error ? directory : absolute.lexically_normal();
    // "saves/" and "saves" name one folder; keep one spelling for logs and comparisons.
    if (!normal.has_filename() && normal.has_relative_path())
        normal = normal.parent_path();
    Override() = normal;
}

fs::path DataDirectory::Resolve() {
    if (!Override().empty())
        return Override();
    const fs::path xdgData = AbsoluteFromEnvironment("XDG_DATA_HOME");
    if (!xdgData.empty())
        return xdgData / AppFolder();
    const fs::path home = HomeDirectory();
    if (home.empty())
        return {};
    return home / ".local" / "share" / AppFolder();
}

fs::path DataDirectory::CacheFolder() {
    if (!Override().empty())
        return Override() / "cache";
    const fs::path xdgCache = AbsoluteFromEnvironment("XDG_CACHE_HOME");
    if (!xdgCache.empty())
        return xdgCache / AppFolder();
    const fs::path home = HomeDirectory();
    if (home.empty())
        return {};
    return home / ".cache" / AppFolder();
}

fs::path DataDirectory::Get() {
    // The settings, the leaderboard and the screenshots each ask; one trouble is said once.
    static std::string lastReported;
    const auto report = [](const std::string& text) {
        if (text != lastReported)
            Log::Error("{}", text);
        lastReported = text;
    };
    const fs::path directory = Resolve();
    if (directory.empty()) {
        report("Data directory: no home directory is known and no --data-dir was given; nothing will be saved");
        return {};
    }
    std::error_code error;
    const bool created = fs::create_directories(directory, error);
    if (error) {
        report(fmt::format("Data directory: cannot create {} ({}); nothing will be saved", directory.string(),
                           error.message()));
        return {};
    }
    if (!fs::is_directory(directory, error)) {
        report(fmt::format("Data directory: {} is not a directory; nothing will be saved", directory.string()));
        return {};
    }
    lastReported.clear();
    // The XDG rules ask for owner-only access on a folder we create; an existing one keeps its mode.
    if (created)
        fs::permissions(directory, fs::perms::owner_all, fs::perm_options::replace, error);
    return directory;
}

}  // namespace engine
