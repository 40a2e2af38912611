// The server killed with SIGKILL at random moments under a write load of
// several players, and started again on the same file each time: every
// write it had answered with success is there afterwards.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "App/Model/Constant.h"
#include "Integration/ServerProcess.h"
#include "Library/Cipher/Base64.h"
#include "Support/TempDir.h"

namespace {

using IntegrationTest::ServerProcess;

// A kept-alive plain HTTP connection that gives up after a few seconds.
class Connection {
public:
    explicit Connection(int port) {
        mSocket = ::socket(AF_INET, SOCK_STREAM, 0);
        // A recv that gets nothing for five seconds returns -1, so a writer whose answer was lost
        // ends instead of blocking the join.
        timeval timeout{5, 0};
        ::setsockopt(mSocket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
        int yes = 1;
        ::setsockopt(mSocket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof(yes));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // A refused connection is not reported here: get() sees the flag and returns an empty
        // body, which isSuccess() rejects.
        mIsOpen = ::connect(mSocket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    }
    ~Connection() { ::close(mSocket); }
    // A copy would close the same descriptor a second time.
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The body of the answer, or empty when none came whole.
    std::string get(const std::string& path, const std::string& cookie, std::string* setCookie = nullptr) {
        // HTTP/1.1 keeps a connection open unless told otherwise, so the next get() goes out on
        // the same socket.
        std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
        if (!cookie.empty()) {
            request += "Cookie: " + cookie + "\r\n";
        }
        request += "\r\n";
        // MSG_NOSIGNAL turns a write to a killed server into an error return; the SIGPIPE it would
        // raise otherwise ends the whole test process.
        if (!mIsOpen || ::send(mSocket, request.data(), request.size(), MSG_NOSIGNAL) < 0) {
            mIsOpen = false;
            return std::string();
        }
        std::string answer;
        size_t headerEnd = std::string::npos;
        size_t length = 0;
        // With the headers ending at offset 120 and a Content-Length of 30, the loop reads on
        // until 154 bytes are in, the 4 being the blank line's own bytes.
        while (headerEnd == std::string::npos || answer.size() < headerEnd + 4 + length) {
            char buffer[4096];
            ssize_t got = ::recv(mSocket, buffer, sizeof(buffer), 0);
            if (got <= 0) {
                mIsOpen = false;
                return std::string();
            }
            answer.append(buffer, static_cast<size_t>(got));
            headerEnd = answer.find("\r\n\r\n");
            size_t at = answer.find("Content-Length: ");
            // The length is parsed only once the blank line has arrived, since an earlier chunk
            // may stop in the middle of the digits.
            if (headerEnd != std::string::npos && at != std::string::npos) {
                length = std::stoul(answer.substr(at + 16));
            }
        }
        if (setCookie) {
            // Keeps the name and value alone, ready to be sent back as a Cookie header:
            // "Set-Cookie: id=abc; Path=/" gives "id=abc".
            size_t at = answer.find("Set-Cookie: ");
            *setCookie =
                at == std::string::npos ? "" : answer.substr(at + 12, answer.find(';', at) - at - 12);
        }
        std::string body = answer.substr(headerEnd + 4, length);
        answer.erase(0, headerEnd + 4 + length);
        return body;
    }

private:
    int mSocket = -1;
    bool mIsOpen = false;
};

// Searches the text instead of parsing the JSON, and gives -1 for a key that is not there. The 3
// covers the two quotes and the colon: for "value" in {"result":0,"value":7} the match is at 12
// and the number is read from 20.
int64_t member(const std::string& body, const std::string& key) {
    size_t at = body.find("\"" + key + "\":");
    return at == std::string::npos ? -1 : std::atoll(body.c_str() + at + key.size() + 3);
}

// The empty body of a failed get() does not match either, so a lost answer never counts as a
// success.
bool isSuccess(const std::string& body) { return body.compare(0, 11, "{\"result\":0") == 0; }

int portOf(const std::string& url) { return std::atoi(url.c_str() + url.rfind(':') + 1); }

// One player's session and the bounds on what the server may hold after a kill: a write cut off
// before its answer may be stored or not, so any value from the acked one to the sent one is
// right. A writer thread has it to itself during a round and the main thread touches it only after
// the join, so it needs no lock.
struct Writer {
    std::string cookie;
    // The last value answered with success, and the last one sent.
    int64_t ackedCounter = 0;
    int64_t sentCounter = 0;
    int64_t ackedBest = 0;
    int64_t sentBest = 0;
};

class CrashTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(ServerProcess::makeCertificates(error)) << error;
        ASSERT_FALSE(mTemp.path().empty());
        mFolder = mTemp.path();
    }
    void TearDown() override { mServer.stop(); }

    // Each start uses the same folder, so a server started after a kill finds what the last one
    // stored. The port is read again each time, so a Connection has to be made after this call.
    void start() {
        std::string error;
        ASSERT_TRUE(mServer.start(mFolder, {"--http", "--trust-pushes"}, error)) << error;
        mPort = portOf(mServer.getUrl());
    }

    TestSupport::TempDir mTemp{"brindlemoor-crash"};
    std::string mFolder;
    ServerProcess mServer;
    int mPort = 0;
};

TEST_F(CrashTest, EveryAnsweredWriteSurvivesAKill) {
    start();
    std::vector<Writer> writers(6);
    {
        // The cookies taken here serve all the rounds, so the sessions have to outlive the kills
        // just as the writes do.
        Connection connection(mPort);
        for (size_t i = 0; i < writers.size(); ++i) {
            std::string path = "/orvanesystem/api/gamers/signup/" +
                               Library::Cipher::Base64::encode(App::Model::APP_CODE) + "/" +
                               Library::Cipher::Base64::encode("crash" + std::to_string(i)) + "/";
            ASSERT_TRUE(isSuccess(connection.get(path, "", &writers[i].cookie)));
        }
    }
    // The fixed seed repeats the sequence of pauses from run to run; where a kill lands among the
    // writes still depends on the threads.
    std::mt19937 random(20261225);
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::atomic<bool> isLoaded{false};
        std::vector<std::thread> threads;
        for (Writer& writer : writers) {
            threads.emplace_back([this, &writer, &isLoaded] {
                Connection connection(mPort);
                for (int i = 0; i < 100000; ++i) {
                    // Counter and best both only grow, so "at least the last answered" is exact.
                    int64_t value = writer.sentCounter + 1;
                    // Raised before the request goes out, because the kill may fall between the
                    // server's storing the value and its answer.
                    writer.sentCounter = value;
                    std::string body =
                        connection.get("/orvanesystem/api/gamers/setcounter/1/" + std::to_string(value) + "/",
                                       writer.cookie);
                    // This is how the kill reaches a writer: the body comes back empty and the
                    // acked value stays at the last one answered.
                    if (!isSuccess(body)) {
                        return;
                    }
                    writer.ackedCounter = value;
                    // A value is pushed only after the counter of the same value was answered, so
                    // the best never runs ahead of the counter and each push is higher than the
                    // one before.
                    writer.sentBest = value;
                    body = connection.get("/orvanesystem/api/rankings/push/" + std::to_string(value) +
                                              "/1/1/1/" + Library::Cipher::Base64::encode("1") + "/",
                                          writer.cookie);
                    if (!isSuccess(body)) {
                        return;
                    }
                    writer.ackedBest = value;
                    // Set after both writes were answered, so each kill comes when at least one
                    // player has something from this round to lose.
                    isLoaded = true;
                }
            });
        }
        while (!isLoaded) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::uniform_int_distribution<int>(5, 150)(random)));
        // The kill goes before the join, since it is the failing request that sends the writers
        // home. After the join their last values can be read here.
        mServer.kill();
        for (std::thread& thread : threads) {
            thread.join();
        }
        start();
        Connection connection(mPort);
        for (size_t i = 0; i < writers.size(); ++i) {
            Writer& writer = writers[i];
            SCOPED_TRACE("player " + std::to_string(i));
            std::string counter = connection.get("/orvanesystem/api/gamers/getcounter/1/", writer.cookie);
            ASSERT_TRUE(isSuccess(counter)) << counter;
            int64_t value = member(counter, "value");
            EXPECT_GE(value, writer.ackedCounter);
            EXPECT_LE(value, writer.sentCounter);
            std::string own = connection.get("/orvanesystem/api/rankings/selfrank/1/", writer.cookie);
            ASSERT_TRUE(isSuccess(own)) << own;
            // No best yet reads as 0.
            int64_t best = std::max<int64_t>(0, member(own, "score1"));
            EXPECT_GE(best, writer.ackedBest);
            EXPECT_LE(best, writer.sentBest);
            // A best that survived has to be found by the ranking too, not just in the player's
            // own score.
            if (best > 0) {
                EXPECT_GE(member(own, "rank"), 1) << own;
            }
            // What the restart shows is where the next round goes on from.
            writer.ackedCounter = writer.sentCounter = value;
            // With 41 answered, 42 sent and 42 found, both counter bounds become 42 and the next
            // round sends 43.
            writer.ackedBest = writer.sentBest = best;
        }
    }
}

}  // namespace
