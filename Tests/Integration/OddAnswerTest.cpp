// Answers the reference server never gives, from a stand-in on loopback:
// a server stuck on "session disabled", a login that fails, bodies that are
// not one JSON object or an object without "result". Each ends in the connection-error popup, once, with
// no callback and no endless re-login.
#include <string>
#include <vector>

#include "App/Model/User.h"
#include "Integration/GameServerFixture.h"
#include "Support/LoopbackHttpServer.h"

namespace {

using App::Scene::Main::UI_POPUP_LABEL_CONNECT_ERROR;
using TestSupport::LoopbackHttpServer;

struct OddCase {
    const char* label;
    std::string readAnswer;   // to api/gamers/getcounter/
    std::string loginAnswer;  // to api/gamers/login/
    // The paths asked, in order.
    std::vector<std::string> requests;
};

void PrintTo(const OddCase& c, std::ostream* os) { *os << c.label; }

class OddAnswerTest : public IntegrationTest::GameServerFixture,
                      public ::testing::WithParamInterface<OddCase> {};

TEST_P(OddAnswerTest, EndsInTheConnectionErrorPopupWithoutCallback) {
    const OddCase& c = GetParam();
    LoopbackHttpServer server([&c](const LoopbackHttpServer::Request& request) {
        LoopbackHttpServer::Reply reply;
        reply.body =
            request.target.find("/api/gamers/login/") != std::string::npos ? c.loginAnswer : c.readAnswer;
        return reply;
    });
    pointAt(server.getBaseUrl());
    App::Data::User account;
    account.mUuid = "0f8c3a52-7d1e-4b6a-9c2d-5e4f3a2b1c0d";
    root()->setGlobalUserData(&account);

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
        size_t end = target.find('/', target.find('/', at + 5) + 1);
        paths.push_back(target.substr(at + 1, end - at));
    }
    EXPECT_EQ(paths, c.requests);
}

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
                      OddCase{"TruncatedObject", "{\"result\":0,\"val", "", {"api/gamers/getcounter/"}}),
    [](const ::testing::TestParamInfo<OddCase>& info) { return info.param.label; });

}  // namespace
