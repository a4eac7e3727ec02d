// A small command-line parser: flags (--name) and options with one value (--name VALUE), each
// with a help line, registered by the engine and by the game.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class CommandLine {
public:
    // The handler returns an error text for a bad value, or an empty string.
    using ValueHandler = std::function<std::string(std::string_view value)>;

    void AddFlag(std::string name, std::string help, std::function<void()> onSet);
    void AddOption(std::string name, std::string valueName, std::string help, ValueHandler onValue);

    // Empty on success, else a message naming the bad argument.
    std::string Parse(int argc, const char* const* argv) const;
    std::string Help(std::string_view program) const;

    // Helpers for option handlers.
    static bool ParseInt(std::string_view text, long long& out);
    static bool ParseFloat(std::string_view text, double& out);

private:
    struct Entry {
        std::string name;
        std::string valueName;  // empty for a flag
        std::string help;
        std::function<void()> onSet;
        ValueHandler onValue;
    };
    const Entry* FindEntry(std::string_view name) const;

    std::vector<Entry> entries;
};

}  // namespace engine
