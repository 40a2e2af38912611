/*
 * Drives the HTTP client against a loopback server in the same process and checks what reaches the
 * response callback and what reaches the server. A test queues a request through send(), which
 * ties the callback to an Outcome; the exchange is then waited for in real time, and a frame()
 * runs the callback. The client is a singleton, so the fixture replaces it around each test and
 * points the writable path at a temporary folder, which keeps cookies of one test out of the next.
 * Each server's handler picks the reply: a status, a body, extra headers or silence.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "Engine/Network/HttpClient.h"
#include "Engine/Network/HttpRequest.h"
#include "Engine/Network/HttpResponse.h"
#include "Engine/Platform/FileUtils.h"
#include "Support/EngineFixture.h"
#include "Support/LoopbackHttpServer.h"
#include "Support/TempDir.h"

namespace {

using Engine::HttpClient;
using Engine::HttpRequest;
using Engine::HttpResponse;
using TestSupport::LoopbackHttpServer;

// What the callback saw. The defaults differ from real results: a failed connection reports status
// 0, so -1 means that no callback ran. Calls are counted rather than flagged, so a second delivery
// shows up too.
struct Outcome {
    int calls = 0;
    bool isSucceed = false;
    long status = -1;
    std::string error;
    std::string body;
    bool isOnMainThread = false;
};

class HttpClientTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_FALSE(mTemp.path().empty());
        mFolder = mTemp.path();
        mOldWritable = Engine::FileUtils::getInstance().getWritablePath();
        Engine::FileUtils::getInstance().setWritablePath(mFolder);
        // An instance left from earlier code may hold cookies and settings, so a new one is made,
        // after the writable path has moved to the temporary folder where the cookie file goes.
        HttpClient::destroyInstance();
        mpClient = HttpClient::getInstance();
        mpClient->enableCookies(nullptr);
    }
    void TearDown() override {
        // The client goes while the writable path still names the temporary folder; the folder
        // itself outlasts this, being a member of the fixture.
        HttpClient::destroyInstance();
        Engine::FileUtils::getInstance().setWritablePath(mOldWritable);
        EngineFixture::TearDown();
    }

    // The callback keeps a reference to outcome, so outcome must live until the callback has run
    // or the client is destroyed. The body is used for POST only. Call this from the thread that
    // runs the frames, since its id is what isOnMainThread is compared with.
    void send(const std::string& url, HttpRequest::Type type, const std::string& body, Outcome& outcome) {
        HttpRequest* request = new HttpRequest();
        request->setUrl(url);
        request->setRequestType(type);
        if (type == HttpRequest::Type::POST) request->setRequestData(body.data(), body.size());
        std::thread::id mainThread = std::this_thread::get_id();
        request->setResponseCallback([&outcome, mainThread](HttpClient*, HttpResponse* response) {
            ++outcome.calls;
            outcome.isSucceed = response->isSucceed();
            outcome.status = response->getResponseCode();
            outcome.error = response->getErrorBuffer();
            outcome.body.assign(response->getResponseData()->begin(), response->getResponseData()->end());
            outcome.isOnMainThread = std::this_thread::get_id() == mainThread;
        });
        mpClient->send(request);
        // Gives up the reference held since new; from here the client has to keep the request
        // alive until it is answered.
        request->release();
    }

    // What the headless host does: real-time waits, then one frame each.
    void pump() {
        while (mpClient->getPendingCount() > 0) {
            // A failed assertion leaves only pump(), not the test that called it, so the
            // expectations after the call still run.
            ASSERT_TRUE(mpClient->waitForAnswer(10.0)) << "no answer within 10 s";
            frame();
        }
    }

    TestSupport::TempDir mTemp{"brindlemoor-http"};
    std::string mFolder;
    std::string mOldWritable;
    HttpClient* mpClient = nullptr;
};

// Success means that an answer came, whatever its status: a 404 gives isSucceed true, and the
// caller must look at the status itself.
TEST_F(HttpClientTest, AnswerWithAnErrorStatusCountsAsReceivedAndArrivesOnTheNextTick) {
    LoopbackHttpServer server([](const LoopbackHttpServer::Request&) {
        LoopbackHttpServer::Reply reply;
        reply.status = 404;
        reply.body = "{\"result\":-3}";
        return reply;
    });
    Outcome outcome;
    send(server.getBaseUrl() + "orvanesystem/api/utils/nowtime/", HttpRequest::Type::GET, "", outcome);
    EXPECT_EQ(mpClient->getPendingCount(), 1u);

    ASSERT_TRUE(mpClient->waitForAnswer(10.0));
    EXPECT_TRUE(mpClient->isAnswerReady());
    EXPECT_EQ(outcome.calls, 0) << "callbacks run only in a director tick";
    frame();

    EXPECT_EQ(outcome.calls, 1);
    EXPECT_TRUE(outcome.isOnMainThread);
    EXPECT_TRUE(outcome.isSucceed);
    EXPECT_EQ(outcome.status, 404);
    EXPECT_EQ(outcome.body, "{\"result\":-3}");
    EXPECT_EQ(mpClient->getPendingCount(), 0u);
    // Fatal, because the next lines index the first request.
    ASSERT_EQ(server.getRequests().size(), 1u);
    EXPECT_EQ(server.getRequests()[0].method, "GET");
    EXPECT_EQ(server.getRequests()[0].target, "/orvanesystem/api/utils/nowtime/");
}

// A host with a virtual clock counts on it: once the wait says an answer is
// ready, the very next tick runs its callback, every time.
TEST_F(HttpClientTest, EveryAnswerReportedReadyIsDeliveredByTheNextTick) {
    LoopbackHttpServer server([](const LoopbackHttpServer::Request&) {
        LoopbackHttpServer::Reply reply;
        reply.body = "{}";
        return reply;
    });
    // Repeated so that a gap between reporting an answer and queueing its callback has many
    // chances to show. A single frame() is used, as pump() would loop again and hide a late
    // delivery.
    for (int i = 0; i < 40; ++i) {
        Outcome outcome;
        send(server.getBaseUrl(), HttpRequest::Type::GET, "", outcome);
        ASSERT_TRUE(mpClient->waitForAnswer(10.0));
        frame();
        ASSERT_EQ(outcome.calls, 1) << "exchange " << i;
    }
}

TEST_F(HttpClientTest, PostSendsTheBodyByteForByte) {
    LoopbackHttpServer server([](const LoopbackHttpServer::Request&) { return LoopbackHttpServer::Reply(); });
    // Both "%20" and a plain space occur, along with +, = and &, so encoding or decoding the body
    // on the way would change it.
    const std::string body = "param0=2&param1=+-+-a==&param2=%20 x";
    Outcome outcome;
    send(server.getBaseUrl() + "api/", HttpRequest::Type::POST, body, outcome);
    pump();

    EXPECT_TRUE(outcome.isSucceed);
    ASSERT_EQ(server.getRequests().size(), 1u);
    EXPECT_EQ(server.getRequests()[0].method, "POST");
    EXPECT_EQ(server.getRequests()[0].target, "/api/");
    EXPECT_EQ(server.getRequests()[0].body, body);
}

TEST_F(HttpClientTest, NoServerGivesAFailureWithItsErrorText) {
    int port = 0;
    {
        // The server lives only for this block: it supplies a port that was free a moment ago and
        // has no listener once the block ends.
        LoopbackHttpServer gone(
            [](const LoopbackHttpServer::Request&) { return LoopbackHttpServer::Reply(); });
        port = gone.getPort();
    }
    Outcome outcome;
    send("http://127.0.0.1:" + std::to_string(port) + "/", HttpRequest::Type::GET, "", outcome);
    pump();

    EXPECT_EQ(outcome.calls, 1);
    EXPECT_FALSE(outcome.isSucceed);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_FALSE(outcome.error.empty());
}

TEST_F(HttpClientTest, HungServerEndsInAFailureAfterTheTimeout) {
    LoopbackHttpServer server([](const LoopbackHttpServer::Request&) {
        LoopbackHttpServer::Reply reply;
        reply.isSilent = true;
        return reply;
    });
    // Well below the 10 s that pump() allows, so it is the client's own timeout that ends the
    // exchange and delivers the failure.
    mpClient->setTimeout(0.3);
    Outcome outcome;
    send(server.getBaseUrl(), HttpRequest::Type::GET, "", outcome);
    pump();

    EXPECT_EQ(outcome.calls, 1);
    EXPECT_FALSE(outcome.isSucceed);
    EXPECT_FALSE(outcome.error.empty());
}

TEST_F(HttpClientTest, WaitReturnsAtOnceWhenNothingIsInFlight) {
    EXPECT_EQ(mpClient->getPendingCount(), 0u);
    EXPECT_FALSE(mpClient->waitForAnswer(30.0));
}

TEST_F(HttpClientTest, CookieOfOneAnswerIsSentBackAndSurvivesARestartInTheCookieFile) {
    LoopbackHttpServer server([](const LoopbackHttpServer::Request& request) {
        LoopbackHttpServer::Reply reply;
        // Only the login answer sets the cookie, so a cookie in a later request must come from the
        // client's own store.
        if (request.target == "/login/")
            reply.extraHeaders = "Set-Cookie: session=abc123; Path=/; HttpOnly\r\n";
        return reply;
    });
    Outcome login;
    Outcome next;
    send(server.getBaseUrl() + "login/", HttpRequest::Type::GET, "", login);
    pump();
    send(server.getBaseUrl() + "next/", HttpRequest::Type::GET, "", next);
    pump();

    // Read while the client still exists, so the cookie cannot owe its place in the file to the
    // shutdown below.
    std::ifstream file(mFolder + "/" + HttpClient::DEFAULT_COOKIE_FILENAME);
    std::stringstream jar;
    jar << file.rdbuf();
    EXPECT_NE(jar.str().find("abc123"), std::string::npos) << "written to the save folder at once";

    // Drops the cookies held in memory; the third request can carry the session only if the new
    // instance loaded it from the file.
    HttpClient::destroyInstance();
    mpClient = HttpClient::getInstance();
    mpClient->enableCookies("");
    Outcome afterRestart;
    send(server.getBaseUrl() + "again/", HttpRequest::Type::GET, "", afterRestart);
    pump();

    std::vector<LoopbackHttpServer::Request> requests = server.getRequests();
    ASSERT_EQ(requests.size(), 3u);
    // The first request is the control: it went out before any cookie had been set.
    EXPECT_EQ(requests[0].headers.find("session=abc123"), std::string::npos);
    EXPECT_NE(requests[1].headers.find("Cookie: session=abc123"), std::string::npos);
    EXPECT_NE(requests[2].headers.find("Cookie: session=abc123"), std::string::npos);
}

TEST_F(HttpClientTest, ShutdownAbortsAnExchangeUnderWayWithoutItsCallback) {
    LoopbackHttpServer server([](const LoopbackHttpServer::Request&) {
        LoopbackHttpServer::Reply reply;
        reply.isSilent = true;
        return reply;
    });
    Outcome outcome;
    // The loop that follows holds the test until the server has seen the request, so the shutdown
    // meets a running exchange and not one still queued.
    send(server.getBaseUrl(), HttpRequest::Type::GET, "", outcome);
    while (server.getRequests().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));

    HttpClient::destroyInstance();
    mpClient = HttpClient::getInstance();
    // Gives a callback left over from the old instance its chance to run, so that zero calls means
    // it was dropped and not merely late.
    frame();
    EXPECT_EQ(outcome.calls, 0);
    EXPECT_EQ(mpClient->getPendingCount(), 0u);
}

}  // namespace
