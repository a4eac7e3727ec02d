// The settings store across processes: a game killed at any moment loses no acknowledged write,
// two instances write at once, a full disk is survived, and values come back in a new process.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/ChildProcess.h"
#include "engine/platform/RawDatabase.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::SettingsStore;
using whirlwind::testing::ChildProcess;
using whirlwind::testing::RawDatabase;
using whirlwind::testing::TempFolder;
using namespace std::chrono_literals;

const std::string kWriter = WHIRLWIND_TOOLS_DIR "/settings_writer";

bool AnyMovedAside(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(".bad-") != std::string::npos)
            return true;
    return false;
}

// Even rounds kill at any moment from the start (opening, recovering the log, writing); odd rounds
// wait for the first acknowledged write so that the kill surely lands among writes.
TEST(SettingsStoreDurability, AKilledWriterLosesNoAcknowledgedWrite) {
    TempFolder folder;
    const fs::path file = folder / "settings.db";
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);

    int stored = 0;
    int roundsKilledAmidWrites = 0;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ChildProcess writer({kWriter, "count", file.string(), "GameCount"});
        ASSERT_TRUE(writer.Started());
        if (round % 2 == 0) {
            writer.ReadFor(std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 120)(random)));
        } else {
            writer.ReadLines(1, 10s);
            writer.ReadFor(std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 30)(random)));
        }
        writer.Kill();

        // The acknowledged values go up by one from what the store held before the round.
        const std::vector<std::string> acknowledged = writer.Lines();
        for (size_t i = 0; i < acknowledged.size(); ++i)
            ASSERT_EQ(acknowledged[i], std::to_string(stored + 1 + static_cast<int>(i)));
        const int lastAcknowledged = stored + static_cast<int>(acknowledged.size());
        if (!acknowledged.empty())
            ++roundsKilledAmidWrites;
        if (round % 2 == 1) {
            ASSERT_FALSE(acknowledged.empty()) << "the writer never got to write";
        }

        {
            RawDatabase raw(file);
            EXPECT_EQ(raw.QueryText("PRAGMA integrity_check"), "ok");
        }
        LogCapture capture;
        const SettingsStore store(file);
        const int value = store.GetInt("GameCount", 0);
        // The write in flight at the kill may or may not have landed; nothing before it is lost.
        EXPECT_TRUE(value == lastAcknowledged || value == lastAcknowledged + 1)
            << "stored " << value << ", last acknowledged " << lastAcknowledged;
        EXPECT_EQ(capture.CountErrors(), 0);
        EXPECT_FALSE(AnyMovedAside(folder.Path()));
        stored = value;
    }
    EXPECT_GE(roundsKilledAmidWrites, 10);
    RecordProperty("writes", stored);
}

TEST(SettingsStoreDurability, WhatOneProcessWritesTheNextReads) {
    TempFolder folder;
    const fs::path file = folder / "settings.db";
    {
        SettingsStore store(file);
        store.SetInt("GameCount", 10);
    }
    ChildProcess writer({kWriter, "count", file.string(), "GameCount", "25"});
    ASSERT_TRUE(writer.Started());
    ASSERT_EQ(writer.Wait(), 0);
    ASSERT_EQ(writer.Lines().size(), 25u);
    EXPECT_EQ(writer.Lines().front(), "11");

    LogCapture capture;
    const SettingsStore store(file);
    EXPECT_EQ(store.GetInt("GameCount", 0), 35);
    EXPECT_EQ(capture.CountErrors(), 0);
}

// Two instances of the game on one store: each waits out the other's brief write lock.
TEST(SettingsStoreDurability, TwoProcessesWritingAtOnceBothSucceed) {
    TempFolder folder;
    const fs::path file = folder / "settings.db";
    ChildProcess first({kWriter, "count", file.string(), "first", "300"});
    ChildProcess second({kWriter, "count", file.string(), "second", "300"});
    ASSERT_TRUE(first.Started());
    ASSERT_TRUE(second.Started());
    // This process is a third writer and reader meanwhile.
    SettingsStore store(file);
    LogCapture capture;
    for (int i = 1; i <= 100; ++i) {
        store.SetInt("parent", i);
        store.GetInt("first", 0);
    }
    EXPECT_EQ(first.Wait(), 0) << "a write of the first writer failed";
    EXPECT_EQ(second.Wait(), 0) << "a write of the second writer failed";
    EXPECT_EQ(first.Lines().size(), 300u);
    EXPECT_EQ(second.Lines().size(), 300u);
    EXPECT_EQ(store.GetInt("first", 0), 300);
    EXPECT_EQ(store.GetInt("second", 0), 300);
    EXPECT_EQ(store.GetInt("parent", 0), 100);
    EXPECT_EQ(capture.CountErrors(), 0);
}

// Two instances counting one key at once, as two games sharing a data folder count their matches:
// every step reads and writes in one piece, so no count is lost.
TEST(SettingsStoreDurability, TwoProcessesAddingToOneKeyLoseNoStep) {
    TempFolder folder;
    const fs::path file = folder / "settings.db";
    ChildProcess first({kWriter, "add", file.string(), "GameCount", "200"});
    ChildProcess second({kWriter, "add", file.string(), "GameCount", "200"});
    ASSERT_TRUE(first.Started());
    ASSERT_TRUE(second.Started());
    EXPECT_EQ(first.Wait(), 0) << "a step of the first writer failed";
    EXPECT_EQ(second.Wait(), 0) << "a step of the second writer failed";
    EXPECT_EQ(SettingsStore(file).GetInt("GameCount", 0), 400);
    // Each step saw a value no other step saw.
    std::vector<std::string> seen = first.Lines();
    const std::vector<std::string> other = second.Lines();
    seen.insert(seen.end(), other.begin(), other.end());
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end()) << "two steps returned the same count";
    EXPECT_EQ(seen.size(), 400u);
}

// Instances that start together on a store not made yet all end up on the same healthy file.
TEST(SettingsStoreDurability, InstancesStartingTogetherShareOneFreshStore) {
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        TempFolder folder;
        const fs::path file = folder / "settings.db";
        std::vector<std::unique_ptr<ChildProcess>> writers;
        for (int i = 0; i < 4; ++i)
            writers.push_back(std::make_unique<ChildProcess>(
                std::vector<std::string>{kWriter, "count", file.string(), "writer" + std::to_string(i), "3"}));
        for (auto& writer : writers)
            EXPECT_EQ(writer->Wait(), 0);
        EXPECT_FALSE(AnyMovedAside(folder.Path()));
        const SettingsStore store(file);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(store.GetInt("writer" + std::to_string(i), 0), 3);
    }
}

// The writer caps its own file size, so its writes fail as on a full disk; it checks that the
// failed write logged one error and that it could go on reading (see tools/settings_writer.cpp).
TEST(SettingsStoreDurability, AWriteToAFullDiskLogsOneErrorAndTheStoreGoesOn) {
    TempFolder folder;
    const fs::path file = folder / "settings.db";
    ChildProcess writer({kWriter, "fill", file.string(), "200000"});
    ASSERT_TRUE(writer.Started());
    EXPECT_EQ(writer.Wait(), 0);
    const std::vector<std::string> lines = writer.Lines();
    ASSERT_GE(lines.size(), 2u);
    int failedAt = -1;
    ASSERT_EQ(std::sscanf(lines.back().c_str(), "failed %d", &failedAt), 1) << lines.back();
    EXPECT_EQ(lines.back(), "failed " + std::to_string(failedAt) + " errors 1 earlier 1 absent 1");
    ASSERT_GT(failedAt, 0);

    // Once there is room again, every write acknowledged before the failure is there.
    {
        RawDatabase raw(file);
        EXPECT_EQ(raw.QueryText("PRAGMA integrity_check"), "ok");
    }
    LogCapture capture;
    SettingsStore store(file);
    for (int i = 0; i < failedAt; ++i)
        EXPECT_TRUE(store.HasKey("k" + std::to_string(i))) << i;
    EXPECT_FALSE(store.HasKey("k" + std::to_string(failedAt)));
    store.SetInt("GameCount", 1);
    EXPECT_EQ(store.GetInt("GameCount", 0), 1);
    EXPECT_EQ(capture.CountErrors(), 0);
    EXPECT_FALSE(AnyMovedAside(folder.Path()));
}

}  // namespace
