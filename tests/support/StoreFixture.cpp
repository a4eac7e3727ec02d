// Temporary data directory for the shared settings store.
#include "support/StoreFixture.h"

#include "engine/platform/DataDirectory.h"
#include "engine/platform/SettingsStore.h"

namespace testing_support {

StoreFixture::StoreFixture() {
    engine::SettingsStore::CloseShared();
    engine::DataDirectory::SetOverride(dir.path());
}

StoreFixture::~StoreFixture() {
    engine::SettingsStore::CloseShared();
    engine::DataDirectory::SetOverride({});
}

}  // namespace testing_support
