// The settings store as the game uses it: typed values that come back after a restart, defaults
// for missing keys and other types, keys kept exactly as given, and the shared store's location.
#include "engine/platform/SettingsStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/RawDatabase.h"
#include "engine/platform/TempFolder.h"

namespace {

using engine::LogCapture;
using engine::SettingsStore;
using whirlwind::testing::RawDatabase;
using whirlwind::testing::TempFolder;

// GoogleTest builds a new fixture object for each test, so every test starts in its own folder
// with no settings file. The folder is declared before the path because members are initialised in
// declaration order and the path is computed from it. Stores and raw connections are locals of the
// test bodies, so they close before the fixture's folder is destroyed.
class SettingsStoreTest : public ::testing::Test {
protected:
    TempFolder folder;
    const std::filesystem::path file = folder / "settings.db";
};

// The first store is destroyed at the end of its block, and a second one then reads the file. That
// way the values have to come from disk and not from anything the writing store held.
TEST_F(SettingsStoreTest, EachTypeComesBackAfterReopen) {
    const std::vector<int> ints = {
        0, 1, -1, 50, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
    const std::vector<float> floats = {0.f,
                                       -0.f,
                                       0.5568f,
                                       -1e-3f,
                                       std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity()};
    // The length 3 is passed explicitly because a plain literal would end at the zero byte and
    // test only "a".
    const std::vector<std::string> texts = {
        "", "Player", "Игрок №1", "🌪 wind", std::string("a\0b", 3), std::string(100000, 'z')};
    // Declared outside the block so that errors logged while writing, closing and reopening all
    // count in the final check.
    LogCapture capture;
    {
        SettingsStore store(file);
        ASSERT_TRUE(store.IsPersistent());
        for (size_t i = 0; i < ints.size(); ++i)
            store.SetInt("int" + std::to_string(i), ints[i]);
        for (size_t i = 0; i < floats.size(); ++i)
            store.SetFloat("float" + std::to_string(i), floats[i]);
        for (size_t i = 0; i < texts.size(); ++i)
            store.SetString("text" + std::to_string(i), texts[i]);
        // NaN stays out of the list because that loop compares exact bits. Here it is enough that
        // some NaN comes back instead of the default.
        store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    }
    const SettingsStore store(file);
    // The default 12345 is not among the stored numbers, so a lost key cannot pass as a match.
    for (size_t i = 0; i < ints.size(); ++i)
        EXPECT_EQ(store.GetInt("int" + std::to_string(i), 12345), ints[i]) << i;
    // Bit for bit, so that -0 and the denormal are not rounded away through double.
    for (size_t i = 0; i < floats.size(); ++i)
        EXPECT_EQ(std::bit_cast<uint32_t>(store.GetFloat("float" + std::to_string(i), 12345.f)),
                  std::bit_cast<uint32_t>(floats[i]))
            << floats[i];
    // The first text is empty. Reading it with a non-empty default shows that a stored empty
    // string counts as present.
    for (size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(store.GetString("text" + std::to_string(i), "default"), texts[i]) << i;
    EXPECT_TRUE(std::isnan(store.GetFloat("nan", 1.f)));
    EXPECT_EQ(capture.CountErrors(), 0);
}

TEST_F(SettingsStoreTest, ReadingAsAnotherTypeGivesTheDefault) {
    SettingsStore store(file);
    store.SetInt("int", 7);
    store.SetFloat("float", 1.5f);
    store.SetString("text", "12");
    store.SetString("floatText", "0.5");
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    // Written by another program: wider than 32 bits, and a blob.
    RawDatabase raw(file);
    // 1099511627776 is 2 to the 40th, which does not fit a 32-bit int, so GetInt must give the
    // default instead of a cut-off number. The store is already open at this point and must still
    // see both rows.
    ASSERT_EQ(raw.Exec("INSERT INTO settings VALUES ('wide', 1099511627776), ('blob', x'0102')"), "");

    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        std::string asText;
    };
    // Defaults are -1, -2.5 and "none"; no value is converted from its stored type.
    const Case cases[] = {
        {"int", 7, -2.5f, "none"},       {"float", -1, 1.5f, "none"}, {"text", -1, -2.5f, "12"},
        {"floatText", -1, -2.5f, "0.5"}, {"nan", -1, NAN, "none"},    {"missing", -1, -2.5f, "none"},
        {"wide", -1, -2.5f, "none"},     {"blob", -1, -2.5f, "none"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(store.GetInt(c.key, -1), c.asInt) << c.key;
        const float asFloat = store.GetFloat(c.key, -2.5f);
        // NaN is unequal even to itself, so EXPECT_EQ would fail on the "nan" row although the
        // value is right.
        if (std::isnan(c.asFloat))
            EXPECT_TRUE(std::isnan(asFloat)) << c.key;
        else
            EXPECT_EQ(asFloat, c.asFloat) << c.key;
        EXPECT_EQ(store.GetString(c.key, "none"), c.asText) << c.key;
    }
}

// The key goes from int to text to float. After each change a read as the previous type must give
// the default, and the row count of 1 at the end shows that the three writes shared one row.
TEST_F(SettingsStoreTest, AWriteOfAnotherTypeReplacesTheValue) {
    SettingsStore store(file);
    store.SetInt("LvlBoost", 3);
    store.SetString("LvlBoost", "three");
    EXPECT_EQ(store.GetInt("LvlBoost", 0), 0);
    EXPECT_EQ(store.GetString("LvlBoost", ""), "three");
    store.SetFloat("LvlBoost", 3.f);
    EXPECT_EQ(store.GetString("LvlBoost", "gone"), "gone");
    EXPECT_EQ(store.GetFloat("LvlBoost", 0.f), 3.f);
    RawDatabase raw(file);
    EXPECT_EQ(raw.QueryText("SELECT count(*) FROM settings"), "1");
}

TEST_F(SettingsStoreTest, AddingToACountStartsFromTheDefaultAndStopsAtTheLimits) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    struct Case {
        const char* name;
        std::function<void(SettingsStore&)> before;
        int delta;
        int defaultValue;
        int expected;
    };
    // Expected is the stored int, or the default if there is none, plus delta, held within the int
    // range. Just below the limit, kMax - 1 + 5 would overflow and gives kMax. With 3.5 stored as
    // a float, the value is ignored and the default counts: 7 + 1 = 8.
    const Case cases[] = {
        {"missing key", [](SettingsStore&) {}, 1, 0, 1},
        {"missing key, other default", [](SettingsStore&) {}, 1, 9, 10},
        {"a count", [](SettingsStore& s) { s.SetInt("GameCount", 41); }, 1, 0, 42},
        {"at the largest value", [](SettingsStore& s) { s.SetInt("GameCount", kMax); }, 1, 0, kMax},
        {"just below it", [](SettingsStore& s) { s.SetInt("GameCount", kMax - 1); }, 5, 0, kMax},
        {"at the smallest value", [](SettingsStore& s) { s.SetInt("GameCount", kMin); }, -1, 0, kMin},
        {"a default at the limit", [](SettingsStore&) {}, 1, kMax, kMax},
        {"text in its place", [](SettingsStore& s) { s.SetString("GameCount", "many"); }, 1, 0, 1},
        {"a float in its place", [](SettingsStore& s) { s.SetFloat("GameCount", 3.5f); }, 1, 7, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs an empty store. The previous row's store was destroyed at the end of its
        // pass, so the file is no longer open here, and on the first pass there is nothing to
        // remove, which is not an error.
        std::filesystem::remove(file);
        SettingsStore store(file);
        c.before(store);
        EXPECT_EQ(store.AddInt("GameCount", c.delta, c.defaultValue), c.expected);
        EXPECT_EQ(store.GetInt("GameCount", -1), c.expected);
        // A second store opens the file while the first is still open, so the sum must have
        // reached the file by the time AddInt returned.
        EXPECT_EQ(SettingsStore(file).GetInt("GameCount", -1), c.expected) << "not stored";
    }
}

TEST_F(SettingsStoreTest, HasDeleteAndDeleteAllLastAcrossReopen) {
    LogCapture capture;
    {
        SettingsStore store(file);
        EXPECT_FALSE(store.HasKey("GameCount"));
        store.SetInt("GameCount", 4);
        store.SetInt("PlayerLvl", 2);
        store.SetString("PlayerNamer", "Wind");
        EXPECT_TRUE(store.HasKey("GameCount"));
        store.DeleteKey("GameCount");
        // Deleting a key that does not exist must be silent: the error count at the end covers
        // this call too.
        store.DeleteKey("never stored");
        EXPECT_FALSE(store.HasKey("GameCount"));
        EXPECT_EQ(store.GetInt("GameCount", 0), 0);
    }
    {
        SettingsStore store(file);
        EXPECT_FALSE(store.HasKey("GameCount"));
        EXPECT_TRUE(store.HasKey("PlayerLvl"));
        EXPECT_EQ(store.GetString("PlayerNamer", "Player"), "Wind");
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("PlayerLvl"));
        store.SetInt("maxGameCount", 150);  // the store still takes writes after DeleteAll
    }
    const SettingsStore store(file);
    EXPECT_FALSE(store.HasKey("PlayerNamer"));
    EXPECT_EQ(store.GetInt("maxGameCount", 50), 150);
    EXPECT_EQ(capture.CountErrors(), 0);
}

// No SQL is built from a key or a value: quotes, comment marks and parameter marks are just text.
TEST_F(SettingsStoreTest, KeysAreStoredExactlyAsGiven) {
    // Several keys differ only by case, by spaces or by what follows a zero byte, so trimming,
    // case folding or cutting at the zero would make two of them share a row. Each key gets 100
    // plus its index as value, which makes such a clash show up as a wrong number.
    const std::vector<std::string> keys = {
        "a'; DROP TABLE settings; --",
        "x\" OR 1=1 --",
        "?1",
        ":key",
        "",
        " GameCount ",
        "GameCount",
        "gamecount",
        "ключ",
        "🔑键",
        std::string("a\0b", 3),
        "a",
        std::string(5000, 'k'),
        "abc0",
        "abc12",
    };
    {
        SettingsStore store(file);
        for (size_t i = 0; i < keys.size(); ++i)
            store.SetInt(keys[i], static_cast<int>(i) + 100);
        store.SetString("value'); DELETE FROM settings; --", "'); DELETE FROM settings; --");
    }
    const SettingsStore store(file);
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(store.GetInt(keys[i], -1), static_cast<int>(i) + 100) << "key #" << i;
    EXPECT_EQ(store.GetString("value'); DELETE FROM settings; --", ""), "'); DELETE FROM settings; --");

    // Another program reading the file sees the same keys byte for byte.
    RawDatabase raw(file);
    // Fifteen keys plus the one text entry make 16 rows; merged keys would lower the count.
    EXPECT_EQ(raw.QueryText("SELECT count(*) FROM settings"), std::to_string(keys.size() + 1));
    // Finds a key's row by its unique number, so the query needs no quoting of the key: "ключ" has
    // index 8 and gives 108. The key must be in the list, since an absent one would give 115,
    // which no row holds.
    const auto valueOf = [&](const std::string& key) {
        return std::to_string(100 + (std::find(keys.begin(), keys.end(), key) - keys.begin()));
    };
    // Four Cyrillic letters of two UTF-8 bytes each, so eight bytes in hex.
    EXPECT_EQ(raw.QueryText("SELECT hex(key) FROM settings WHERE value = " + valueOf("ключ")), "D0BAD0BBD18ED187");
    EXPECT_EQ(raw.QueryText("SELECT hex(key) FROM settings WHERE value = " + valueOf(std::string("a\0b", 3))),
              "610062");
    EXPECT_EQ(raw.QueryText("SELECT count(*) FROM sqlite_schema WHERE name = 'settings'"), "1");
}

// Both stores stay open throughout, and each has to notice changes made after it last used the
// key. A store that remembered its own write would still answer 1 for GameCount after the other
// one wrote 2.
TEST_F(SettingsStoreTest, TwoStoresOnOneFileSeeEachOthersWrites) {
    SettingsStore first(file);
    SettingsStore second(file);
    first.SetInt("GameCount", 1);
    EXPECT_EQ(second.GetInt("GameCount", 0), 1);
    second.SetInt("GameCount", 2);
    second.SetString("PlayerNamer", "Second");
    EXPECT_EQ(first.GetInt("GameCount", 0), 2);
    EXPECT_EQ(first.GetString("PlayerNamer", ""), "Second");
    first.DeleteKey("PlayerNamer");
    EXPECT_FALSE(second.HasKey("PlayerNamer"));
}

// The second store also gets an empty path and must start with nothing, so two memory stores do
// not share values. Asking for memory this way is not a failure, hence no error is expected.
TEST(SettingsStoreMemory, AnEmptyPathKeepsValuesOnlyWhileTheStoreLives) {
    LogCapture capture;
    {
        SettingsStore store({});
        EXPECT_FALSE(store.IsPersistent());
        store.SetInt("GameCount", 3);
        EXPECT_EQ(store.GetInt("GameCount", 0), 3);
        EXPECT_TRUE(store.HasKey("GameCount"));
    }
    const SettingsStore store({});
    EXPECT_FALSE(store.HasKey("GameCount"));
    EXPECT_EQ(capture.CountErrors(), 0);
}

// Points DataDirectory and the shared store at a test folder, and back afterwards.
class SharedSettingsStoreTest : public ::testing::Test {
protected:
    // Closing makes the next Shared() call open a store under the new directory, even if an
    // earlier test left one open.
    void SetUp() override {
        engine::DataDirectory::SetOverride(folder / "data");
        SettingsStore::CloseShared();
    }
    // Runs before the fixture's members are destroyed, so the shared store is closed while its
    // folder still exists. The override is cleared last, so later tests do not get a path into a
    // removed folder.
    void TearDown() override {
        SettingsStore::CloseShared();
        engine::DataDirectory::SetOverride({});
    }
    TempFolder folder;
};

// The fixture names the "data" folder but does not create it, so opening the shared store must
// also lead to the directory being made.
TEST_F(SharedSettingsStoreTest, LivesInTheDataDirectoryAndSurvivesReopening) {
    SettingsStore::Shared().SetString("PlayerNamer", "Shared");
    EXPECT_EQ(SettingsStore::Shared().File(), folder / "data" / "settings.db");
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "data" / "settings.db"));
    SettingsStore::CloseShared();
    EXPECT_EQ(SettingsStore::Shared().GetString("PlayerNamer", "Player"), "Shared");
}

TEST_F(SharedSettingsStoreTest, WorksInMemoryWithOneErrorWhenTheDirectoryCannotBeMade) {
    {
        // A regular file where a parent folder is needed makes creating the directory fail for
        // root as well, which removing permissions would not.
        std::FILE* blocker = std::fopen((folder / "blocker").c_str(), "w");
        ASSERT_NE(blocker, nullptr);
        std::fclose(blocker);
    }
    // SetUp has closed the shared store and nothing has opened it since, so this second override
    // takes effect without another close.
    engine::DataDirectory::SetOverride(folder / "blocker" / "data");
    // The capture must exist before the first Shared() call, which opens the store. The count is
    // taken after the write and the reads, so the single error has to cover the whole session and
    // not repeat with each call.
    LogCapture capture;
    SettingsStore& store = SettingsStore::Shared();
    store.SetInt("GameCount", 9);
    EXPECT_EQ(store.GetInt("GameCount", 0), 9);
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_EQ(capture.CountErrors(), 1);
}

}  // namespace
