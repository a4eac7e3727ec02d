// Where the application keeps the files it writes (settings, local leaderboard): the --data-dir
// override, else $XDG_DATA_HOME/NAME, else ~/.local/share/NAME, NAME being the running
// application's name (ApplicationOptions::name; "app" when none runs).
#pragma once

#include <filesystem>

namespace engine {

class DataDirectory {
public:
    // Called by the command line's --data-dir. A relative path is taken from the current directory
    // now, so a later change of directory does not move the data. An empty path clears the override.
    static void SetOverride(const std::filesystem::path& directory);

    // The directory, without touching the disk; empty when neither an override nor a home is known.
    static std::filesystem::path Resolve();

    // The directory, created (owner-only) when missing. Empty, with one error line logged, when it
    // cannot be found or created; callers then keep their data in memory for this run.
    static std::filesystem::path Get();

    // Where the application keeps what it can make again (the baked navigation meshes), without
    // touching the disk: "cache" inside the --data-dir override, else $XDG_CACHE_HOME/NAME, else
    // ~/.cache/NAME; empty when no home is known.
    static std::filesystem::path CacheFolder();
};

}  // namespace engine
