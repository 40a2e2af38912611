// Where a request ends and who sent it: the transfer codings the front
// takes, and the PROXY line a load balancer puts before a connection.
#include <gtest/gtest.h>

#include "Server/Http/Framing.h"
#include "Server/Http/RawConnection.h"
#include "Server/ServerFixture.h"

namespace ServerTest {

using Server::Framing::ProxyLine;

// Runs the front over plain HTTP, so the tests can write the exact bytes of a request, including
// framing that an HTTP client library would not send.
class FramingTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        mConfig.isHttp = true;
        // Comes after the change to mConfig, so that the server the tests connect to runs with it.
        startServer();
    }
};

// Each refused with its status and the connection closed, so nothing after
// it can be read as a request of its own.
TEST_F(FramingTest, AnyTransferCodingButOneChunkedIsRefused) {
    // Stops after the Host line without the blank line that ends a header, so each case can add
    // its own framing headers.
    const std::string PATH =
        "POST /orvanesystem/api/applications/setmessage/ HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    // One chunk of 5 bytes, "param", then the zero-sized chunk and the blank line that end the
    // body.
    const std::string CHUNKED_BODY = "5\r\nparam\r\n0\r\n\r\n";
    struct Case {
        const char* headers;
        std::string body;
        int status;
    };
    // A coding that is not supported expects 501 when it stands without a Content-Length. A
    // Transfer-Encoding next to a Content-Length expects 400, as does chunked when repeated or not
    // last.
    const Case cases[] = {
        {"Transfer-Encoding: xchunked\r\n", "", 501},
        {"Transfer-Encoding: xchunked\r\nContent-Length: 5\r\n", "param", 400},
        {"Transfer-Encoding: identity\r\nContent-Length: 5\r\n", "param", 400},
        {"Transfer-Encoding: identity\r\n", "", 501},
        {"Transfer-Encoding: gzip, chunked\r\n", CHUNKED_BODY, 501},
        {"Transfer-Encoding: chunked, chunked\r\n", CHUNKED_BODY, 400},
        {"Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n", CHUNKED_BODY, 400},
        {"Transfer-Encoding: chunked, identity\r\n", CHUNKED_BODY, 400},
        {"Transfer-Encoding: chunked\r\nContent-Length: 16\r\n", CHUNKED_BODY, 400},
        {"Transfer-Encoding: \r\nContent-Length: 5\r\n", "param", 400},
    };
    for (const Case& c : cases) {
        RawConnection client(mpServer->getPort());
        // The ping follows in the same write, so a front that misjudged where the request ends
        // would find it and answer it.
        ASSERT_TRUE(client.send(PATH + c.headers + "\r\n" + c.body + PING));
        std::string answer = client.receive(5000, true);
        EXPECT_EQ(statusOf(answer), c.status) << c.headers << answer;
        // The search starts at 1 to skip the status line of the first answer, so any match is a
        // second answer.
        EXPECT_EQ(answer.find("HTTP/1.1", 1), std::string::npos)
            << c.headers << "answered the request after it";
        EXPECT_TRUE(client.isClosedByServer()) << c.headers;
    }
    // A single chunked, in any case, is read.
    RawConnection client(mpServer->getPort());
    ASSERT_TRUE(client.send(PATH + "Transfer-Encoding: Chunked\r\n\r\n" + CHUNKED_BODY));
    // The status shows only that the framing was accepted; the operation's own result is not
    // looked at.
    EXPECT_EQ(statusOf(client.receive(5000)), 200);
}

TEST(ProxyLineTest, TheLineNamesTheClientOrTheConnectionIsRefused) {
    struct Case {
        std::string bytes;
        ProxyLine line;
        // Counts the line with its CRLF, so the request starts right after it: "PROXY UNKNOWN" is
        // 13 characters and gives 15.
        size_t length;
        const char* address;
    };
    const std::string V4 = "PROXY TCP4 203.0.113.7 127.0.0.1 51000 8443\r\n";
    // The source address has two zero groups written out, and its case expects it back in the
    // shortest form.
    const std::string V6 = "PROXY TCP6 2001:db8:0:0::1 ::1 51000 8443\r\n";
    // A line without its CRLF is INCOMPLETE while it could still become valid. The one padded with
    // 100 digits reaches 139 bytes, more than a PROXY line may have, and is BAD without waiting
    // for an end.
    const Case cases[] = {
        {V4 + "GET / HTTP/1.1\r\n", ProxyLine::FOUND, V4.size(), "203.0.113.7"},
        {V6, ProxyLine::FOUND, V6.size(), "2001:db8::1"},
        {"PROXY UNKNOWN\r\n", ProxyLine::FOUND, 15, ""},
        {"GET / HTTP/1.1\r\n", ProxyLine::NONE, 0, ""},
        {"PRO", ProxyLine::INCOMPLETE, 0, ""},
        {"PROXY TCP4 203.0.113.7 127.0.0.1 51000", ProxyLine::INCOMPLETE, 0, ""},
        {"PROXY TCP4 203.0.113.7 127.0.0.1 51000 " + std::string(100, '1'), ProxyLine::BAD, 0, ""},
        {"PROXY TCP4 2001:db8::1 127.0.0.1 51000 8443\r\n", ProxyLine::BAD, 0, ""},
        {"PROXY TCP4 203.0.113.7 127.0.0.1 99999 8443\r\n", ProxyLine::BAD, 0, ""},
        {"PROXY TCP4 203.0.113.7\r\n", ProxyLine::BAD, 0, ""},
        {"PROXY UDP4 203.0.113.7 127.0.0.1 1 2\r\n", ProxyLine::BAD, 0, ""},
    };
    for (const Case& c : cases) {
        size_t length = 0;
        // Preset so that the UNKNOWN case, which expects an empty address, passes only if the call
        // really clears it.
        std::string address = "unchanged";
        EXPECT_EQ(Server::Framing::readProxyLine(c.bytes.data(), c.bytes.size(), length, address), c.line)
            << c.bytes;
        // For the other outcomes the length and address in the table are fillers and are not
        // compared.
        if (c.line == ProxyLine::FOUND) {
            EXPECT_EQ(length, c.length) << c.bytes;
            EXPECT_EQ(address, c.address) << c.bytes;
        }
    }
}

}  // namespace ServerTest
