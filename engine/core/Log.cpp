// Log lines go to stderr with a level prefix and to every live capture.
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

// Log::Write hands each line to every registered LogCapture and then prints it to stderr. A
// LogCapture registers itself on construction and leaves on destruction, with logMutex guarding
// the list.
bool verboseOutput = true;
std::mutex logMutex;  // worker threads (storage, network) may log too

std::vector<LogCapture*>& Captures() {
    // Built on first use, so logging during another file's static initialisation still finds a
    // constructed list.
    static std::vector<LogCapture*> captures;
    return captures;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    std::lock_guard lock(logMutex);
    // Captures come before the verbosity check, so they receive Info lines even when printing them
    // is off.
    for (LogCapture* capture : Captures())
        capture->lines.push_back({level, std::string(text)});
    if (level == LogLevel::Info && !verboseOutput)
        return;
    const char* prefix = level == LogLevel::Error ? "error" : "info";
    // The explicit length is needed because a string_view need not end in a null character.
    std::fprintf(stderr, "[%s] %.*s\n", prefix, static_cast<int>(text.size()), text.data());
}

void Log::SetVerbose(bool verbose) {
    verboseOutput = verbose;
}

LogCapture::LogCapture() {
    std::lock_guard lock(logMutex);
    Captures().push_back(this);
}

LogCapture::~LogCapture() {
    std::lock_guard lock(logMutex);
    auto& captures = Captures();
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

int LogCapture::CountErrors() const {
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [](const LogLine& line) { return line.level == LogLevel::Error; }));
}

bool LogCapture::Contains(std::string_view fragment) const {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const LogLine& line) { return line.text.find(fragment) != std::string::npos; });
}

}  // namespace engine
