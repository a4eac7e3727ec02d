// The engine's log: info and error lines to stderr; tests can capture them.
#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    template <typename... Args>
    static void Info(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
    }

    template <typename... Args>
    static void Error(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
    }

    static void Write(LogLevel level, std::string_view text);

    // Info lines are printed only when verbose; errors always are.
    static void SetVerbose(bool verbose);
};

// Collects every line written while it exists (and still prints errors). Nested captures each
// receive the lines written during their own lifetime.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines; }
    int CountErrors() const;
    bool Contains(std::string_view fragment) const;

private:
    friend class Log;
    std::vector<LogLine> lines;
};

}  // namespace engine
