// Runs recorded by the game itself, pushed to a server that plays each again
// (brindlemoor-replay) and takes only those that play to their numbers.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "App/Data/HeroList.h"
#include "App/Data/Replay.h"
#include "App/Data/Score.h"
#include "App/Data/User.h"
#include "App/Model/Base.h"
#include "App/Model/Ranking.h"
#include "App/Model/User.h"
#include "App/Scene/Action/Scene.h"
#include "App/Scene/Main/Scene.h"
#include "Engine/Network/HttpClient.h"
#include "Engine/Platform/View.h"
#include "Engine/Scene/Director.h"
#include "Hosts/Script/RunPlayer.h"
#include "Integration/ServerProcess.h"
#include "Library/Cipher/Base64.h"
#include "Library/Utility/Utility.h"
#include "Server/Tools/Admin.h"
#include "Support/EngineFixture.h"
#include "Support/EngineSingletonsGuard.h"
#include "Support/StoreFolder.h"

namespace {

using Kind = App::Data::Replay::Kind;

// Frames in which the player touches the screen; after them the run goes on untouched until it
// ends.
constexpr int PLAYED_FRAMES = 900;

// A finished run in two forms: numbers carries the encoded replay as the game would push it, and
// replay is the same recording decoded, which the forgeries can edit.
struct PlayedRun {
    App::Scene::Result::Data numbers;
    App::Data::Replay replay;
};

// Plays runs in this process and pushes them to a server process. Both work in one temporary
// folder, which lets the tests read the server's database directly.
class ReplayCheckTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::Director::getInstance()->getView()->setDesignResolutionSize(
            static_cast<float>(App::Scene::Main::SCREEN_WIDTH),
            static_cast<float>(App::Scene::Main::SCREEN_HEIGHT), Engine::ResolutionPolicy::FIXED_HEIGHT);
        ASSERT_FALSE(mFolder.path().empty());
        mSingletons.emplace(BRINDLEMOOR_RESOURCES_DIR, mFolder.path());
        Library::Utility::seedForTesting(26);
        std::string error;
        ASSERT_TRUE(IntegrationTest::ServerProcess::makeCertificates(error)) << error;
        // The CA file and the timeout belong to the client instance, so they are set after the old
        // one is gone. The certificates must exist by then, hence makeCertificates comes first.
        Engine::HttpClient::destroyInstance();
        Engine::HttpClient::getInstance()->setCaFile(IntegrationTest::ServerProcess::getCaFile());
        // Shorter than the 15 seconds settle waits, so a request that hangs fails as a timeout
        // while settle is still waiting for it.
        Engine::HttpClient::getInstance()->setTimeout(10.0);
        Engine::Scene* pRootScene = App::Scene::Main::Scene::createScene();
        ASSERT_NE(pRootScene, nullptr);
        Engine::Director::getInstance()->runWithScene(pRootScene);
    }

    // The client goes first, so no request is open when the server stops. The address is static
    // and would otherwise reach the next test. The singletons' guard is dropped last, after the
    // engine and the root scene.
    void TearDown() override {
        Engine::HttpClient::destroyInstance();
        mServer.stop();
        App::Model::Base::setServerAddress("");
        EngineFixture::TearDown();
        App::Scene::Main::Scene::resetInstanceForTesting();
        mSingletons.reset();
    }

    // May be called again within a test: the folder stays the same, so the new server finds the
    // database of the one before. The game's address is set after each start, from the URL of the
    // server now running.
    void startServer(const std::vector<std::string>& extra = {}) {
        std::vector<std::string> options = {"--time-scale", "100000", "--replays", BRINDLEMOOR_REPLAY_PROGRAM,
                                            "--require-replays"};
        options.insert(options.end(), extra.begin(), extra.end());
        std::string error;
        ASSERT_TRUE(mServer.start(mFolder.path(), options, error)) << error;
        App::Model::Base::setServerAddress(mServer.getUrl());
    }

    // Handles answers until no request is pending. A callback run by a frame may send the next
    // request, so the count is read anew each round; fifty rounds bound an exchange that never
    // ends. The last frame lets the scene act on what the final callbacks changed.
    void settle() {
        Engine::HttpClient* client = Engine::HttpClient::getInstance();
        for (int round = 0; client->getPendingCount() > 0 && round < 50; ++round) {
            client->waitForAnswer(15.0);
            frame();
        }
        frame();
    }

    // Signs up; the game's session and its player's number are then his.
    void signUp(const std::string& name) {
        bool isDone = false;
        App::Model::User::signup(name, [&isDone](App::Data::User* pUser) {
            App::Scene::Main::Scene::getInstance()->setGlobalUserData(pUser);
            isDone = true;
        });
        settle();
        // A fatal failure leaves this helper only; the calling test goes on.
        ASSERT_TRUE(isDone) << name;
    }

    // A run of the first hero played by the careful player for a while, then
    // left to its end, which is taken when offered.
    PlayedRun playRun() {
        App::Scene::Main::Scene* pRoot = App::Scene::Main::Scene::getInstance();
        App::Scene::Action::Scene* pAction = App::Scene::Action::Scene::create();
        // Keeps the scene alive after the run has left it, because the results are read from it
        // below. The release after that matches this.
        pAction->retain();
        pAction->setHero(App::Data::HeroList::at(0));
        pRoot->changeScene(pAction, false);
        pRoot->hideLoading();
        pAction->start();
        // Ends when the scene is left, when it holds to offer the end, or after 20000 frames, so a
        // run that never ends cannot hang the test.
        for (int frameNum = 0; frameNum < 20000 && !pAction->isLeft(); ++frameNum) {
            // Looked at before the player chooses, so a held run gets the END touch and no other
            // in that frame.
            if (pAction->isHeld()) {
                pAction->touch(Kind::END);
                break;
            }
            if (frameNum < PLAYED_FRAMES) {
                // Chosen from the state before the frame; a jump, an attack and a boost may all
                // fall into the same frame.
                const Hosts::RunPlayer::Touches touches = Hosts::RunPlayer::choose(*pAction);
                if (touches.isJump) pAction->touch(Kind::JUMP);
                if (touches.isAttack) pAction->touch(Kind::ATTACK);
                if (touches.isBoost) pAction->touch(Kind::BOOST);
            }
            frame();
        }
        PlayedRun run;
        run.numbers = pAction->getResultData();
        std::string error;
        // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
        EXPECT_TRUE(App::Data::Replay::decode(run.numbers.mReplay, run.replay, error)) << error;
        pAction->release();
        settle();
        return run;
    }

    // True when the server took it.
    bool push(const App::Scene::Result::Data& numbers, const std::string& replay) {
        // Fills the numbered scores in the order the ranking takes them; the hero goes along as
        // text in the fifth.
        App::Data::Score score;
        score.mScore1 = numbers.mScore;
        score.mScore2 = numbers.mDistance;
        score.mScore3 = numbers.mKillNum;
        score.mScore4 = numbers.mComboMax;
        score.mScore5 = std::to_string(numbers.mHeroId);
        // Stays false when no callback comes, which is how a refused push shows itself here.
        bool isTaken = false;
        App::Model::Ranking::push(&score, replay, [&isTaken](int64_t) { isTaken = true; });
        settle();
        // Puts away the popup of a refused push, so the next one starts without it.
        App::Scene::Main::Scene::getInstance()->hidePopup();
        return isTaken;
    }

    // Reads the rules straight from the server's database, oldest first, so back() is the newest
    // refusal. The file is opened read-only since the server is still using it. If it cannot be
    // opened the list is empty; the handle is closed in that case too, as SQLite requires.
    std::vector<std::string> auditedRules() const {
        std::vector<std::string> rules;
        sqlite3* pDatabase = nullptr;
        if (sqlite3_open_v2((mFolder.path() + "/server.db").c_str(), &pDatabase, SQLITE_OPEN_READONLY,
                            nullptr) == SQLITE_OK) {
            sqlite3_stmt* pStatement = nullptr;
            sqlite3_prepare_v2(pDatabase, "SELECT rule FROM refused_pushes ORDER BY id", -1, &pStatement,
                               nullptr);
            while (pStatement != nullptr && sqlite3_step(pStatement) == SQLITE_ROW) {
                // The text belongs to the statement and is gone after the next step, so it is
                // copied at once.
                rules.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(pStatement, 0)));
            }
            sqlite3_finalize(pStatement);
        }
        sqlite3_close(pDatabase);
        return rules;
    }

    // Members are destroyed in reverse order: the server goes before the folder that holds its
    // database.
    TestSupport::StoreFolder mFolder;
    std::optional<TestSupport::EngineSingletonsGuard> mSingletons;
    IntegrationTest::ServerProcess mServer;
};

// Index of the first touch of that kind, or the number of touches when there is none. Callers have
// to check for that before they use it as an index.
size_t firstOf(const App::Data::Replay& replay, Kind kind) {
    for (size_t i = 0; i < replay.touches.size(); ++i) {
        if (replay.touches[i].kind == kind) return i;
    }
    return replay.touches.size();
}

TEST_F(ReplayCheckTest, HonestRunsAreTakenAndForgedOnesAuditedAsReplay) {
    startServer();
    signUp("ほかのひと");
    // The other player's run comes first, so that the honest player is the one signed in for all
    // the pushes below.
    const PlayedRun other = playRun();
    signUp("りぷれい");
    const PlayedRun honest = playRun();
    ASSERT_GT(honest.numbers.mKillNum, 1);
    ASSERT_LT(firstOf(honest.replay, Kind::JUMP), honest.replay.touches.size());
    // The frame is unsigned: at frame 0 the case that moves the jump one frame earlier would wrap
    // around to a huge number.
    ASSERT_GT(honest.replay.touches[firstOf(honest.replay, Kind::JUMP)].frame, 0u);

    using Numbers = App::Scene::Result::Data;
    using Edit = std::function<void(Numbers&, App::Data::Replay&, std::string&)>;
    // An edit gets the numbers, the decoded replay and the encoded bytes, and changes what its
    // case is about; rule is what the server must write down for it.
    struct Case {
        const char* what;
        Edit edit;
        const char* rule;
    };
    const size_t jump = firstOf(honest.replay, Kind::JUMP);
    const std::vector<Case> cases = {
        {"score", [](Numbers& n, App::Data::Replay&, std::string&) { n.mScore += 10; }, "replay"},
        {"distance",
         [](Numbers& n, App::Data::Replay&, std::string&) {
             // The score grows along with the distance, so the forged numbers still fit each other
             // and the replay has to give them away.
             n.mDistance += 1;
             n.mScore += 1;
         },
         "replay"},
        {"kills", [](Numbers& n, App::Data::Replay&, std::string&) { n.mKillNum += 1; }, "replay"},
        {"combo", [](Numbers& n, App::Data::Replay&, std::string&) { n.mComboMax -= 1; }, "replay"},
        {"hero", [](Numbers& n, App::Data::Replay&, std::string&) { n.mHeroId = 2; }, "replay"},
        {"another player's run",
         [&other](Numbers& n, App::Data::Replay& r, std::string&) {
             // Numbers and replay fit each other here. The run is a real one, but another player
             // made it.
             n = other.numbers;
             r = other.replay;
         },
         "replay"},
        {"touch added",
         [jump](Numbers&, App::Data::Replay& r, std::string&) {
             // A second jump three frames after the first, placed right behind it in the list.
             App::Data::Replay::Touch added = r.touches[jump];
             added.frame += 3;
             r.touches.insert(r.touches.begin() + static_cast<long>(jump) + 1, added);
         },
         "replay"},
        {"touch removed",
         [jump](Numbers&, App::Data::Replay& r, std::string&) {
             r.touches.erase(r.touches.begin() + static_cast<long>(jump));
         },
         "replay"},
        {"touch a frame later",
         [jump](Numbers&, App::Data::Replay& r, std::string&) { r.touches[jump].frame += 1; }, "replay"},
        {"touch a frame earlier",
         [jump](Numbers&, App::Data::Replay& r, std::string&) { r.touches[jump].frame -= 1; }, "replay"},
        {"another version",
         [](Numbers&, App::Data::Replay& r, std::string&) { r.version = "0123456789abcdef"; },
         "replay-version"},
        {"damaged", [](Numbers&, App::Data::Replay&, std::string& bytes) { bytes[bytes.size() / 2] ^= 0x5a; },
         "replay"},
        {"truncated",
         [](Numbers&, App::Data::Replay&, std::string& bytes) { bytes.resize(bytes.size() / 2); }, "replay"},
        {"missing", [](Numbers&, App::Data::Replay&, std::string& bytes) { bytes.clear(); }, "replay"},
    };
    size_t audited = auditedRules().size();
    for (const Case& c : cases) {
        // Each case starts from fresh copies of the honest run, so edits do not add up and the
        // index of the jump stays right.
        Numbers numbers = honest.numbers;
        App::Data::Replay replay = honest.replay;
        std::string bytes;
        c.edit(numbers, replay, bytes);
        bytes = replay.encode();
        // Edits of the bytes themselves act on the encoded form.
        if (std::string(c.what) == "damaged" || std::string(c.what) == "truncated" ||
            std::string(c.what) == "missing") {
            c.edit(numbers, replay, bytes);
        }
        EXPECT_FALSE(push(numbers, bytes)) << c.what;
        const std::vector<std::string> rules = auditedRules();
        // Exactly one new entry for each refused push. Being fatal, it also makes sure that the
        // list has a last element for the next check.
        ASSERT_EQ(rules.size(), audited + 1) << c.what;
        EXPECT_EQ(rules.back(), c.rule) << c.what;
        audited = rules.size();
    }
    // The untouched run goes last: fourteen refusals before it must not keep the same player from
    // being taken, and it must leave no entry behind.
    EXPECT_TRUE(push(honest.numbers, honest.numbers.mReplay));
    EXPECT_EQ(auditedRules().size(), audited);

    // The operator reads the replay of the best run back, as pushed.
    const std::string db = mFolder.path() + "/server.db";
    // The array points into db, so that string has to outlive the call. The 6 passed to run is the
    // number of entries here.
    const char* const argv[] = {
        "brindlemoor-server-admin", "--db", db.c_str(), "replay", "りぷれい", "score"};
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(Server::Admin::run(6, argv, out, err), 0) << err.str();
    // Compared with the bytes the game pushed, so the server must have stored the recording
    // unchanged.
    EXPECT_EQ(out.str(), Library::Cipher::Base64::encode(honest.numbers.mReplay) + "\n");
}

// A worker still playing at the deadline is killed and replaced; its push is
// refused, and the server goes on taking the next one.
TEST_F(ReplayCheckTest, AReplayOverItsTimeIsRefusedAndTheWorkerReplaced) {
    // One worker with ten milliseconds for each replay, far too little for a run of hundreds of
    // frames.
    startServer({"--replay-milliseconds", "10", "--replay-workers", "1"});
    signUp("おそい");
    const PlayedRun run = playRun();
    EXPECT_FALSE(push(run.numbers, run.numbers.mReplay));
    ASSERT_FALSE(auditedRules().empty());
    EXPECT_EQ(auditedRules().back(), "replay");
    // Started again in the same folder with the usual time limit. The account is still in its
    // database, and the very run refused before is now taken, so nothing but the time stood
    // against it.
    startServer();
    EXPECT_TRUE(push(run.numbers, run.numbers.mReplay));
}

}  // namespace
