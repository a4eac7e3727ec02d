// What every fuzz harness shares. A harness is a plain function over one input; built with
// libFuzzer (WHIRLWIND_LIBFUZZER) it also becomes the fuzzer's entry point, and built into the
// test suite it is replayed over its corpus. A broken property is reported through Require:
// libFuzzer keeps the input as a crash, the replay test names the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

using Harness = int (*)(const std::uint8_t* data, std::size_t size);

// Thrown by Require in the replay build; deliberately no std::exception, so that no handler of
// the code under test catches it.
struct Violation {
    std::string message;
};

void Require(bool holds, std::string_view message);

// The input as text.
inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// An input of several parts (argv, a name and answers…) separated by NUL bytes.
std::vector<std::string> SplitAtNul(const std::uint8_t* data, std::size_t size);

// A folder of its own under the system's temporary folder (/dev/shm when there: the file
// targets write and sync a file per input), made on first use and removed at exit.
const std::string& ScratchFolder(std::string_view target);

}  // namespace fuzz

#ifdef WHIRLWIND_LIBFUZZER
#define WHIRLWIND_FUZZ_ENTRY(function)                                                  \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { \
        return function(data, size);                                                    \
    }
#else
#define WHIRLWIND_FUZZ_ENTRY(function)
#endif
