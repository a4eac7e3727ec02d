/*
 * Empties a target's scratch folder, then writes the input there as a single file for code that
 * reads from disk.
 */
#include "fuzz/FileInput.h"

#include <fstream>
#include <system_error>

namespace fuzz {

std::filesystem::path WriteAlone(std::string_view target, std::string_view name, const std::uint8_t* data,
                                 std::size_t size) {
    const std::filesystem::path folder = ScratchFolder(target);
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
        std::filesystem::remove_all(entry.path(), ignored);
    const std::filesystem::path file = folder / name;
    // The temporary stream closes at the end of this statement, so the bytes are flushed before
    // the path is returned.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return file;
}

}  // namespace fuzz
