/*
 * Checks how a host starts and ends the game, and how its command line is read. The session tests
 * give GameSession a small package written to a scratch folder, then look at the process-wide
 * objects it sets up: the file helper, the HTTP client, the director and the root scene. Because
 * those outlive a test, sessions are stopped or destroyed before the fixture's teardown resets the
 * server address and the client. The option tests need no game: they run tables of values through
 * the parser and hold the README and the usage texts against one list, documentedRows().
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "App/Model/Base.h"
#include "App/Scene/Logo/Scene.h"
#include "App/Scene/Main/RootSceneFixture.h"
#include "App/Scene/Main/Scene.h"
#include "Engine/Network/HttpClient.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Scene/Director.h"
#include "Hosts/Common/GameSession.h"
#include "Hosts/Common/HostOptions.h"
#include "Support/StoreFolder.h"

using Hosts::GameSession;
using Hosts::HostOptions;

namespace {

class GameSessionTest : public ::testing::Test {
protected:
    // Writes just two layouts, enough for the root scene and the logo scene to come up. The save
    // folder is only named here, not made.
    void SetUp() override {
        ASSERT_FALSE(mFolder.path().empty());
        mResources = mFolder.file("res");
        TestSupport::SoundFiles::write(mResources, "Ui/Layer/Frame.csb", TestSupport::frameLayout());
        TestSupport::SoundFiles::write(mResources, "Ui/Layer/Orvane.csb", TestSupport::logoLayout());
        mOptions.resourceDirectory = mResources;
        mOptions.saveDirectory = mFolder.file("save/device");
        mOptions.scriptFile = "unused.script";
    }
    // Runs after the test body's sessions are destroyed. The address and the client are shared by
    // the whole process, so without this the next test would inherit them.
    void TearDown() override {
        App::Model::Base::setServerAddress("");
        Engine::HttpClient::destroyInstance();
    }

    TestSupport::StoreFolder mFolder;
    std::string mResources;
    HostOptions mOptions;
};

}  // namespace

TEST_F(GameSessionTest, StartLaunchesTheGameWithTheHostSettings) {
    std::string ca = mFolder.file("ca.pem");
    // The file only has to be readable for start to succeed; its text is no certificate, and no
    // request is expected to need one here.
    std::ofstream(ca) << "not checked before the first request\n";
    mOptions.serverUrl = "https://127.0.0.1:9/";
    mOptions.caFile = ca;
    mOptions.timeoutSeconds = 4;

    GameSession session(mOptions);
    std::string error;
    ASSERT_TRUE(session.start(Engine::Size(1280, 720), error)) << error;
    EXPECT_EQ(Engine::FileUtils::getInstance().getWritablePath(), mOptions.saveDirectory);
    // The host gives only the server's root; the model is expected to add its own path after it.
    EXPECT_EQ(App::Model::Base::getServerUrl(), "https://127.0.0.1:9/orvanesystem/");
    Engine::HttpClient* pClient = Engine::HttpClient::getInstance();
    EXPECT_EQ(pClient->getCaFile(), ca);
    EXPECT_EQ(pClient->getCookieFilename(), mOptions.saveDirectory + "/cookies.txt");
    EXPECT_DOUBLE_EQ(pClient->getTimeout(), 4.0);

    App::Scene::Main::Scene* pRoot = App::Scene::Main::Scene::getInstance();
    ASSERT_NE(pRoot, nullptr);
    EXPECT_EQ(pRoot->getParent(), Engine::Director::getInstance()->getRunningScene());
    // An assertion rather than an expectation, since the next line indexes the list and an empty
    // one would be read out of bounds.
    ASSERT_EQ(pRoot->getSceneList().size(), 1u);
    EXPECT_NE(dynamic_cast<App::Scene::Logo::Scene*>(pRoot->getSceneList()[0]), nullptr);

    session.enterBackground();
    EXPECT_FALSE(Engine::Director::getInstance()->isAnimating());
    session.enterForeground();
    EXPECT_TRUE(Engine::Director::getInstance()->isAnimating());

    // A session ended leaves nothing behind: the next one starts afresh.
    session.stop();
    EXPECT_EQ(App::Scene::Main::Scene::getInstance(), nullptr);
    EXPECT_EQ(Engine::Director::getInstance()->getRunningScene(), nullptr);
    // The stopped session is still in scope, so this also shows that a second one can start beside
    // it. It is destroyed first, being declared later.
    GameSession next(mOptions);
    ASSERT_TRUE(next.start(Engine::Size(1280, 720), error)) << error;
    EXPECT_NE(App::Scene::Main::Scene::getInstance(), nullptr);
}

TEST_F(GameSessionTest, StartRefusesWhatCannotWorkWithAClearMessage) {
    struct Case {
        const char* name;
        // Spoils one setting of an otherwise good set, so the message can be traced to that
        // setting alone. The lambdas capture nothing, which lets them convert to plain function
        // pointers.
        void (*change)(HostOptions& options, const std::string& folder);
        const char* message;
    };
    // The last case names a folder that exists but keeps its layouts one level down, under "res".
    // It therefore gets past the folder check and fails later, with a different message.
    const Case cases[] = {
        {"no package", [](HostOptions& o, const std::string& f) { o.resourceDirectory = f + "/none"; },
         "resource folder not found"},
        {"unreadable authority", [](HostOptions& o, const std::string& f) { o.caFile = f + "/none.pem"; },
         "certificate authority file not readable"},
        {"package without the root layout",
         [](HostOptions& o, const std::string& f) { o.resourceDirectory = f; }, "the game could not start"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostOptions options = mOptions;
        c.change(options, mFolder.path());
        GameSession session(options);
        std::string error;
        EXPECT_FALSE(session.start(Engine::Size(1280, 720), error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // Stopping after a refused start must be harmless, and no root scene may be left for the
        // next case to find.
        session.stop();
        EXPECT_EQ(App::Scene::Main::Scene::getInstance(), nullptr);
    }
}

TEST_F(GameSessionTest, DemoNeedsNoPackage) {
    // The same kind of missing folder makes an ordinary start fail, so success here comes from the
    // demo flag. A scene runs, but not the game's root scene.
    mOptions.resourceDirectory = mFolder.file("none");
    mOptions.isDemo = true;
    GameSession session(mOptions);
    std::string error;
    ASSERT_TRUE(session.start(Engine::Size(1280, 720), error)) << error;
    EXPECT_NE(Engine::Director::getInstance()->getRunningScene(), nullptr);
    EXPECT_EQ(App::Scene::Main::Scene::getInstance(), nullptr);
}

TEST(HostOptionsTest, WindowIsWidthByHeightInPixelsOnBothHosts) {
    struct Case {
        const char* value;
        bool isAccepted;
        int width;
        int height;
    };
    // 64 is accepted and 63 refused, which fixes the lower bound. "24OOx1080" holds two letters O,
    // and "2400x1080x2" has text left over after a good size: both must be refused, not read in
    // part.
    const Case cases[] = {{"2400x1080", true, 2400, 1080}, {"960x720", true, 960, 720},
                          {"64x64", true, 64, 64},         {"63x720", false, 0, 0},
                          {"2400", false, 0, 0},           {"2400x", false, 0, 0},
                          {"x1080", false, 0, 0},          {"24OOx1080", false, 0, 0},
                          {"2400x1080x2", false, 0, 0},    {"99999x1080", false, 0, 0}};
    for (bool isDesktop : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.value) + (isDesktop ? " desktop" : " headless"));
            // argv needs writable characters, so the arguments live in strings that outlast the
            // parse call.
            std::string program = "host", flag = "--window", value = c.value, script = "a.script";
            char* argv[] = {program.data(), flag.data(), value.data(), script.data()};
            HostOptions options;
            std::string error;
            // The desktop host gets three arguments, leaving the script out; the headless one gets
            // all four.
            EXPECT_EQ(options.parse(isDesktop ? 3 : 4, argv, isDesktop, error), c.isAccepted) << error;
            if (c.isAccepted) {
                EXPECT_EQ(options.windowWidth, c.width);
                EXPECT_EQ(options.windowHeight, c.height);
            } else {
                EXPECT_NE(error.find("--window"), std::string::npos) << error;
            }
        }
    }
}

TEST(HostOptionsTest, TimeoutIsAWholeNumberOfSecondsUpToTenMinutes) {
    struct Case {
        const char* value;
        bool isAccepted;
        int seconds;
    };
    // 1 and 600 are the accepted ends, 0 and 601 their refused neighbours. Fractions, negative
    // numbers and empty text are refused too.
    const Case cases[] = {{"1", true, 1},    {"600", true, 600}, {"0", false, 0}, {"601", false, 0},
                          {"2.5", false, 0}, {"-3", false, 0},   {"", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        std::string program = "host", flag = "--timeout", value = c.value, script = "a.script";
        char* argv[] = {program.data(), flag.data(), value.data(), script.data()};
        HostOptions options;
        std::string error;
        EXPECT_EQ(options.parse(4, argv, false, error), c.isAccepted) << error;
        if (c.isAccepted) {
            EXPECT_EQ(options.timeoutSeconds, c.seconds);
        } else {
            EXPECT_NE(error.find("--timeout"), std::string::npos) << error;
        }
    }
}

// The README's table of the hosts' options is the options' own table.
TEST(HostOptionsTest, TheReadmeListsEveryOptionWithItsDefaultAndHosts) {
    std::ifstream in(std::string(BRINDLEMOOR_SOURCE_DIR) + "/README.md");
    ASSERT_TRUE(in) << "README not found";
    std::string documented, line;
    bool isInTable = false;
    while (std::getline(in, line)) {
        if (line == "| Option | Default | Hosts | Meaning |") isInTable = true;
        // The first line after the heading that is not a table row ends the reading, so later
        // tables in the README are ignored.
        if (isInTable && (line.empty() || line[0] != '|')) break;
        if (!isInTable || line.compare(0, 4, "|---") == 0 || line.compare(0, 9, "| Option ") == 0) continue;
        // The first three cells, trimmed.
        std::string row = "|";
        size_t start = 1;
        // Drops the Meaning cell: "| `--x N` |  5 | both | Text |" becomes "| `--x N` | 5 | both
        // |". The search starts at 1 to pass the leading bar.
        for (int cell = 0; cell < 3; ++cell) {
            size_t end = line.find('|', start);
            std::string text = line.substr(start, end - start);
            text.erase(0, text.find_first_not_of(' '));
            // For a blank cell the search gives npos, and adding 1 wraps it to 0, so the text
            // simply stays empty.
            text.erase(text.find_last_not_of(' ') + 1);
            row += " " + text + " |";
            start = end + 1;
        }
        documented += row + "\n";
    }
    // One string comparison, so the order of the rows counts as well as their wording.
    EXPECT_EQ(documented, HostOptions::documentedRows());
}

TEST(HostOptionsTest, UsageGivesEachOptionOfTheHostItsDefault) {
    const std::string desktop = HostOptions::usage("brindlemoor", true);
    const std::string headless = HostOptions::usage("brindlemoor-headless", false);
    // rfind from position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(headless.rfind("usage: brindlemoor-headless [options] SCRIPT\n", 0), 0u) << headless;
    std::istringstream rows(HostOptions::documentedRows());
    for (std::string row; std::getline(rows, row);) {
        // "| `SYNTAX` | DEFAULT | HOSTS |"
        const size_t syntaxEnd = row.find("` | ");
        // With "| `--x N` | `5` | both |", the syntax starts at 3 and ends at 8, giving "--x N";
        // the default starts four further on, at 12, and loses its backquotes below.
        const std::string syntax = row.substr(3, syntaxEnd - 3);
        const size_t defaultEnd = row.find(" | ", syntaxEnd + 4);
        std::string value = row.substr(syntaxEnd + 4, defaultEnd - syntaxEnd - 4);
        const bool isDesktopOnly = row.compare(defaultEnd + 3, 7, "desktop") == 0;
        if (syntax == "--help" || syntax == "--version") continue;
        value.erase(std::remove(value.begin(), value.end(), '`'), value.end());
        // The table shows a dash where an option has no default, while the usage text says "none".
        value = value == "—" ? "none" : value;
        for (const std::string* usage : {&desktop, &headless}) {
            // The newline and indent tie the match to the start of a usage line, and the trailing
            // space keeps an option from matching a longer one that begins alike.
            const size_t at = usage->find("\n  " + syntax + " ");
            if (usage == &headless && isDesktopOnly) {
                EXPECT_EQ(at, std::string::npos) << syntax << " is the desktop's only";
                continue;
            }
            ASSERT_NE(at, std::string::npos) << syntax << " is missing from\n" << *usage;
            // Starts past the matched newline and runs to the next one, so the default is looked
            // for on this option's own line. On a last line without a newline, substr cuts the
            // oversized length to what remains.
            const std::string line = usage->substr(at + 1, usage->find('\n', at + 1) - at - 1);
            EXPECT_NE(line.find("(default: " + value + ")"), std::string::npos) << line;
        }
    }
}
