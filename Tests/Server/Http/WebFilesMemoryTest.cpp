// A thousand slow readers of one large file of the web page: the server
// holds the file once, and each connection only its own small buffers.
#include <sys/socket.h>
#include <sys/stat.h>

#include <fstream>
#include <thread>
#include <vector>

#include "Server/Http/RawConnection.h"
#include "Server/ServerFixture.h"

namespace ServerTest {

// The bound Server/README.md states for each connection beside the shared copy.
constexpr long CONNECTION_BOUND_KB = 64;

class WebFilesMemoryTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        std::string site = mDir + "/site";
        ASSERT_EQ(::mkdir(site.c_str(), 0700), 0);
        std::ofstream(site + "/index.html") << "<!doctype html>";
        std::ofstream pack(site + "/brindlemoor-0123456789ab.pack", std::ios::binary);
        std::string block(64 * 1024, 'p');
        for (int i = 0; i < 32; ++i) {
            pack << block;
        }
        mConfig.isHttp = true;
        mConfig.webDir = site;
        mConfig.connectionsPerAddress = 2000;
        mConfig.requestSeconds = 60;
    }
};

TEST_F(WebFilesMemoryTest, AThousandSlowReadersOfALargeFileShareOneCopy) {
    const int READERS = 1000;
    startServer();
    // One reader first, so that what every server keeps anyway is counted before.
    {
        RawConnection warm(mpServer->getPort());
        ASSERT_TRUE(warm.send("GET /index.html HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
        ASSERT_EQ(statusOf(warm.receive(5000)), 200);
    }
    long before = residentKb();
    std::vector<RawConnection> readers;
    readers.reserve(READERS);
    for (int i = 0; i < READERS; ++i) {
        readers.emplace_back(mpServer->getPort());
        int small = 4096;
        ::setsockopt(readers.back().descriptor(), SOL_SOCKET, SO_RCVBUF, &small, sizeof(small));
        ASSERT_TRUE(
            readers.back().send("GET /brindlemoor-0123456789ab.pack HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"))
            << i;
    }
    // Each has its answer begun and stalled on the reader: all of them are
    // being sent at once.
    for (RawConnection& reader : readers) {
        ASSERT_FALSE(reader.receiveSome(4096, 5000).empty());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    long grown = residentKb() - before;
    std::printf("resident growth with %d readers of 2 MB: %ld KB\n", READERS, grown);
    EXPECT_LT(grown, READERS * CONNECTION_BOUND_KB + 2 * 2048);
    // The readers are still being served.
    EXPECT_FALSE(readers.front().receiveSome(4096, 5000).empty());
    EXPECT_FALSE(readers.back().receiveSome(4096, 5000).empty());
}

}  // namespace ServerTest
