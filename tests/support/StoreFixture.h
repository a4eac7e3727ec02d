// Points the shared settings store at a fresh temporary directory for one test, so that tests
// never touch the player's real progress.
#pragma once

#include "support/Process.h"

#include <filesystem>

namespace testing_support {

class StoreFixture {
public:
    StoreFixture();
    ~StoreFixture();
    StoreFixture(const StoreFixture&) = delete;
    StoreFixture& operator=(const StoreFixture&) = delete;

    std::filesystem::path Directory() const { return dir.path(); }

private:
    TempDir dir;
};

}  // namespace testing_support
