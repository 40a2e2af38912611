// Fair shares of the front: one client address cannot take every
// connection, and a silent new connection holds its place only briefly.
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "Server/Http/RawConnection.h"
#include "Server/ServerFixture.h"

namespace ServerTest {

class ShareTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        mConfig.isHttp = true;
    }
};

namespace {

// As many descriptors as the hard limit allows, as the server takes for itself.
void raiseDescriptorLimit() {
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    limit.rlim_cur = limit.rlim_max;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
}

// Closes the connections the server has closed; the ones it keeps stay.
void dropClosed(std::vector<RawConnection>& connections, int waitMs) {
    std::vector<pollfd> polled;
    for (const RawConnection& connection : connections) {
        polled.push_back({connection.descriptor(), POLLIN, 0});
    }
    ::poll(polled.data(), polled.size(), waitMs);
    std::vector<RawConnection> kept;
    for (size_t i = 0; i < connections.size(); ++i) {
        if (polled[i].revents == 0) {
            kept.push_back(std::move(connections[i]));
        }
    }
    connections = std::move(kept);
}

// A loopback address of this process's own for a flood: the ports of one
// source address run out when another test floods from it at the same time.
std::string floodAddress() {
    const unsigned pid = static_cast<unsigned>(::getpid());
    return "127." + std::to_string(1 + pid % 250) + "." + std::to_string((pid / 250) % 256) + "." +
           std::to_string(1 + (pid / 64000) % 250);
}

}  // namespace

TEST_F(ShareTest, TwentyThousandConnectionsFromOneAddressLeaveASecondAddressServed) {
    raiseDescriptorLimit();
    mConfig.connectionsPerAddress = 64;
    startServer();
    const std::string from = floodAddress();
    std::vector<RawConnection> flood;
    int opened = 0;
    for (int i = 0; i < 20000; ++i) {
        flood.emplace_back(mpServer->getPort(), from.c_str());
        // A refusal may come before connect() returns: the server took it all the same.
        opened += flood.back().isConnected() || flood.back().isResetAtConnect() ? 1 : 0;
        // Paced by the server's accepting, so that the listen queue never
        // overflows (the kernel would then finish those connections late).
        for (int round = 0; flood.size() >= 1000 && round < 600; ++round) {
            dropClosed(flood, 100);
        }
    }
    EXPECT_EQ(opened, 20000);
    // What the server refused it closed at once; it keeps the address's share.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (flood.size() > 64 && std::chrono::steady_clock::now() < deadline) {
        dropClosed(flood, 100);
    }
    EXPECT_EQ(flood.size(), 64u);

    RawConnection second(mpServer->getPort(), "127.0.0.2");
    ASSERT_TRUE(second.isConnected());
    ASSERT_TRUE(second.send(PING));
    EXPECT_EQ(statusOf(second.receive(5000)), 200);
    RawConnection more(mpServer->getPort(), from.c_str());
    more.send(PING);
    EXPECT_EQ(more.receive(5000, true), "");
    EXPECT_TRUE(more.isClosedByServer());
}

TEST_F(ShareTest, ABalancersConnectionsCountAgainstNoShare) {
    mConfig.connectionsPerAddress = 4;
    mConfig.balancers = "127.0.0.2, ::1";
    startServer();
    std::vector<RawConnection> balanced;
    for (int i = 0; i < 10; ++i) {
        balanced.emplace_back(mpServer->getPort(), "127.0.0.2");
        ASSERT_TRUE(balanced.back().send(PING));
        ASSERT_EQ(statusOf(balanced.back().receive(5000)), 200) << i;
    }
}

TEST_F(ShareTest, ASilentNewConnectionGoesSoonerThanAnIdleKeptAliveOne) {
    mConfig.firstRequestSeconds = 1;
    mConfig.idleSeconds = 30;
    startServer();
    RawConnection kept(mpServer->getPort());
    ASSERT_TRUE(kept.send(PING));
    ASSERT_EQ(statusOf(kept.receive(5000)), 200);
    RawConnection silent(mpServer->getPort());
    EXPECT_EQ(silent.receive(10000, true), "");
    EXPECT_TRUE(silent.isClosedByServer());
    // A request begun but not finished within the first limit goes too.
    RawConnection slow(mpServer->getPort());
    ASSERT_TRUE(slow.send("GET /ping HTTP/1.1\r\n"));
    EXPECT_EQ(slow.receive(10000, true), "");
    EXPECT_TRUE(slow.isClosedByServer());
    ASSERT_TRUE(kept.send(PING));
    EXPECT_EQ(statusOf(kept.receive(5000)), 200);
}

}  // namespace ServerTest
