// One entry of the translation table: the key the code asks for and its Russian and English text.
#pragma once

#include <string>

struct LocElement {
    std::string key;
    std::string rusText;
    std::string engText;
};
