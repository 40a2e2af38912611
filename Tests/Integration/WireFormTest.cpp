// What each server operation of the game puts on the wire, and what its
// callback receives, against a stand-in that records the requests.
#include <functional>
#include <string>
#include <vector>

#include "App/Data/App.h"
#include "App/Data/DateTime.h"
#include "App/Data/NgWordList.h"
#include "App/Data/Ranking.h"
#include "App/Data/Score.h"
#include "App/Data/User.h"
#include "App/Model/App.h"
#include "App/Model/Constant.h"
#include "App/Model/NgWord.h"
#include "App/Model/Point.h"
#include "App/Model/Ranking.h"
#include "App/Model/Time.h"
#include "App/Model/User.h"
#include "Integration/GameServerFixture.h"
#include "Library/Cipher/Base64.h"
#include "Support/LoopbackHttpServer.h"

namespace {

using Library::Cipher::Base64;
using TestSupport::LoopbackHttpServer;

// One answer that carries every member some operation reads.
const char* const ANSWER = R"({"result":0,"value":1500,"id":9007199254740993,
"gamer_number":123456789,"username":"hana","uuid":"0f8c3a52-7d1e-4b6a-9c2d-5e4f3a2b1c0d",
"content":"AP+/","datetime":"2026/12/23 09:30:05","timestamp":1798018205,"words":["ab","cd"],
"name":"Brindlemoor","version":3,
"ranking":[{"id":5,"name":"a","score1":900,"score2":1,"score3":2,"score4":3,"score5":"1","modified":"2026-12-01 10:00:00"},
           {"id":6,"name":"b","score1":800,"score2":1,"score3":2,"score4":3,"score5":"2","modified":"2026-12-01 10:00:00"}]})";

// The name "ranking" holds one object here and a list in ANSWER, so the two shapes cannot live in
// one answer.
const char* const SELF_RANK_ANSWER = R"({"result":0,"ranking":{"id":5,"rank":3,"name":"a","score1":900,
"score2":1,"score3":2,"score4":3,"score5":"1","modified":"2026-12-01 10:00:00"}})";

// One row: an operation to start, the single request it must send and the text its callback must
// leave behind. The strings are compared for equality, so even a missing final slash in the path
// fails the row.
struct WireCase {
    // Ends up in the test name through the lambda that closes the suite; gtest accepts letters,
    // digits and underscores there, without repeats.
    const char* label;
    // Starts the operation; the callback writes what it received into the text.
    std::function<void(std::string&)> start;
    // In the rows below a GET has an empty body and puts its arguments in the path, while a POST
    // carries them in the body as param0 and param1.
    std::string method;
    std::string path;  // after "/orvanesystem/"
    std::string body;
    // Built by the callback in start. Operations whose callback gets no value write "done", so an
    // empty text there means the callback never ran.
    std::string received;
};

void PrintTo(const WireCase& c, std::ostream* os) { *os << c.label; }

// GameServerFixture already brings the gtest base class, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second ::testing::Test base.
class WireFormTest : public IntegrationTest::GameServerFixture,
                     public ::testing::WithParamInterface<WireCase> {};

TEST_P(WireFormTest, SendsItsFormAndPassesOnWhatItReads) {
    const WireCase& c = GetParam();
    LoopbackHttpServer server([](const LoopbackHttpServer::Request& request) {
        LoopbackHttpServer::Reply reply;
        // A message is text, a counter a number: both come as "value".
        bool isMessage = request.target.find("/getmessage/") != std::string::npos;
        // The own entry is one object, with its rank.
        bool isSelfRank = request.target.find("/selfrank/") != std::string::npos;
        // Any other target gets the full ANSWER, even a wrong one: the operation has to pick out
        // its own members, and a wrong path shows up in the target check below.
        reply.body = isMessage ? "{\"result\":0,\"value\":\"aGk=\"}" : isSelfRank ? SELF_RANK_ANSWER : ANSWER;
        return reply;
    });
    // Has to precede start(), so that the request goes to the loopback server.
    pointAt(server.getBaseUrl());
    // The callback holds a reference to this local, so it has to run before the test body ends;
    // settle() stands between the start and the checks.
    std::string received;
    c.start(received);
    settle();

    std::vector<LoopbackHttpServer::Request> requests = server.getRequests();
    // Fails on a repeated request as well as on none, and guards requests[0].
    ASSERT_EQ(requests.size(), 1u);
    const LoopbackHttpServer::Request& request = requests[0];
    EXPECT_EQ(request.method, c.method);
    EXPECT_EQ(request.target, "/orvanesystem/" + c.path);
    EXPECT_EQ(request.body, c.body);
    EXPECT_EQ(received, c.received);
}

// APP_CODE as it stands in the signup and login paths. encode() writes '-' where standard Base64
// has '/', so the code stays one path segment.
std::string code() { return Base64::encode(App::Model::APP_CODE); }

// Gives name#rank:score1, such as "a#21:900". A null entry becomes the word "null", so it fails as
// a text mismatch instead of a crash.
std::string scoreText(const App::Data::Score* pScore) {
    return pScore == nullptr
               ? "null"
               : pScore->mName + "#" + std::to_string(pScore->mRank) + ":" + std::to_string(pScore->mScore1);
}

// An index goes out plus one: user counter 4 is sent as 5, message 1 as 2, ranking 2 as 3. Values,
// offsets and amounts are sent as given. The coins are the user counter with wire number 1.
// Point::use() puts its text in param0 and the amount in param1, the reverse of its C++ arguments.
INSTANTIATE_TEST_SUITE_P(
    Operations, WireFormTest,
    ::
        testing::
            Values(
                WireCase{"GetCoinNum",
                         [](std::string& out) {
                             App::Model::User::getCoinNum([&out](int v) { out = std::to_string(v); });
                         },
                         "GET", "api/gamers/getcounter/1/", "", "1500"},
                WireCase{
                    "SetCoinNum",
                    [](std::string& out) { App::Model::User::setCoinNum(1500, [&out] { out = "done"; }); },
                    "GET", "api/gamers/setcounter/1/1500/", "", "done"},
                WireCase{
                    "UserCounterIndexPlusOne",
                    [](std::string& out) { App::Model::User::setCounter(4, -7, [&out] { out = "done"; }); },
                    "GET", "api/gamers/setcounter/5/-7/", "", "done"},
                WireCase{"UserMessageByPost",
                         [](std::string& out) {
                             // The bytes FB FF BF are "+/+/" in standard Base64 and go out as
                             // "+-+-". The plus signs stand in the form body as they are, without
                             // percent encoding.
                             App::Model::User::setMessage(1, "\xFB\xFF\xBF", [&out] { out = "done"; });
                         },
                         "POST", "api/gamers/setmessage/", "param0=2&param1=+-+-", "done"},
                WireCase{"UserMessageAsReceived",
                         [](std::string& out) {
                             // The message is handed over still encoded: "aGk=" is "hi", and a
                             // caller that wants the text has to decode it.
                             App::Model::User::getMessage(0, [&out](const char* v) { out = v; });
                         },
                         "GET", "api/gamers/getmessage/1/", "", "aGk="},
                WireCase{"Signup",
                         [](std::string& out) {
                             // Code and name are encoded separately, each in its own path segment.
                             // The number, name and uuid checked here are those of ANSWER.
                             App::Model::User::signup("hana", [&out](App::Data::User* u) {
                                 out = std::to_string(u->mGamerNumber) + " " + u->mUserName + " " + u->mUuid;
                             });
                         },
                         "GET", "api/gamers/signup/" + code() + "/" + Base64::encode("hana") + "/", "",
                         "123456789 hana 0f8c3a52-7d1e-4b6a-9c2d-5e4f3a2b1c0d"},
                WireCase{"Login",
                         [](std::string& out) {
                             App::Data::User user;
                             // Nothing but the uuid is set, so the "hana" in the callback comes
                             // from the answer. The user is a local of this lambda, so login() has
                             // to take the uuid before it returns.
                             user.mUuid = "0f8c3a52-7d1e-4b6a-9c2d-5e4f3a2b1c0d";
                             App::Model::User::login(&user,
                                                     [&out](App::Data::User* u) { out = u->mUserName; });
                         },
                         "GET",
                         "api/gamers/login/" + code() + "/" +
                             Base64::encode("0f8c3a52-7d1e-4b6a-9c2d-5e4f3a2b1c0d") + "/",
                         "", "hana"},
                WireCase{"Push",
                         [](std::string& out) {
                             App::Data::Score score;
                             score.mScore1 = 980;
                             score.mScore2 = 678;
                             score.mScore3 = 9;
                             score.mScore4 = 4;
                             // The fifth score is text and travels encoded, "3" as "Mw=="; the
                             // other four go out as decimal numbers.
                             score.mScore5 = "3";
                             // The expected id is 2 to the 53rd plus one, which a double would
                             // round to 9007199254740992, so the row fails if the id passes
                             // through floating point.
                             App::Model::Ranking::push(&score,
                                                       [&out](int64_t id) { out = std::to_string(id); });
                         },
                         "GET", "api/rankings/push/980/678/9/4/Mw==/", "", "9007199254740993"},
                WireCase{"PushSendsTheLow32Bits",
                         [](std::string& out) {
                             App::Data::Score score;
                             // 0x100000005 is 4294967301; its low 32 bits are 5 and the upper part
                             // is dropped. Scores 2 to 4 are left unset and go out as 0.
                             score.mScore1 = INT64_C(0x100000005);
                             score.mScore5 = "1";
                             App::Model::Ranking::push(&score, [&out](int64_t) { out = "done"; });
                         },
                         "GET", "api/rankings/push/5/0/0/0/MQ==/", "", "done"},
                WireCase{"RankingPageNumbersFromTheOffset",
                         [](std::string& out) {
                             // The list in the answer has no ranks. They are counted from the
                             // offset: entry i gets 20 + i + 1, so the two entries become 21 and
                             // 22.
                             App::Model::Ranking::getRanking(1, 20, 10, [&out](const App::Data::Ranking* r) {
                                 for (int i = 0; i < r->getNum(); ++i) out += scoreText(r->at(i)) + " ";
                             });
                         },
                         "GET", "api/rankings/get/2/20/10/", "", "a#21:900 b#22:800 "},
                WireCase{"SelfRank",
                         [](std::string& out) {
                             // Here the rank is read from the answer. The 3 in the path is index 2
                             // plus one and equals that rank by coincidence.
                             App::Model::Ranking::getMyScore(2, [&out](const App::Data::Score* s) {
                                 out = s ? s->mName + "#" + std::to_string(s->mRank) : "null";
                             });
                         },
                         "GET", "api/rankings/selfrank/3/", "", "a#3"},
                WireCase{"AppCounter",
                         [](std::string& out) {
                             App::Model::App::getCounter(2, [&out](int v) { out = std::to_string(v); });
                         },
                         "GET", "api/applications/getcounter/3/", "", "1500"},
                WireCase{
                    "AppSetCounter",
                    [](std::string& out) { App::Model::App::setCounter(0, 12, [&out] { out = "done"; }); },
                    "GET", "api/applications/setcounter/1/12/", "", "done"},
                WireCase{
                    "AppMessageByPost",
                    [](std::string& out) { App::Model::App::setMessage(0, "hi", [&out] { out = "done"; }); },
                    "POST", "api/applications/setmessage/", "param0=1&param1=aGk=", "done"},
                WireCase{"AppData",
                         [](std::string& out) {
                             App::Model::App::getData([&out](App::Data::App* a) {
                                 out = a->mName + " " + std::to_string(a->mVersion);
                             });
                         },
                         "GET", "api/applications/info/", "", "Brindlemoor 3"},
                WireCase{"AppFileDecoded",
                         [](std::string& out) {
                             // Unlike a message, the file content is decoded before the callback:
                             // "AP+/" becomes the bytes 0, 255, 191. A zero byte can occur, so the
                             // data is not a C string.
                             App::Model::App::getFile("notice", [&out](const Engine::Data* d) {
                                 for (uint8_t b : *d) out += std::to_string(b) + " ";
                             });
                         },
                         "GET", "api/applications/getdata/" + Base64::encode("notice") + "/", "",
                         "0 255 191 "},
                WireCase{"Time",
                         [](std::string& out) {
                             // The answer gives the moment twice, as "datetime" and as
                             // "timestamp", and the two agree when read as UTC. Second 05 arrives
                             // as the number 5.
                             App::Model::Time::get([&out](const App::Data::DateTime* pTime) {
                                 out = std::to_string(pTime->mYear) + "/" + std::to_string(pTime->mSecond) +
                                       " " + std::to_string(pTime->mTimestamp);
                             });
                         },
                         "GET", "api/utils/nowtime/", "", "2026/5 1798018205"},
                WireCase{
                    "NgWords",
                    [](std::string& out) {
                        App::Model::NgWord::get([&out](const App::Data::NgWordList* l) {
                            for (const std::string& w : l->mWordList) out += w + ",";
                        });
                    },
                    "GET", "api/utils/getngword/", "", "ab,cd,"},
                WireCase{"PointCharge",
                         [](std::string& out) { App::Model::Point::charge(300, [&out] { out = "done"; }); },
                         "POST", "api/points/present/", "param0=300", "done"},
                WireCase{
                    "PointUseTextFirst",
                    [](std::string& out) { App::Model::Point::use(120, "revive", [&out] { out = "done"; }); },
                    "POST", "api/points/use/", "param0=" + Base64::encode("revive") + "&param1=120", "done"}),
    [](const ::testing::TestParamInfo<WireCase>& tested) { return tested.param.label; });

}  // namespace
