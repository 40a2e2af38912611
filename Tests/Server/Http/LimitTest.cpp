// The front's limits against clients that hold, dribble or flood, each
// while another client is still served.

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include "Server/Http/RawConnection.h"
#include "Server/ServerFixture.h"

namespace ServerTest {

class LimitTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        // Plain HTTP, so that a raw socket speaks to the front directly.
        mConfig.isHttp = true;
        mConfig.idleSeconds = 1;
        mConfig.requestSeconds = 1;
        mConfig.firstRequestSeconds = 1;
        startServer();
    }

    // A fresh client is answered while the misbehaving ones are there.
    void expectOthersServed() {
        RawConnection other(mpServer->getPort());
        ASSERT_TRUE(other.send(PING));
        std::string answer = other.receive(5000);
        EXPECT_EQ(statusOf(answer), 200) << answer;
    }
};

// A full server makes room by closing the connection that has waited longest
// for a request; when none waits, a new one is closed at once.
TEST_F(LimitTest, ConnectionsBeyondTheMaximumAreClosedAtOnceUnlessOneWaitsIdle) {
    mConfig.maxConnections = 20;
    mConfig.requestSeconds = 30;
    mConfig.idleSeconds = 30;
    startServer();
    std::vector<RawConnection> held;
    for (int i = 0; i < 20; ++i) {
        held.emplace_back(mpServer->getPort());
        ASSERT_TRUE(held.back().send(PING));
        ASSERT_EQ(statusOf(held.back().receive(5000)), 200) << i;
    }
    // All but the first begin a request that they never finish.
    for (size_t i = 1; i < held.size(); ++i) {
        ASSERT_TRUE(held[i].send("GET /ping HTTP/1.1\r\n"));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    RawConnection newcomer(mpServer->getPort());
    ASSERT_TRUE(newcomer.send(PING));
    EXPECT_EQ(statusOf(newcomer.receive(5000)), 200);
    held[0].receive(5000, true);
    EXPECT_TRUE(held[0].isClosedByServer());

    ASSERT_TRUE(newcomer.send("GET /ping HTTP/1.1\r\n"));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    RawConnection refused(mpServer->getPort());
    refused.send(PING);
    EXPECT_EQ(refused.receive(5000, true), "");
    EXPECT_TRUE(refused.isClosedByServer());
    // The held ones are still served, and a freed place is taken again.
    ASSERT_TRUE(held[3].send("Host: 127.0.0.1\r\n\r\n"));
    EXPECT_EQ(statusOf(held[3].receive(5000)), 200);
    held.pop_back();
    bool isServed = false;
    for (int attempt = 0; attempt < 50 && !isServed; ++attempt) {
        RawConnection again(mpServer->getPort());
        again.send(PING);
        isServed = statusOf(again.receive(5000)) == 200;
        if (!isServed) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    EXPECT_TRUE(isServed);
}

// Silent, dribbling and half-sent clients are dropped by the time-outs
// instead of holding anything for as long as they like.
TEST_F(LimitTest, IdleAndSlowClientsAreDropped) {
    struct SlowCase {
        const char* label;
        std::string first;
        bool isDribbling;
    };
    const SlowCase cases[] = {
        {"SendsNothing", "", false},
        {"KeptAliveAfterAnAnswer", PING, false},
        {"HeaderCutShort", "GET /ping HTTP/1.1\r\nHost: 1", false},
        {"HeaderByteEachTenthOfASecond", "GET /ping HTTP/1.1\r\n", true},
        {"BodyNeverComes", "POST /orvanesystem/api/points/present/ HTTP/1.1\r\nContent-Length: 20\r\n\r\n",
         false},
    };
    for (const SlowCase& c : cases) {
        SCOPED_TRACE(c.label);
        RawConnection slow(mpServer->getPort());
        ASSERT_TRUE(slow.isConnected());
        if (!c.first.empty()) {
            ASSERT_TRUE(slow.send(c.first));
        }
        auto started = std::chrono::steady_clock::now();
        bool isDropped = false;
        while (!isDropped && std::chrono::steady_clock::now() - started < std::chrono::seconds(10)) {
            if (c.isDribbling && !slow.send("X")) {
                isDropped = true;
                break;
            }
            slow.receive(100, true);
            isDropped = slow.isClosedByServer();
        }
        EXPECT_TRUE(isDropped);
        expectOthersServed();
    }
}

// The answer's time-out counts progress: a reader that keeps taking a file
// too large to go within the time-out gets all of it, and one that stops
// taking bytes is dropped. The file outgrows what the kernels' buffers hold.
TEST_F(LimitTest, AnAnswerThatKeepsGoingIsWholeAndOneThatStallsIsDropped) {
    const size_t SIZE = 48u << 20;
    mConfig.webDir = mDir + "/site";
    ASSERT_EQ(std::system(("mkdir -p '" + mConfig.webDir + "'").c_str()), 0);
    std::ofstream(mConfig.webDir + "/big.pack", std::ios::binary) << std::string(SIZE, 'p');
    startServer();
    const std::string request = "GET /big.pack HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    struct ReaderCase {
        const char* label;
        int pauseMs;  // after each read of 256 KB, the first one past 4 MB only
        bool isWhole;
    };
    const ReaderCase cases[] = {{"KeepsReading", 20, true}, {"Stalls", 3000, false}};
    for (const ReaderCase& c : cases) {
        SCOPED_TRACE(c.label);
        RawConnection reader(mpServer->getPort());
        ASSERT_TRUE(reader.send(request));
        size_t received = 0;
        bool isPaused = false;
        auto started = std::chrono::steady_clock::now();
        // The header comes first and is longer than 100 bytes.
        const size_t WHOLE = SIZE + 100;
        while (!reader.isClosedByServer() && received < WHOLE &&
               std::chrono::steady_clock::now() - started < std::chrono::seconds(30)) {
            received += reader.receiveSome(256 * 1024, 5000).size();
            if (c.isWhole) {
                std::this_thread::sleep_for(std::chrono::milliseconds(c.pauseMs));
            } else if (!isPaused && received > (4u << 20)) {
                isPaused = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(c.pauseMs));
            }
        }
        if (c.isWhole) {
            EXPECT_GE(received, WHOLE);
            EXPECT_GT(std::chrono::steady_clock::now() - started,
                      std::chrono::seconds(mConfig.requestSeconds));
        } else {
            EXPECT_TRUE(reader.isClosedByServer());
            EXPECT_LT(received, SIZE);
        }
        expectOthersServed();
    }
}

TEST_F(LimitTest, OversizedRequestsAreRefusedAndTheConnectionClosed) {
    struct BigCase {
        const char* label;
        std::string request;
        int status;
    };
    std::string manyHeaders;
    for (int i = 0; i < 400; ++i) {
        manyHeaders += "X-Filler-" + std::to_string(i) + ": " + std::string(40, 'f') + "\r\n";
    }
    const BigCase cases[] = {
        {"LongTarget", "GET /orvanesystem/" + std::string(20000, 'a') + " HTTP/1.1\r\n\r\n", 414},
        {"ManyHeaders", "GET /ping HTTP/1.1\r\n" + manyHeaders + "\r\n", 431},
        {"LengthPastTheLimit",
         "POST /orvanesystem/api/gamers/setmessage/ HTTP/1.1\r\nContent-Length: 209715200\r\n\r\nparam0=1",
         413},
        {"NotHttp", "HELLO THERE\r\n\r\n", 400},
        {"BadChunkSize", "POST /ping HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", 400},
    };
    for (const BigCase& c : cases) {
        SCOPED_TRACE(c.label);
        RawConnection client(mpServer->getPort());
        client.send(c.request);
        std::string answer = client.receive(5000, true);
        EXPECT_EQ(statusOf(answer), c.status) << answer.substr(0, 200);
        EXPECT_NE(answer.find("{\"result\":-3}"), std::string::npos);
        EXPECT_TRUE(client.isClosedByServer());
        expectOthersServed();
    }
}

// Chunks carry no length up front: the limit is counted as they come, and
// what lies past it is never read into memory.
TEST_F(LimitTest, ChunkedBodiesPastTheLimitAreRefusedWithoutGrowingTheServer) {
    long before = residentKb();
    std::vector<std::thread> senders;
    std::vector<std::string> answers(4);
    for (size_t i = 0; i < answers.size(); ++i) {
        senders.emplace_back([this, i, &answers] {
            RawConnection client(mpServer->getPort());
            client.send(
                "POST /orvanesystem/api/gamers/setmessage/ HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n");
            const std::string chunk = "4000\r\n" + std::string(0x4000, 'A') + "\r\n";
            // Up to 200 MB each, until the server answers.
            for (int sent = 0; sent < 200 * 64 && !client.isReadable() && client.send(chunk); ++sent) {
            }
            answers[i] = client.receive(5000, true);
        });
    }
    for (std::thread& sender : senders) {
        sender.join();
    }
    for (const std::string& answer : answers) {
        EXPECT_EQ(statusOf(answer), 413) << answer.substr(0, 200);
    }
    EXPECT_LT(residentKb() - before, 32 * 1024);
    expectOthersServed();
}

// Many phones keep the game open: their idle connections cost no thread,
// and another player is answered as usual meanwhile.
TEST_F(LimitTest, TwoThousandIdleConnectionsLeaveOthersServed) {
    mConfig.idleSeconds = 60;
    mConfig.connectionsPerAddress = 3000;
    startServer();
    std::vector<RawConnection> idle;
    idle.reserve(2000);
    for (int i = 0; i < 2000; ++i) {
        idle.emplace_back(mpServer->getPort());
        ASSERT_TRUE(idle.back().send(PING)) << i;
        ASSERT_EQ(statusOf(idle.back().receive(5000)), 200) << i;
    }
    // A client that would wait for a free thread fails on its time-out instead of hanging.
    mpClient->set_connection_timeout(5, 0);
    mpClient->set_read_timeout(5, 0);
    Player player = signup("busy");
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(get(path("api/gamers/setcounter/", {"1", std::to_string(i)}), player.cookie).result(), 0);
        ASSERT_EQ(get(path("api/gamers/getcounter/", {"1"}), player.cookie).integer("value"), i);
    }
    // Every idle one is still open and answers.
    ASSERT_TRUE(idle.front().send(PING));
    EXPECT_EQ(statusOf(idle.front().receive(5000)), 200);
    ASSERT_TRUE(idle.back().send(PING));
    EXPECT_EQ(statusOf(idle.back().receive(5000)), 200);
}

// A stop does not wait on idle clients, and does not cut a request that has begun.
TEST_F(LimitTest, AStopClosesIdleConnectionsAndFinishesTheRequestUnderWay) {
    mConfig.idleSeconds = 60;
    mConfig.requestSeconds = 30;
    startServer();
    RawConnection idle(mpServer->getPort());
    ASSERT_TRUE(idle.send(PING));
    ASSERT_EQ(statusOf(idle.receive(5000)), 200);
    RawConnection underWay(mpServer->getPort());
    ASSERT_TRUE(underWay.send("GET /ping HTTP/1.1\r\nHost: 127.0.0.1\r\n"));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));

    std::thread stopping([this] { mpServer->stop(); });
    idle.receive(10000, true);
    EXPECT_TRUE(idle.isClosedByServer());
    ASSERT_TRUE(underWay.send("\r\n"));
    std::string answer = underWay.receive(10000, true);
    stopping.join();
    EXPECT_EQ(statusOf(answer), 200) << answer;
    EXPECT_NE(answer.find("Connection: close"), std::string::npos) << answer;
}

}  // namespace ServerTest
