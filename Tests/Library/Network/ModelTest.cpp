/*
 * Sends requests through the network model to a small HTTP server on the loopback address and
 * checks both ends: what the server received and what the callback was handed. run() starts a
 * request and turns frames until nothing is pending, filling a Received that the tests then
 * inspect. The log is checked as well, since it must name a failure in every build but show
 * addresses and bodies in debug builds only. A failed exchange of whatever kind has to reach the
 * callback as a null document, exactly once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Engine/Network/HttpClient.h"
#include "Engine/Platform/FileUtils.h"
#include "Library/File/Json/Document.h"
#include "Library/Network/Http/Utility.h"
#include "Library/Network/Model.h"
#include "Library/Network/Url.h"
#include "Support/EngineFixture.h"
#include "Support/LogCapture.h"
#include "Support/LoopbackHttpServer.h"

namespace {

using Library::File::Json::Document;
using Library::Network::Url;
using TestSupport::LoopbackHttpServer;

// What the callback saw. The defaults differ from a good answer, so a callback that never ran
// can't pass for a success.
struct Received {
    int calls = 0;
    bool isNull = true;
    int result = 99;
    std::string text;
};

class NetworkModelTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The client is shared by the whole process; dropping it before and after each test keeps
        // requests and settings from leaking into the next.
        Engine::HttpClient::destroyInstance();
        Engine::FileUtils::getInstance().setWritablePath("");
    }
    void TearDown() override {
        Engine::HttpClient::destroyInstance();
        Engine::FileUtils::getInstance().setWritablePath(".");
        EngineFixture::TearDown();
    }

    // Returns once no request is pending. The callback writes into received by reference, so that
    // object must outlive the call.
    void run(const Url& url, Received& received) {
        Library::Network::Model::connect(&url, [&received](Document* document) {
            // Counted rather than flagged, so that a second call for the same request would show.
            ++received.calls;
            received.isNull = document == nullptr;
            // The members are read only from a real document; after a failure result stays 99 and
            // text stays empty.
            if (document != nullptr) {
                received.result = document->getMember("result").getInt();
                received.text = document->getMember("text").getString();
            }
        });
        Engine::HttpClient* client = Engine::HttpClient::getInstance();
        while (client->getPendingCount() > 0) {
            // A failed ASSERT leaves only this function, and needs it to return void; the test
            // goes on with received as it stands.
            ASSERT_TRUE(client->waitForAnswer(10.0));
            frame();
        }
    }

    static LoopbackHttpServer::Handler answer(int status, const std::string& body) {
        // Status and body are captured by copy, because the handler is called after answer() has
        // returned.
        return [status, body](const LoopbackHttpServer::Request&) {
            LoopbackHttpServer::Reply reply;
            reply.status = status;
            reply.body = body;
            return reply;
        };
    }
};

TEST_F(NetworkModelTest, GetSendsParametersAsSegmentsAndHandsOnTheDocument) {
    LoopbackHttpServer server(answer(200, "{\"result\":0,\"text\":\"ok\"}"));
    Url url;
    url = (server.getBaseUrl() + "orvanesystem/").c_str();
    url += "api/rankings/get/";
    url.addParamInt(2);
    url.addParamInt64(20);
    url.addParamInt64(10);
    TestSupport::LogCapture log;
    Received received;
    run(url, received);

    EXPECT_EQ(received.calls, 1);
    ASSERT_FALSE(received.isNull);
    EXPECT_EQ(received.text, "ok");
    ASSERT_EQ(server.getRequests().size(), 1u);
    EXPECT_EQ(server.getRequests()[0].method, "GET");
    // The parameters follow the path in the order they were added, one segment each: 2, 20 and 10
    // become "2/20/10/".
    EXPECT_EQ(server.getRequests()[0].target, "/orvanesystem/api/rankings/get/2/20/10/");
    EXPECT_TRUE(log.contains("CONNECT_START:"));
    EXPECT_TRUE(log.contains("CONNECT_SUCCEEDED:"));
    // A good exchange writes debug lines only, which a release build drops.
    for (const TestSupport::LogCapture::Line& line : log.lines()) {
        // Checks every line captured during the exchange, so one new line of a higher priority on
        // the good path fails here.
        EXPECT_EQ(line.priority, Engine::Log::Priority::DEBUG) << line.message;
    }
    // The full address and the body are debug-build lines only.
    EXPECT_EQ(log.contains("/get/2/20/10/"), Library::Network::Http::Utility::isDebugLog());
    // Compares both ways: the body must be in the log when debug logging is on and must be absent
    // when it is off.
    EXPECT_EQ(log.contains("\"text\":\"ok\""), Library::Network::Http::Utility::isDebugLog());
}

TEST_F(NetworkModelTest, PostSendsTheNumberedBodyToTheBareAddress) {
    LoopbackHttpServer server(answer(200, "{\"result\":0}"));
    Url url;
    // Given without a closing slash; the request target below has one all the same.
    url = (server.getBaseUrl() + "orvanesystem/api/gamers/setmessage").c_str();
    url.setConnectTypePost();
    url.addParamInt(2);
    // These three bytes are "+/+/" in standard Base64. Slashes are sent as dashes, which gives the
    // "+-+-" expected in the body, with the plus signs not percent-encoded.
    url.addParamString(std::string("\xFB\xFF\xBF"));
    TestSupport::LogCapture log;
    Received received;
    run(url, received);

    EXPECT_EQ(received.calls, 1);
    EXPECT_EQ(received.result, 0);
    ASSERT_EQ(server.getRequests().size(), 1u);
    EXPECT_EQ(server.getRequests()[0].method, "POST");
    EXPECT_EQ(server.getRequests()[0].target, "/orvanesystem/api/gamers/setmessage/");
    // The names come from the position, counted from 0, and the values stay out of the address.
    EXPECT_EQ(server.getRequests()[0].body, "param0=2&param1=+-+-");
    EXPECT_EQ(log.contains("POST_PARAM param0=2&param1=+-+-"), Library::Network::Http::Utility::isDebugLog());
}

// A status other than 2xx, or a declared type other than JSON, is a failed
// exchange whatever the body says: a success body included.
struct FailedAnswerCase {
    // Also the last part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* label;
    int status;
    // Complete header lines, each with its own line end; empty when the case declares no type.
    const char* headers;
    const char* body;
};

// Prints the label, as gtest would otherwise dump the struct's bytes, pointers included, which can
// change from run to run.
void PrintTo(const FailedAnswerCase& c, std::ostream* os) { *os << c.label; }

class NetworkModelFailedAnswerTest : public NetworkModelTest,
                                     public ::testing::WithParamInterface<FailedAnswerCase> {};

TEST_P(NetworkModelFailedAnswerTest, IsHandedOnAsNullWhateverItsBodySays) {
    const FailedAnswerCase& c = GetParam();
    // Capturing by reference is enough: gtest keeps the parameter alive for the whole test, longer
    // than this server.
    LoopbackHttpServer server([&c](const LoopbackHttpServer::Request&) {
        LoopbackHttpServer::Reply reply;
        reply.status = c.status;
        reply.extraHeaders = c.headers;
        reply.body = c.body;
        return reply;
    });
    Url url;
    url = server.getBaseUrl().c_str();
    TestSupport::LogCapture log;
    Received received;
    run(url, received);
    EXPECT_EQ(received.calls, 1);
    EXPECT_TRUE(received.isNull);
    EXPECT_TRUE(log.contains("CONNECT_FAILED:"));
    // The code logged is the HTTP status, not the result in the body: 429 for the case whose body
    // says -2.
    EXPECT_TRUE(log.contains("ERROR_CODE " + std::to_string(c.status)));
    EXPECT_FALSE(log.contains("CONNECT_SUCCEEDED:"));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, NetworkModelFailedAnswerTest,
    ::testing::Values(
        FailedAnswerCase{"ServerErrorSayingSuccess", 500, "Content-Type: application/json\r\n",
                         "{\"result\":0}"},
        FailedAnswerCase{"RedirectSayingSuccess", 302, "Location: /elsewhere\r\n", "{\"result\":0}"},
        FailedAnswerCase{"TooManyWithTheServersResult", 429,
                         "Content-Type: application/json; charset=utf-8\r\n", "{\"result\":-2}"},
        FailedAnswerCase{"NoOperationWithTheServersResult", 404, "", "{\"result\":-3}"},
        FailedAnswerCase{"ImageSayingSuccess", 200, "Content-Type: image/png\r\n", "{\"result\":0}"},
        FailedAnswerCase{"PageSayingSuccess", 200, "Content-Type: text/html\r\n", "{\"result\":0}"}),
    [](const ::testing::TestParamInfo<FailedAnswerCase>& tested) { return tested.param.label; });

// The server's own type, and others of JSON, are read.
TEST_F(NetworkModelTest, AJsonTypeWithParametersOrASuffixIsRead) {
    // Covers a parameter after the type, capital letters, and a "+json" suffix on another type.
    for (const char* type :
         {"application/json; charset=utf-8", "Application/JSON", "application/problem+json"}) {
        LoopbackHttpServer server([type](const LoopbackHttpServer::Request&) {
            LoopbackHttpServer::Reply reply;
            reply.extraHeaders = std::string("Content-Type: ") + type + "\r\n";
            reply.body = "{\"result\":0,\"text\":\"ok\"}";
            return reply;
        });
        Url url;
        url = server.getBaseUrl().c_str();
        // Fresh for each type, so an answer from the round before can't satisfy the checks.
        Received received;
        run(url, received);
        EXPECT_FALSE(received.isNull) << type;
        EXPECT_EQ(received.text, "ok") << type;
    }
}

TEST_F(NetworkModelTest, LostConnectionCallsBackOnceWithNullAfterTheThreeFailureLines) {
    int port = 0;
    {
        // Lives just long enough to give a port number; once the block ends nothing listens there,
        // and the connection is refused.
        LoopbackHttpServer gone(answer(200, "{}"));
        port = gone.getPort();
    }
    Url url;
    url = ("http://127.0.0.1:" + std::to_string(port) + "/orvanesystem/").c_str();
    TestSupport::LogCapture log;
    Received received;
    run(url, received);

    EXPECT_EQ(received.calls, 1);
    EXPECT_TRUE(received.isNull);
    std::vector<std::string> messages;
    for (const TestSupport::LogCapture::Line& line : log.lines()) messages.push_back(line.message);
    auto failed = std::find(messages.begin(), messages.end(), "CONNECT_FAILED:");
    ASSERT_NE(failed, messages.end());
    // Makes sure that failed[1] and failed[2] exist before they are read.
    ASSERT_GE(messages.end() - failed, 3);
    // No answer came, so there is no HTTP status to report and the code is 0.
    EXPECT_EQ(failed[1], "ERROR_CODE 0");
    EXPECT_EQ(failed[2].rfind("ERROR_MESSAGE ", 0), 0u);
    // Longer than the bare prefix, so some reason must follow; its wording is left open.
    EXPECT_GT(failed[2].size(), std::string("ERROR_MESSAGE ").size());
    // A failure stays in a release build's log.
    const size_t first = static_cast<size_t>(failed - messages.begin());
    for (size_t i = first; i < first + 3; ++i) {
        // messages was copied line by line from the log, so the same index finds the priority of
        // the same line.
        EXPECT_EQ(log.lines()[i].priority, Engine::Log::Priority::INFO) << messages[i];
    }
}

// Answers that arrive but are not one JSON object are handled like a lost
// connection rather than read as a success with every member missing.
class NetworkModelNotObjectTest : public NetworkModelTest,
                                  public ::testing::WithParamInterface<const char*> {};

TEST_P(NetworkModelNotObjectTest, IsHandedOnAsNull) {
    LoopbackHttpServer server(answer(502, GetParam()));
    Url url;
    url = server.getBaseUrl().c_str();
    TestSupport::LogCapture log;
    Received received;
    run(url, received);
    EXPECT_EQ(received.calls, 1);
    EXPECT_TRUE(received.isNull);
    EXPECT_TRUE(log.contains("CONNECT_FAILED:"));
    EXPECT_TRUE(log.contains("ERROR_CODE 502"));
}

// The log says what came instead of the game's JSON (status, type, size)
// without copying the body's text into it.
TEST_F(NetworkModelTest, AnAnswerThatIsNotTheGamesJsonIsLoggedByItsTypeAndSize) {
    LoopbackHttpServer server([](const LoopbackHttpServer::Request&) {
        LoopbackHttpServer::Reply reply;
        // 23 characters, the size the log line must give. The status isn't set, and the reply goes
        // out as 200.
        reply.body = "PNGsecret-looking-bytes";
        reply.extraHeaders = "Content-Type: image/png\r\n";
        return reply;
    });
    Url url;
    url = server.getBaseUrl().c_str();
    TestSupport::LogCapture log;
    Received received;
    run(url, received);
    EXPECT_TRUE(received.isNull);
    EXPECT_TRUE(log.contains("ERROR_CODE 200"));
    EXPECT_TRUE(log.contains(
        "ERROR_MESSAGE the body (23 bytes of image/png) did not parse as the game's JSON object"));
    // Looks for a piece from the middle of the body, so a partial copy in the log would be noticed
    // too.
    EXPECT_FALSE(log.contains("secret-looking"));
}

// In order: nothing at all, a page, an array, a bare number, an object cut short, and a whole
// object with text after it. The last shows that a valid beginning is not enough.
INSTANTIATE_TEST_SUITE_P(Bodies, NetworkModelNotObjectTest,
                         ::testing::Values("", "<html><body>Bad Gateway</body></html>", "[1,2]", "0",
                                           "{\"result\":0", "{\"result\":0} trailing"));

}  // namespace
