// The server's command line: its table of options against the README and
// its usage text, and the options with a rule of their own.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "Server/App/Options.h"
#include "Server/Cli/OptionsCheck.h"
#include "Server/ReadmeTable.h"
#include "Support/StoreFolder.h"

namespace ServerTest {

namespace {

// Only the first two columns are compared, so the wording under Meaning can change freely, while a
// new option or a changed default has to reach the README in the form documentedRows() gives it.
TEST(ServerOptionsTest, TheReadmeListsEveryOptionWithItsDefault) {
    EXPECT_EQ(readmeTable("Server/README.md", "## Options", "| Option | Default | Meaning |", 2),
              Server::Options::table().documentedRows(Server::Options::defaultConfig()))
        << "the README's table of options has these first two columns";
}

TEST(ServerOptionsTest, UsageListsEveryOptionWithItsDefault) {
    expectUsageListsEveryOption(Server::Options::table(), Server::Options::defaultConfig(),
                                Server::Options::usage());
}

struct Parsed {
    // On FAILED, error says why; the tests of accepted arguments read config instead.
    Server::Options::Outcome outcome;
    std::string error;
    Server::Config config;
};

Parsed parse(std::vector<std::string> arguments) {
    // The program's name fills argv[0], which the parser does not read as an option. The other
    // pointers lead into the strings of arguments, a copy owned by this call, so they stay valid
    // until parse() returns.
    std::vector<const char*> argv = {"brindlemoor-server"};
    for (const std::string& argument : arguments) {
        argv.push_back(argument.c_str());
    }
    // Config starts from the defaults because parse() writes into it: an option not given keeps
    // its default.
    Parsed parsed{Server::Options::Outcome::RUN, "", Server::Options::defaultConfig()};
    parsed.outcome =
        Server::Options::parse(static_cast<int>(argv.size()), argv.data(), parsed.config, parsed.error);
    return parsed;
}

TEST(ServerOptionsTest, ReadsEachFieldItsRowNames) {
    // The four numbers differ from each other, so a row tied to another row's field would show.
    // Port 0 is the lowest value the range allows, and the three flags take no value after them.
    Parsed parsed = parse({"--host", "::1", "--port", "0", "--db", "x.db", "--threads", "4", "--body-limit",
                           "2048", "--time-scale", "60", "--http", "--trust-pushes", "--verbose"});
    ASSERT_EQ(parsed.outcome, Server::Options::Outcome::RUN) << parsed.error;
    EXPECT_EQ(parsed.config.host, "::1");
    EXPECT_EQ(parsed.config.port, 0);
    EXPECT_EQ(parsed.config.dbPath, "x.db");
    EXPECT_EQ(parsed.config.threads, 4);
    EXPECT_EQ(parsed.config.bodyLimitBytes, 2048);
    EXPECT_EQ(parsed.config.timeScale, 60);
    EXPECT_TRUE(parsed.config.isHttp && parsed.config.isTrustingPushes && parsed.config.isVerbose);
}

TEST(ServerOptionsTest, RefusesWhatNoRunCouldUse) {
    TestSupport::StoreFolder dir;
    // The folder has no index.html while these cases run, which is what makes --web fail. "8443"
    // stands for a bare word, refused like an unknown option, and "--db" comes last so that
    // nothing follows it as a value.
    const struct {
        std::vector<std::string> arguments;
        const char* error;
    } cases[] = {
        // Zero threads is the default's "one a core", not something to ask for.
        {{"--threads", "0"}, "--threads takes 1 to 1024"},
        {{"--port", "65536"}, "--port takes 0 to 65535"},
        {{"--web", dir.path()}, "--web needs a folder holding index.html"},
        {{"8443"}, "unknown option 8443"},
        {{"--db"}, "--db needs a value"},
    };
    for (const auto& tested : cases) {
        Parsed parsed = parse(tested.arguments);
        EXPECT_EQ(parsed.outcome, Server::Options::Outcome::FAILED) << tested.error;
        EXPECT_NE(parsed.error.find(tested.error), std::string::npos) << parsed.error;
    }
    // Written only after the loop, since the same folder has to be refused first. The temporary
    // stream closes at the end of the statement, so the file is complete before parse() looks for
    // it.
    std::ofstream(dir.path() + "/index.html") << "<html></html>";
    EXPECT_EQ(parse({"--web", dir.path()}).config.webDir, dir.path());
}

}  // namespace

}  // namespace ServerTest
