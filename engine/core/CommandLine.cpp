// Command-line parsing with clear messages for unknown flags and bad values.
#include "engine/core/CommandLine.h"

#include <fmt/format.h>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace engine {

// Keeps a table of flags and options and matches the program's arguments against it. AddFlag and
// AddOption fill the table, where an empty valueName marks a flag; Parse looks up each argument
// and calls its handler, and Help prints the same table in registration order. Parse stops at the
// first error, so handlers of earlier arguments have already run by then.
void CommandLine::AddFlag(std::string name, std::string help, std::function<void()> onSet) {
    entries.push_back({std::move(name), "", std::move(help), std::move(onSet), nullptr});
}

void CommandLine::AddOption(std::string name, std::string valueName, std::string help, ValueHandler onValue) {
    entries.push_back({std::move(name), std::move(valueName), std::move(help), nullptr, std::move(onValue)});
}

const CommandLine::Entry* CommandLine::FindEntry(std::string_view name) const {
    for (const Entry& entry : entries)
        if (entry.name == name)
            return &entry;
    return nullptr;
}

std::string CommandLine::Parse(int argc, const char* const* argv) const {
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        std::string_view inlineValue;
        bool hasInlineValue = false;
        // Only the first '=' splits, so "--data-dir=a=b" passes "a=b" to the handler.
        if (const size_t equals = argument.find('='); argument.starts_with("--") && equals != std::string_view::npos) {
            inlineValue = argument.substr(equals + 1);
            argument = argument.substr(0, equals);
            hasInlineValue = true;
        }
        const Entry* entry = FindEntry(argument);
        if (!entry)
            return fmt::format("unknown argument '{}' (see --help)", argv[i]);
        if (entry->valueName.empty()) {
            if (hasInlineValue)
                return fmt::format("{} takes no value", entry->name);
            entry->onSet();
            continue;
        }
        std::string_view value;
        if (hasInlineValue) {
            value = inlineValue;
        } else {
            if (i + 1 >= argc)
                return fmt::format("{} needs a value: {} {}", entry->name, entry->name, entry->valueName);
            // Takes the next argument whatever it looks like, even one starting with "--", and
            // steps past it.
            value = argv[++i];
        }
        if (std::string error = entry->onValue(value); !error.empty())
            return fmt::format("{} {}: {}", entry->name, value, error);
    }
    return {};
}

std::string CommandLine::Help(std::string_view program) const {
    std::string text = fmt::format("usage: {} [options]\n\noptions:\n", program);
    for (const Entry& entry : entries) {
        const std::string left = entry.valueName.empty() ? entry.name : entry.name + " " + entry.valueName;
        text += fmt::format("  {:<24} {}\n", left, entry.help);
    }
    return text;
}

// The whole text must be a number: "12px" stops early and fails, as do an empty text and a value
// too large for long long.
bool CommandLine::ParseInt(std::string_view text, long long& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// strtod needs a terminated string, which a string_view does not promise, hence the copy. The
// finite check turns away "inf", "nan" and overflows such as "1e999".
bool CommandLine::ParseFloat(std::string_view text, double& out) {
    const std::string copy(text);
    char* end = nullptr;
    out = std::strtod(copy.c_str(), &end);
    return !copy.empty() && end == copy.c_str() + copy.size() && std::isfinite(out);
}

}  // namespace engine
