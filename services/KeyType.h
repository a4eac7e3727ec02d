// Value type chosen for the progress store's developer tools.
#pragma once

#include <cstdint>

enum class KeyType : std::int32_t { INTEGER = 0, FLOAT = 1, STRING = 2 };
