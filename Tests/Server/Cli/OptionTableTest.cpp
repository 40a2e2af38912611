// The option table every server program parses, documents and defaults by.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Server/Cli/OptionTable.h"

namespace ServerTest {

namespace {

// The initialisers are the defaults the table reports. The empty other and peers cover the case of
// having no default to show.
struct Settings {
    std::string path = "a.db";
    std::string other;
    int count = 3;
    // 64 bits wide, because --big goes up to 2 to the power of 40.
    int64_t big = 0;
    bool isLoud = false;
    std::vector<std::string> peers;
};

// The error is filled in even for a good value, so only the return value tells whether the check
// passed. Both --other and --peer use it, and the message names --other for either, so the list
// case looks only for "needs something".
bool isNotEmpty(const std::string& value, std::string& error) {
    error = "--other needs something";
    return !value.empty();
}

using Row = Server::Cli::Option<Settings>;

// Help and documentation list the rows in this order, then add --version and --help, which have no
// row here. The text after a row's meaning replaces its default when shown, as for --big; the
// nullptr for --other keeps the one from the settings. The LL matters: a plain int could not be
// shifted by 40.
const Server::Cli::OptionTable<Settings> TABLE({
    Row::text("--path", "FILE", &Settings::path, "where it is"),
    Row::text("--other", "TEXT", &Settings::other, "anything but empty", nullptr, isNotEmpty),
    Row::number("--count", "N", &Settings::count, 1, 9, "how many"),
    Row::number("--big", "N", &Settings::big, 0, 1LL << 40, "a large one", "as large as it gets"),
    Row::flag("--loud", &Settings::isLoud, "say more"),
    Row::list("--peer", "ADDR", &Settings::peers, "one more peer", isNotEmpty),
});

struct ParseCase {
    const char* label;
    std::vector<std::string> arguments;
    Server::Cli::Outcome outcome;
    const char* error;  // part of the error, when it fails
    // A null pointer means parse() gets no list for words, so a bare word is an error. An empty
    // string still passes a list.
    const char* words;  // the words, space-separated, when they are taken
    // The settings in the form describe() gives them; not looked at when the case fails.
    const char* settings;
};

// A space goes before each value, the first included, so the result can follow " peers" directly:
// b:2 and a:1 give " b:2 a:1".
std::string joined(const std::vector<std::string>& values) {
    std::string text;
    for (const std::string& value : values) {
        text += " " + value;
    }
    return text;
}

// Puts every field into one line, so a case also shows that options it did not name kept their
// defaults. An empty other leaves two spaces in a row, as in "a.db  3 0 quiet".
std::string describe(const Settings& s) {
    return s.path + " " + s.other + " " + std::to_string(s.count) + " " + std::to_string(s.big) + " " +
           (s.isLoud ? "loud" : "quiet") + (s.peers.empty() ? "" : " peers") + joined(s.peers);
}

class OptionTableParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(OptionTableParseTest, ReadsEachKindOrSaysWhatIsWrong) {
    const ParseCase& tested = GetParam();
    // As with a real command line, the first entry is the program's name and is not parsed. The
    // rest point into the case's own strings, which outlive the call.
    std::vector<const char*> argv = {"program"};
    for (const std::string& argument : tested.arguments) {
        argv.push_back(argument.c_str());
    }
    Settings settings;
    std::string error;
    std::vector<std::string> words;
    const bool isTakingWords = tested.words != nullptr;
    EXPECT_EQ(TABLE.parse(static_cast<int>(argv.size()), argv.data(), settings, error,
                          isTakingWords ? &words : nullptr),
              tested.outcome);
    // A failed parse is judged by its error alone; what it left in the settings and words is not
    // part of the test.
    if (tested.outcome == Server::Cli::Outcome::FAILED) {
        EXPECT_NE(error.find(tested.error), std::string::npos) << error;
        return;
    }
    EXPECT_EQ(describe(settings), tested.settings);
    if (isTakingWords) {
        // Built without a leading space, unlike the function joined(), whose name this local
        // hides.
        std::string joined;
        for (const std::string& word : words) {
            joined += (joined.empty() ? "" : " ") + word;
        }
        EXPECT_EQ(joined, tested.words);
    }
}

using Outcome = Server::Cli::Outcome;

// Arguments are read left to right and the first one that decides ends the parse: "-h --count x"
// is HELP, while "--count x -h" fails. Ranges include both ends, so 1099511627776 is taken and one
// more refused. Where words are accepted, the first word changes how unknown options are treated:
// after "ban", --weird-name and -x count as words while --loud is still an option, but --weird
// before any word is refused.
INSTANTIATE_TEST_SUITE_P(
    Table, OptionTableParseTest,
    ::testing::Values(
        ParseCase{"Nothing", {}, Outcome::RUN, "", nullptr, "a.db  3 0 quiet"},
        ParseCase{"EveryKind",
                  {"--loud", "--path", "b.db", "--count", "9", "--big", "1099511627776", "--other", "x"},
                  Outcome::RUN,
                  "",
                  nullptr,
                  "b.db x 9 1099511627776 loud"},
        ParseCase{
            "LastOneWins", {"--count", "2", "--count", "5"}, Outcome::RUN, "", nullptr, "a.db  5 0 quiet"},
        ParseCase{"ListTakesEachInTurn",
                  {"--peer", "b:2", "--count", "4", "--peer", "a:1"},
                  Outcome::RUN,
                  "",
                  nullptr,
                  "a.db  4 0 quiet peers b:2 a:1"},
        ParseCase{"CheckedListValue",
                  {"--peer", "a:1", "--peer", ""},
                  Outcome::FAILED,
                  "needs something",
                  nullptr,
                  ""},
        ParseCase{"BadValueBeforeHelp",
                  {"--count", "x", "-h"},
                  Outcome::FAILED,
                  "--count takes 1 to 9, not \"x\"",
                  nullptr,
                  ""},
        ParseCase{"HelpFirst", {"-h", "--count", "x"}, Outcome::HELP, "", nullptr, "a.db  3 0 quiet"},
        ParseCase{
            "VersionFirst", {"--version", "--count", "x"}, Outcome::VERSION, "", nullptr, "a.db  3 0 quiet"},
        ParseCase{
            "BelowRange", {"--count", "0"}, Outcome::FAILED, "--count takes 1 to 9, not \"0\"", nullptr, ""},
        ParseCase{"AboveRange",
                  {"--big", "1099511627777"},
                  Outcome::FAILED,
                  "--big takes 0 to 1099511627776",
                  nullptr,
                  ""},
        ParseCase{"TrailingText", {"--count", "5x"}, Outcome::FAILED, "not \"5x\"", nullptr, ""},
        ParseCase{"Empty", {"--count", ""}, Outcome::FAILED, "not \"\"", nullptr, ""},
        ParseCase{"Overflow", {"--big", "99999999999999999999"}, Outcome::FAILED, "--big takes", nullptr, ""},
        ParseCase{"NoValue", {"--path"}, Outcome::FAILED, "--path needs a value", nullptr, ""},
        ParseCase{"Unknown", {"--quiet"}, Outcome::FAILED, "unknown option --quiet", nullptr, ""},
        ParseCase{"AWordWhereNoneIsTaken", {"top"}, Outcome::FAILED, "unknown option top", nullptr, ""},
        ParseCase{"CheckedText", {"--other", ""}, Outcome::FAILED, "--other needs something", nullptr, ""},
        ParseCase{"WordsAroundOptions",
                  {"ban", "--loud", "--weird-name", "-x"},
                  Outcome::RUN,
                  "",
                  "ban --weird-name -x",
                  "a.db  3 0 loud"},
        ParseCase{
            "UnknownBeforeAnyWord", {"--weird", "ban"}, Outcome::FAILED, "unknown option --weird", "", ""}),
    [](const ::testing::TestParamInfo<ParseCase>& tested) { return std::string(tested.param.label); });

TEST(OptionTableTest, HelpGivesEveryOptionItsDefaultFromTheSettings) {
    Settings defaults;
    // Differs from the initialiser's 3, so the help must take the value from the settings it is
    // given.
    defaults.count = 7;
    std::istringstream help(TABLE.help(defaults));
    std::vector<std::string> lines;
    // getline() drops the line ends, so the expected lines carry none.
    for (std::string line; std::getline(help, line);) {
        lines.push_back(line);
    }
    // Meanings line up two spaces after the longest name, "--other TEXT": its 12 characters get 2
    // spaces, the 11 of "--path FILE" get 3.
    const std::vector<std::string> expected = {
        "  --path FILE   where it is (default: a.db)",
        "  --other TEXT  anything but empty (default: none)",
        "  --count N     how many (default: 7)",
        "  --big N       a large one (default: as large as it gets)",
        "  --loud        say more (default: off)",
        "  --peer ADDR   one more peer (default: none)",
        "  --version     the version and the build's commit",
        "  --help        this text",
    };
    EXPECT_EQ(lines, expected);
}

TEST(OptionTableTest, DocumentedDefaultsQuoteValuesAndNameTheRest) {
    // Values taken from the settings stand in backquotes; "off" and a default given in words stay
    // bare. An empty text or list becomes a dash, while --version and --help, which have no
    // default, leave the cell blank.
    EXPECT_EQ(TABLE.documentedRows(Settings()),
              "| `--path FILE` | `a.db` |\n"
              "| `--other TEXT` | — |\n"
              "| `--count N` | `3` |\n"
              "| `--big N` | as large as it gets |\n"
              "| `--loud` | off |\n"
              "| `--peer ADDR` | — |\n"
              "| `--version` |  |\n"
              "| `--help` |  |\n");
}

}  // namespace

}  // namespace ServerTest
