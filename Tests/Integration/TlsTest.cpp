/*
 * Asks a real server process for its time over HTTPS and checks that the answer depends on the
 * authority file set in the client. SetUp() makes the certificates before it starts the server,
 * and requestTime() turns each exchange into one number. All three requests of the test go to the
 * same server, so only the client's setting differs between them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Engine/Network/HttpClient.h"
#include "Engine/Platform/FileUtils.h"
#include "Integration/ServerProcess.h"
#include "Library/File/Json/Document.h"
#include "Library/Network/Model.h"
#include "Library/Network/Url.h"
#include "Support/EngineFixture.h"
#include "Support/TempDir.h"

namespace {

using IntegrationTest::ServerProcess;

// The client checks the server's certificate always: it connects through
// the local authority given as a setting, and through nothing else.
class TlsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        std::string error;
        ASSERT_TRUE(ServerProcess::makeCertificates(error)) << error;
        ASSERT_FALSE(mTemp.path().empty());
        mFolder = mTemp.path();
        ASSERT_TRUE(mServer.start(mFolder, {}, error)) << error;
        // Drops the shared client, so that no setting made by an earlier test reaches this one.
        Engine::HttpClient::destroyInstance();
        Engine::FileUtils::getInstance().setWritablePath(mFolder);
    }
    void TearDown() override {
        Engine::HttpClient::destroyInstance();
        mServer.stop();
        Engine::FileUtils::getInstance().setWritablePath(".");
        EngineFixture::TearDown();
    }

    // Result of the server time request, or 1 for a null document.
    int requestTime(const std::string& base) {
        Library::Network::Url url;
        url = (base + "orvanesystem/").c_str();
        url += "api/utils/nowtime/";
        // Neither 0 nor 1, so a callback that never ran fails both kinds of expectation.
        int result = 99;
        Library::Network::Model::connect(&url, [&result](Library::File::Json::Document* document) {
            result = document != nullptr ? document->getMember("result").getInt() : 1;
        });
        Engine::HttpClient* client = Engine::HttpClient::getInstance();
        while (client->getPendingCount() > 0) {
            // A wait that fails ends the loop, and 99 is returned if no answer was handed on.
            if (!client->waitForAnswer(20.0)) break;
            frame();
        }
        return result;
    }

    TestSupport::TempDir mTemp{"brindlemoor-tls"};
    std::string mFolder;
    ServerProcess mServer;
};

TEST_F(TlsTest, TheLocalAuthorityIsTrustedOnlyWhenItIsTheSetting) {
    ASSERT_EQ(mServer.getUrl().rfind("https://127.0.0.1:", 0), 0u) << mServer.getUrl();

    Engine::HttpClient::getInstance()->setCaFile(ServerProcess::getCaFile());
    EXPECT_EQ(requestTime(mServer.getUrl()), 0);

    Engine::HttpClient::getInstance()->setCaFile("");
    EXPECT_EQ(requestTime(mServer.getUrl()), 1) << "the system store does not know the local authority";

    // A path with no file behind it must fail the request too, not fall back to connecting
    // unchecked.
    Engine::HttpClient::getInstance()->setCaFile(mFolder + "/missing-ca.pem");
    EXPECT_EQ(requestTime(mServer.getUrl()), 1);
}

}  // namespace
