// Answers the reference server never gives, from a stand-in on loopback:
// a server stuck on "session disabled", a login that fails, bodies that are
// not one JSON object or an object without "result", a success body with a
// failure status or another type; and the server's own 429. Each ends in the
// connection-error popup, once, with no callback and no endless re-login.
#include <string>
#include <vector>

#include "App/Data/Score.h"
#include "App/Data/User.h"
#include "App/Model/Ranking.h"
#include "App/Model/User.h"
#include "Integration/GameServerFixture.h"
#include "Support/LoopbackHttpServer.h"

namespace {

using App::Scene::Main::UI_POPUP_LABEL_CONNECT_ERROR;
using TestSupport::LoopbackHttpServer;

// One row of the table. The last two fields have defaults, so a row that stops after its requests
// gets its read answered with status 200 and no extra headers.
struct OddCase {
    const char* label;
    std::string readAnswer;   // to api/gamers/getcounter/
    std::string loginAnswer;  // to api/gamers/login/
    // The paths asked, in order.
    std::vector<std::string> requests;
    // Of the read's answer.
    int readStatus = 200;
    // Raw header lines, each closed by its own \r\n as the rows below write them.
    const char* readHeaders = "";
};

// GoogleTest finds this by argument lookup and prints the label in a failure instead of a dump of
// the struct's bytes.
void PrintTo(const OddCase& c, std::ostream* os) { *os << c.label; }

// WithParamInterface rather than TestWithParam: the fixture already brings ::testing::Test, and a
// second copy of that base would not compile.
class OddAnswerTest : public IntegrationTest::GameServerFixture,
                      public ::testing::WithParamInterface<OddCase> {};

TEST_P(OddAnswerTest, EndsInTheConnectionErrorPopupWithoutCallback) {
    const OddCase& c = GetParam();
    LoopbackHttpServer server([&c](const LoopbackHttpServer::Request& request) {
        LoopbackHttpServer::Reply reply;
        // Whatever is not the login gets the read's answer, so a request to an unexpected path is
        // answered too and then shows up in the comparison of paths.
        bool isLogin = request.target.find("/api/gamers/login/") != std::string::npos;
        reply.body = isLogin ? c.loginAnswer : c.readAnswer;
        // A row's status and headers belong to the read alone; the login keeps the defaults of
        // Reply.
        if (!isLogin) {
            reply.status = c.readStatus;
            reply.extraHeaders = c.readHeaders;
        }
        return reply;
    });
    pointAt(server.getBaseUrl());
    App::Data::User account;
    // The game has an account before the read, since the rows with result -1 expect a login to
    // follow it.
    account.mUuid = "0f8c3a52-7d1e-4b6a-9c2d-5e4f3a2b1c0d";
    root()->setGlobalUserData(&account);

    // Shown by hand so that the check below means something: without it the spinner would be
    // absent whether or not the failed exchange took it down.
    root()->showSpinner();
    int calls = 0;
    App::Model::User::getCoinNum([&calls](int) { ++calls; });
    settle();

    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(isPopupShown(UI_POPUP_LABEL_CONNECT_ERROR));
    EXPECT_FALSE(isSpinnerShown());
    std::vector<std::string> paths;
    for (const LoopbackHttpServer::Request& request : server.getRequests()) {
        std::string target = request.target;
        // The path of the operation, without the parameters.
        size_t at = target.find("/api/");
        // Cuts the target after the second slash that follows "/api/". For
        // "/api/gamers/getcounter/..." at is 0, the search from 5 finds the slash at 11, the one
        // from 12 finds the slash at 22, and the 22 characters from 1 on are
        // "api/gamers/getcounter/".
        size_t end = target.find('/', target.find('/', at + 5) + 1);
        paths.push_back(target.substr(at + 1, end - at));
    }
    // The whole list is compared, so order and number count as well: one more login or one more
    // read than the row names fails here.
    EXPECT_EQ(paths, c.requests);
}

// With result -1 the game logs in and, if that succeeds, asks once more; a second -1 ends it, and
// a login that fails ends it before the second read. Rows with an empty login answer list no
// login, so that answer should never be asked for. The rows with status 500 and with image/png
// carry a body that would pass as five coins, so the status or the type alone has to turn them
// down. The labels become test names and must stay unique, made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, OddAnswerTest,
    ::testing::Values(OddCase{"SessionDisabledAgainAfterTheRenewal",
                              "{\"result\":-1}",
                              "{\"result\":0,\"uuid\":\"x\"}",
                              {"api/gamers/getcounter/", "api/gamers/login/", "api/gamers/getcounter/"}},
                      OddCase{"RenewingLoginAlsoDisabled",
                              "{\"result\":-1}",
                              "{\"result\":-1}",
                              {"api/gamers/getcounter/", "api/gamers/login/"}},
                      OddCase{"RenewingLoginRefused",
                              "{\"result\":-1}",
                              "{\"result\":-101}",
                              {"api/gamers/getcounter/", "api/gamers/login/"}},
                      OddCase{"ProxyErrorPage",
                              "<html><body>502 Bad Gateway</body></html>",
                              "",
                              {"api/gamers/getcounter/"}},
                      OddCase{"EmptyBody", "", "", {"api/gamers/getcounter/"}},
                      OddCase{"JsonArray", "[{\"result\":0,\"value\":5}]", "", {"api/gamers/getcounter/"}},
                      OddCase{"JsonNumber", "0", "", {"api/gamers/getcounter/"}},
                      OddCase{"ObjectWithoutResult", "{\"value\":5}", "", {"api/gamers/getcounter/"}},
                      OddCase{"TruncatedObject", "{\"result\":0,\"val", "", {"api/gamers/getcounter/"}},
                      OddCase{"ServerErrorSayingSuccess",
                              "{\"result\":0,\"value\":5}",
                              "",
                              {"api/gamers/getcounter/"},
                              500,
                              "Content-Type: application/json\r\n"},
                      OddCase{"ImageSayingSuccess",
                              "{\"result\":0,\"value\":5}",
                              "",
                              {"api/gamers/getcounter/"},
                              200,
                              "Content-Type: image/png\r\n"},
                      // The server's own refusals come with its result and a failure status.
                      OddCase{"TooManyFromTheServer",
                              "{\"result\":-2}",
                              "",
                              {"api/gamers/getcounter/"},
                              429,
                              "Content-Type: application/json; charset=utf-8\r\nRetry-After: 180\r\n"}),
    [](const ::testing::TestParamInfo<OddCase>& tested) { return tested.param.label; });

}  // namespace

// Successful answers that lack what the operation reads, or carry it with the
// wrong kind: a failed exchange, never a success with blank values.
namespace {

// One row: an answer and the operation that has to refuse it. A plain function pointer is enough
// for start, because the operations below capture nothing and get the counter as an argument.
struct IncompleteCase {
    const char* label;
    std::string answer;
    // Starts the operation; its callback adds one to the count.
    void (*start)(int& calls);
};

void PrintTo(const IncompleteCase& c, std::ostream* os) { *os << c.label; }

class IncompleteAnswerTest : public IntegrationTest::GameServerFixture,
                             public ::testing::WithParamInterface<IncompleteCase> {};

TEST_P(IncompleteAnswerTest, EndsInTheConnectionErrorPopupWithoutCallback) {
    const IncompleteCase& c = GetParam();
    LoopbackHttpServer server([&c](const LoopbackHttpServer::Request&) {
        LoopbackHttpServer::Reply reply;
        // The same body goes to every request, whatever its path.
        reply.body = c.answer;
        return reply;
    });
    pointAt(server.getBaseUrl());
    root()->showSpinner();
    int calls = 0;
    c.start(calls);
    settle();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(isPopupShown(UI_POPUP_LABEL_CONNECT_ERROR));
    EXPECT_FALSE(isSpinnerShown());
    // One request and no more: these answers must not set off a renewing login or a second try,
    // which would raise the number.
    EXPECT_EQ(server.getRequests().size(), 1u);
}

void signup(int& calls) {
    App::Model::User::signup("hana", [&calls](App::Data::User*) { ++calls; });
}
// The request names its account by uuid, yet the answer must bring a uuid as well: the row
// LoginWithoutUuid expects a failure although the game knows the one it sent.
void login(int& calls) {
    App::Data::User account;
    account.mUuid = "0f8c3a52-7d1e-4b6a-9c2d-5e4f3a2b1c0d";
    App::Model::User::login(&account, [&calls](App::Data::User*) { ++calls; });
}
void readCoins(int& calls) {
    App::Model::User::getCoinNum([&calls](int) { ++calls; });
}
// The score is not looked at, so a call with a null pointer would count as a callback too. An
// answer without the player's rank has to end in the popup, not in an empty score.
void readOwnRank(int& calls) {
    App::Model::Ranking::getMyScore(0, [&calls](const App::Data::Score*) { ++calls; });
}

// An entry complete but for its rank, so that the missing rank is what the row tests.
const char* const ENTRY_WITHOUT_RANK =
    R"({"id":5,"name":"a","score1":9,"score2":1,"score3":2,"score4":3,"score5":"1","modified":"2026-12-01 10:00:00"})";

// The numbers are chosen to look harmless once converted carelessly: 4294967296 is 2^32 and would
// become 0 coins if cut to 32 bits, and 7.5 would become gamer 7. ENTRY_WITHOUT_RANK is wrapped
// into {"result":0,"ranking":{...}}; the std::string at its front is needed because two character
// pointers cannot be added.
INSTANTIATE_TEST_SUITE_P(
    Cases, IncompleteAnswerTest,
    ::testing::Values(
        IncompleteCase{"SignupWithWrongKinds", R"({"result":0,"value":"lots","uuid":12,"gamer_number":"x"})",
                       &signup},
        IncompleteCase{"SignupWithAnEmptyUuid",
                       R"({"result":0,"gamer_number":7,"username":"hana","uuid":""})", &signup},
        IncompleteCase{"SignupWithoutName", R"({"result":0,"gamer_number":7,"uuid":"u-1"})", &signup},
        IncompleteCase{"SignupWithAFractionalNumber",
                       R"({"result":0,"gamer_number":7.5,"username":"hana","uuid":"u-1"})", &signup},
        IncompleteCase{"LoginWithoutUuid", R"({"result":0,"gamer_number":7,"username":"hana"})", &login},
        IncompleteCase{"ResultAsText", R"({"result":"0","value":5})", &readCoins},
        IncompleteCase{"CoinsMissing", R"({"result":0})", &readCoins},
        IncompleteCase{"CoinsAsText", R"({"result":0,"value":"5"})", &readCoins},
        IncompleteCase{"CoinsBeyondAnInt", R"({"result":0,"value":4294967296})", &readCoins},
        IncompleteCase{"OwnRankMissing", R"({"result":0})", &readOwnRank},
        IncompleteCase{"OwnEntryWithoutRank",
                       std::string(R"({"result":0,"ranking":)") + ENTRY_WITHOUT_RANK + "}", &readOwnRank},
        IncompleteCase{"OwnEntryAsAList", R"({"result":0,"ranking":[]})", &readOwnRank}),
    [](const ::testing::TestParamInfo<IncompleteCase>& tested) { return tested.param.label; });

}  // namespace
