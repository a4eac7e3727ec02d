// Every fuzz harness, for the test that replays their corpora (fuzz/corpus/<target>/).
#pragma once

#include "fuzz/FuzzTarget.h"

namespace fuzz {

// Declares one entry point per target, all with the same signature: a byte buffer and its length
// go in, an int comes out. Because the shapes match, a replaying test can reach each of them
// through a single function pointer type.
int FuzzCommandLine(const std::uint8_t* data, std::size_t size);
int FuzzLeaderboardAnswers(const std::uint8_t* data, std::size_t size);
int FuzzLeaderboardHttp(const std::uint8_t* data, std::size_t size);
int FuzzLeaderboardRequest(const std::uint8_t* data, std::size_t size);
int FuzzLocalBoardFile(const std::uint8_t* data, std::size_t size);
int FuzzNavMeshCache(const std::uint8_t* data, std::size_t size);
int FuzzNavMeshTile(const std::uint8_t* data, std::size_t size);
int FuzzOutboxFile(const std::uint8_t* data, std::size_t size);
int FuzzSettingsFile(const std::uint8_t* data, std::size_t size);
int FuzzUtf8(const std::uint8_t* data, std::size_t size);

}  // namespace fuzz
