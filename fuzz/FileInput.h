// The file targets' input: the bytes become a file in the target's scratch folder, alone there
// (side files of the last input, and files it moved aside, are gone).
#pragma once

#include "fuzz/FuzzTarget.h"

#include <filesystem>

namespace fuzz {

// Empties the target's scratch folder and writes the bytes as `name` in it; its path.
std::filesystem::path WriteAlone(std::string_view target, std::string_view name, const std::uint8_t* data,
                                 std::size_t size);

}  // namespace fuzz
