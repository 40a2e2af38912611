#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace Server {
namespace Cli {

enum class Outcome { RUN, HELP, VERSION, FAILED };

// A whole number in [low, high], all of the text; otherwise false with a
// message naming the option, its range and the text.
bool readNumber(const std::string& option, const std::string& text, long long low, long long high,
                long long& out, std::string& error);

// The lines of a help text: each syntax padded to the widest, then its help.
std::string alignedLines(const std::vector<std::pair<std::string, std::string>>& lines);

// One option of a program, read into a field of its settings S. The table
// of these rows drives the parsing, the help text and the documented
// defaults; each default is the field's value in the settings the program
// starts from, so it is written once, where the field is declared.
template <class S>
struct Option {
    using Field =
        std::variant<bool S::*, int S::*, int64_t S::*, std::string S::*, std::vector<std::string> S::*>;
    // A further test of a text value (a folder that must hold a file...).
    using Check = bool (*)(const std::string& value, std::string& error);

    const char* name;
    // What follows the name ("FILE", "N"); empty for a flag.
    const char* placeholder;
    Field field;
    long long low;
    long long high;
    const char* help;
    // Said instead of the default value when that value means something
    // else ("the cores" for 0) or depends on the build.
    const char* defaultNote;
    Check check;

    static Option flag(const char* name, bool S::*field, const char* help) {
        return {name, "", field, 0, 0, help, nullptr, nullptr};
    }
    static Option text(const char* name, const char* placeholder, std::string S::*field, const char* help,
                       const char* defaultNote = nullptr, Check check = nullptr) {
        return {name, placeholder, field, 0, 0, help, defaultNote, check};
    }
    // An option that may be given several times, each adding a value.
    static Option list(const char* name, const char* placeholder, std::vector<std::string> S::*field,
                       const char* help, Check check = nullptr) {
        return {name, placeholder, field, 0, 0, help, nullptr, check};
    }
    static Option number(const char* name, const char* placeholder, int S::*field, long long low,
                         long long high, const char* help, const char* defaultNote = nullptr) {
        return {name, placeholder, field, low, high, help, defaultNote, nullptr};
    }
    static Option number(const char* name, const char* placeholder, int64_t S::*field, long long low,
                         long long high, const char* help, const char* defaultNote = nullptr) {
        return {name, placeholder, field, low, high, help, defaultNote, nullptr};
    }

    bool isFlag() const { return std::holds_alternative<bool S::*>(field); }

    std::string syntax() const {
        return isFlag() ? std::string(name) : std::string(name) + " " + placeholder;
    }

    // The field's value in the settings as written on a command line; empty
    // for an empty text, an empty list and a flag that is off; a list's
    // values joined by spaces.
    std::string valueIn(const S& settings) const {
        return std::visit(
            [&](auto member) -> std::string {
                using T = std::decay_t<decltype(settings.*member)>;
                if constexpr (std::is_same_v<T, std::string>) {
                    return settings.*member;
                } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
                    std::string joined;
                    for (const std::string& value : settings.*member) {
                        joined += (joined.empty() ? "" : " ") + value;
                    }
                    return joined;
                } else if constexpr (std::is_same_v<T, bool>) {
                    return settings.*member ? "on" : "";
                } else {
                    return std::to_string(settings.*member);
                }
            },
            field);
    }

    // Reads one value (a flag takes none) into the settings.
    bool set(S& settings, const std::string& value, std::string& error) const {
        return std::visit(
            [&](auto member) {
                using T = std::decay_t<decltype(settings.*member)>;
                if constexpr (std::is_same_v<T, std::string>) {
                    if (check && !check(value, error)) {
                        return false;
                    }
                    settings.*member = value;
                } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
                    if (check && !check(value, error)) {
                        return false;
                    }
                    (settings.*member).push_back(value);
                } else if constexpr (std::is_same_v<T, bool>) {
                    settings.*member = true;
                } else {
                    long long number = 0;
                    if (!readNumber(name, value, low, high, number, error)) {
                        return false;
                    }
                    settings.*member = static_cast<T>(number);
                }
                return true;
            },
            field);
    }
};

// A program's options; --help, -h and --version are everyone's.
template <class S>
class OptionTable {
public:
    explicit OptionTable(std::vector<Option<S>> rows) : mRows(std::move(rows)) {}

    const std::vector<Option<S>>& rows() const { return mRows; }

    const Option<S>* find(const std::string& name) const {
        for (const Option<S>& row : mRows) {
            if (name == row.name) {
                return &row;
            }
        }
        return nullptr;
    }

    // Without pWords every argument must be an option. With it the others
    // are the program's words, in order; after the first word, an unknown
    // "--..." is a word too (a name may start so).
    Outcome parse(int argc, const char* const argv[], S& settings, std::string& error,
                  std::vector<std::string>* pWords = nullptr) const {
        for (int i = 1; i < argc; ++i) {
            const std::string argument = argv[i];
            if (argument == "--help" || argument == "-h") {
                return Outcome::HELP;
            }
            if (argument == "--version") {
                return Outcome::VERSION;
            }
            const Option<S>* pRow = find(argument);
            if (!pRow) {
                if (pWords && (argument.compare(0, 2, "--") != 0 || !pWords->empty())) {
                    pWords->push_back(argument);
                    continue;
                }
                error = "unknown option " + argument;
                return Outcome::FAILED;
            }
            if (pRow->isFlag()) {
                pRow->set(settings, "", error);
                continue;
            }
            if (i + 1 >= argc) {
                error = argument + " needs a value";
                return Outcome::FAILED;
            }
            if (!pRow->set(settings, argv[++i], error)) {
                return Outcome::FAILED;
            }
        }
        return Outcome::RUN;
    }

    // The default as --help says it: the note, else the value, "none" for
    // an empty text, "off" for a flag.
    std::string helpDefault(const Option<S>& row, const S& defaults) const {
        if (row.defaultNote) {
            std::string note = row.defaultNote;
            note.erase(std::remove(note.begin(), note.end(), '`'), note.end());
            return note;
        }
        std::string value = row.valueIn(defaults);
        return !value.empty() ? value : row.isFlag() ? "off" : "none";
    }

    // One line per option with its default, and --help's.
    std::string help(const S& defaults) const {
        std::vector<std::pair<std::string, std::string>> lines;
        for (const Option<S>& row : mRows) {
            lines.emplace_back(row.syntax(),
                               std::string(row.help) + " (default: " + helpDefault(row, defaults) + ")");
        }
        lines.emplace_back("--version", "the version and the build's commit");
        lines.emplace_back("--help", "this text");
        return alignedLines(lines);
    }

    // The first two cells of each row of the README's option table (option,
    // default): a value in backquotes, else the note, "—" for an empty text,
    // "off" for a flag.
    std::string documentedRows(const S& defaults) const {
        std::string rows;
        for (const Option<S>& row : mRows) {
            std::string value = row.valueIn(defaults);
            std::string shown = row.defaultNote  ? std::string(row.defaultNote)
                                : !value.empty() ? "`" + value + "`"
                                : row.isFlag()   ? "off"
                                                 : "—";
            rows += "| `" + row.syntax() + "` | " + shown + " |\n";
        }
        rows += "| `--version` |  |\n| `--help` |  |\n";
        return rows;
    }

private:
    std::vector<Option<S>> mRows;
};

}  // namespace Cli
}  // namespace Server
