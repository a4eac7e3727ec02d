// What a localized UI element switches with the language: its text or its picture.
#pragma once

#include <cstdint>

enum class ContentType : std::int32_t {
    TEXT = 0,
    SPRITE = 1,
};
