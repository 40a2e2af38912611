// What no route or operation takes is told apart by its HTTP status (404 for
// no such path, 405 with Allow for a method it is not called by), in the one
// body the game reads as a failed exchange; an operation's own answers stay.
#include <string>

#include "Server/Http/HttpServer.h"
#include "Server/ServerFixture.h"

namespace ServerTest {

class FailureAnswerTest : public ServerFixture {
protected:
    httplib::Result send(const std::string& method, const std::string& path) {
        if (method == "GET") {
            return mpClient->Get(path);
        }
        if (method == "HEAD") {
            return mpClient->Head(path);
        }
        if (method == "POST") {
            return mpClient->Post(path, "", "application/x-www-form-urlencoded");
        }
        if (method == "PUT") {
            return mpClient->Put(path, "", "application/x-www-form-urlencoded");
        }
        return mpClient->Delete(path);
    }
};

TEST_F(FailureAnswerTest, NoRouteIs404AndAWrongMethodIs405WithAllow) {
    struct Case {
        const char* label;
        const char* method;
        std::string path;
        int status;
        const char* allow;  // "" when the answer carries no Allow
        int result;
    };
    const Case cases[] = {
        {"NoRoute", "GET", "/nowhere", 404, "", -3},
        {"NoRouteByPost", "POST", "/nowhere", 404, "", -3},
        {"Ping", "GET", "/ping", 200, "", 0},
        {"PingByPost", "POST", "/ping", 405, "GET", -3},
        {"PingByDelete", "DELETE", "/ping", 405, "GET", -3},
        {"ApiWithoutOperation", "GET", "/orvanesystem/", 404, "", -3},
        {"NoOperation", "GET", path("api/gamers/delete/", {"1"}), 404, "", -3},
        {"OperationPathLonger", "GET", "/orvanesystem/api/utils/nowtimes/", 404, "", -3},
        {"GetOperationByPost", "POST", path("api/utils/nowtime/"), 405, "GET", -3},
        {"GetOperationByPut", "PUT", path("api/gamers/getcounter/", {"1"}), 405, "GET", -3},
        {"GetOperationByDelete", "DELETE", path("api/gamers/signup/"), 405, "GET", -3},
        // The game's own answer for an operation called by GET that it sends by POST.
        {"PostOperationByGet", "GET", path("api/points/use/"), 200, "", -10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        httplib::Result answer = send(c.method, c.path);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, c.status);
        EXPECT_EQ(answer->get_header_value("Allow"), c.allow);
        EXPECT_EQ(answer->get_header_value("Content-Type"), "application/json; charset=utf-8");
        EXPECT_EQ(answer->body, "{\"result\":" + std::to_string(c.result) + "}");
        EXPECT_FALSE(answer->has_header("Set-Cookie"));
    }
}

TEST_F(FailureAnswerTest, AHeadOfAGetOnlyRouteIs405WithoutABody) {
    for (const std::string& target : {std::string("/ping"), path("api/utils/nowtime/")}) {
        SCOPED_TRACE(target);
        httplib::Result answer = send("HEAD", target);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 405);
        EXPECT_EQ(answer->get_header_value("Allow"), "GET");
        EXPECT_TRUE(answer->body.empty());
    }
}

}  // namespace ServerTest

// The front's own failures without an owner's body: Http alone, no game in it.
TEST(RouteTableFailureTest, WithoutABodyOfItsOwnerAFailureIsItsReasonInPlainText) {
    Server::RouteTable routes;
    routes.add("/page", Server::RouteTable::Match::EXACT, Server::RouteTable::Runs::ON_EVENT_LOOP,
               {"GET", "HEAD"}, [](const Server::HttpRequest&) { return Server::HttpReply(); });
    const Server::RouteTable::Route* route = routes.find("/page");
    ASSERT_NE(route, nullptr);
    EXPECT_TRUE(route->takes("HEAD"));
    EXPECT_FALSE(route->takes("POST"));

    Server::HttpReply notFound = routes.failure(404);
    EXPECT_EQ(notFound.status, 404);
    EXPECT_EQ(notFound.contentType, "text/plain; charset=utf-8");
    EXPECT_EQ(notFound.body, "Not Found\n");
    Server::HttpReply wrongMethod = routes.wrongMethod(*route);
    EXPECT_EQ(wrongMethod.status, 405);
    ASSERT_EQ(wrongMethod.headers.size(), 1u);
    EXPECT_EQ(wrongMethod.headers[0].first, "Allow");
    EXPECT_EQ(wrongMethod.headers[0].second, "GET, HEAD");

    routes.setFailureBody("application/json", "{}");
    EXPECT_EQ(routes.failure(413).body, "{}");
    EXPECT_EQ(routes.failure(413).contentType, "application/json");
}
