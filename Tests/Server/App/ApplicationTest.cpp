// Starting and stopping a whole server, as the binary and the tests do.
#include "Server/ServerFixture.h"

namespace ServerTest {

using ApplicationTest = ServerFixture;

// A stop that comes before the listening loop has begun must still end it.
TEST_F(ApplicationTest, StopRightAfterStartReturns) {
    stopServer();
    for (int i = 0; i < 20; ++i) {
        Server::Application application(mConfig);
        std::string error;
        ASSERT_TRUE(application.start(error)) << error;
        application.stop();
    }
}

TEST_F(ApplicationTest, APortInUseFailsWithItsReason) {
    Server::Config config = mConfig;
    config.port = mpServer->getPort();
    Server::Application second(config);
    std::string error;
    EXPECT_FALSE(second.start(error));
    EXPECT_NE(error.find("cannot bind"), std::string::npos) << error;
    // The first one still serves.
    EXPECT_EQ(get(path("api/utils/nowtime/")).result(), 0);
}

TEST_F(ApplicationTest, MissingCertificateOrBannedWordsFailWithTheirReason) {
    stopServer();
    Server::Config noCert = mConfig;
    noCert.certPath = mDir + "/missing.pem";
    Server::Config noWords = mConfig;
    noWords.ngWordsPath = mDir + "/missing.txt";
    std::string error;
    EXPECT_FALSE(Server::Application(noCert).start(error));
    EXPECT_NE(error.find("missing.pem"), std::string::npos) << error;
    error.clear();
    EXPECT_FALSE(Server::Application(noWords).start(error));
    EXPECT_NE(error.find("missing.txt"), std::string::npos) << error;
}

}  // namespace ServerTest
