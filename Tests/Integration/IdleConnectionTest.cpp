/*
 * Runs the engine's HTTP client against an HTTPS server in the same process that drops idle
 * connections, to see that a request after a pause still gets through. The server's side answers
 * with the method and body it received and counts the requests; the test's side sends one at a
 * time and runs frames until the answer is in. The certificates have to exist before the server is
 * constructed, which SetUp sees to. Each test also starts with a new client, so no connection is
 * left over from an earlier one.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "Engine/Network/HttpClient.h"
#include "Engine/Network/HttpRequest.h"
#include "Engine/Network/HttpResponse.h"
#include "Engine/Platform/FileUtils.h"
#include "Integration/ServerProcess.h"
#include "Support/EngineFixture.h"
#include "Support/TempDir.h"

namespace {

using Engine::HttpClient;
using Engine::HttpRequest;
using Engine::HttpResponse;

// An HTTPS server on loopback that closes a kept-alive connection after a
// second without a request, as servers and proxies do.
class IdleClosingServer {
public:
    IdleClosingServer()
        : mServer((std::string(BRINDLEMOOR_CERTS_DIR) + "/server.pem").c_str(),
                  (std::string(BRINDLEMOOR_CERTS_DIR) + "/server-key.pem").c_str()) {
        mServer.set_keep_alive_timeout(1);
        auto answer = [this](const httplib::Request& request, httplib::Response& response) {
            ++mRequests;
            response.set_content(request.method + " " + request.body, "text/plain");
        };
        mServer.Get("/echo", answer);
        mServer.Post("/echo", answer);
        // The system picks a free port, known before the thread starts, so url() is valid as soon
        // as the constructor returns.
        mPort = mServer.bind_to_any_port("127.0.0.1");
        mThread = std::thread([this] { mServer.listen_after_bind(); });
    }
    ~IdleClosingServer() { stop(); }
    // The test calls this and the destructor calls it again: joinable() skips the second join,
    // which would throw. Without any join, destroying the running thread would end the process.
    void stop() {
        mServer.stop();
        if (mThread.joinable()) mThread.join();
    }
    std::string url() const { return "https://127.0.0.1:" + std::to_string(mPort) + "/echo"; }
    int requests() const { return mRequests; }

private:
    httplib::SSLServer mServer;
    int mPort = 0;
    // Atomic because the handlers count on the server's threads while the test reads from its own.
    std::atomic<int> mRequests{0};
    std::thread mThread;
};

// The defaults read as a failure, so an exchange whose callback never ran does not pass for a
// success.
struct Outcome {
    bool isSucceed = false;
    std::string error;
    std::string body;
};

class IdleConnectionTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        std::string error;
        ASSERT_TRUE(IntegrationTest::ServerProcess::makeCertificates(error)) << error;
        ASSERT_FALSE(mTemp.path().empty());
        mFolder = mTemp.path();
        Engine::FileUtils::getInstance().setWritablePath(mFolder);
        HttpClient::destroyInstance();
        HttpClient::getInstance()->setCaFile(IntegrationTest::ServerProcess::getCaFile());
        HttpClient::getInstance()->enableCookies(nullptr);
    }
    void TearDown() override {
        // The client goes while its folder is still there, as mTemp is destroyed only after
        // TearDown.
        HttpClient::destroyInstance();
        Engine::FileUtils::getInstance().setWritablePath(".");
        EngineFixture::TearDown();
    }

    // Makes the asynchronous client look like a plain call: waitForAnswer() blocks for up to ten
    // seconds at a time, and frame() then gives the engine its turn to run the callback that fills
    // the outcome.
    Outcome exchange(const std::string& url, HttpRequest::Type type, const std::string& body) {
        Outcome outcome;
        HttpRequest* request = new HttpRequest();
        request->setUrl(url);
        request->setRequestType(type);
        if (type == HttpRequest::Type::POST) request->setRequestData(body.data(), body.size());
        request->setResponseCallback([&outcome](HttpClient*, HttpResponse* response) {
            outcome.isSucceed = response->isSucceed();
            outcome.error = response->getErrorBuffer();
            outcome.body.assign(response->getResponseData()->begin(), response->getResponseData()->end());
        });
        HttpClient* client = HttpClient::getInstance();
        client->send(request);
        request->release();
        while (client->getPendingCount() > 0) {
            if (!client->waitForAnswer(10.0)) break;
            frame();
        }
        return outcome;
    }

    TestSupport::TempDir mTemp{"brindlemoor-idle"};
    std::string mFolder;
};

}  // namespace

// Each request after a pause finds its kept-alive connection closed by the
// server. More such requests than libcurl retries a dead connection in one
// transfer (5) all reach the server, GET and POST alike.
TEST_F(IdleConnectionTest, RequestsAfterTheServerClosedTheIdleConnectionOpenAFreshOne) {
    IdleClosingServer server;
    // The expected answer is the method, a space and the body, so a GET without a body ends in the
    // space. The differing coin values tie each answer to its own request.
    const struct {
        HttpRequest::Type type;
        const char* body;
        const char* answer;
    } steps[] = {
        {HttpRequest::Type::GET, "", "GET "},
        {HttpRequest::Type::POST, "coin=1", "POST coin=1"},
        {HttpRequest::Type::GET, "", "GET "},
        {HttpRequest::Type::POST, "coin=2", "POST coin=2"},
        {HttpRequest::Type::GET, "", "GET "},
        {HttpRequest::Type::POST, "coin=3", "POST coin=3"},
        {HttpRequest::Type::POST, "coin=4", "POST coin=4"},
    };
    int step = 0;
    for (const auto& s : steps) {
        // 1300 ms is past the server's one second of keep-alive. Seven requests make six pauses,
        // one more than the five retries; the first has no old connection to find.
        if (step > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1300));
        const Outcome outcome = exchange(server.url(), s.type, s.body);
        EXPECT_TRUE(outcome.isSucceed) << "request " << step << ": " << outcome.error;
        EXPECT_EQ(outcome.body, s.answer) << "request " << step;
        ++step;
    }
    // Equal counts mean that none was lost and none arrived twice, as a repeated POST would.
    EXPECT_EQ(server.requests(), step);

    // A server that is gone is still a failure, reported as one.
    server.stop();
    // url() still gives the old port, where nothing listens any more.
    const Outcome gone = exchange(server.url(), HttpRequest::Type::GET, "");
    EXPECT_FALSE(gone.isSucceed);
    EXPECT_FALSE(gone.error.empty());
}
