#pragma once

// A raw loopback connection to the front, for what no well-behaved client sends.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

namespace ServerTest {

class RawConnection {
public:
    // From 127.0.0.1, or from another loopback address (127.0.0.2) given as
    // source: a second client as the server tells clients apart.
    explicit RawConnection(int port, const char* source = nullptr) {
        mSocket = ::socket(AF_INET, SOCK_STREAM, 0);
        if (source) {
            sockaddr_in from{};
            from.sin_family = AF_INET;
            // Unbound, the connection comes from 127.0.0.1, which a test then sees.
            // The port is chosen at connect, for this destination alone: a
            // test opening thousands of connections then does not run out.
            int late = 1;
            ::setsockopt(mSocket, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &late, sizeof(late));
            if (::inet_pton(AF_INET, source, &from.sin_addr) != 1 ||
                ::bind(mSocket, reinterpret_cast<sockaddr*>(&from), sizeof(from)) != 0) {
                return;
            }
        }
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        mIsConnected = ::connect(mSocket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
        // Taken and closed at once by the server before connect() returned.
        mIsResetAtConnect = !mIsConnected && errno == ECONNRESET;
    }
    ~RawConnection() {
        if (mSocket >= 0) {
            ::close(mSocket);
        }
    }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;
    RawConnection(RawConnection&& other) noexcept
        : mSocket(other.mSocket),
          mIsConnected(other.mIsConnected),
          mIsResetAtConnect(other.mIsResetAtConnect) {
        other.mSocket = -1;
    }

    bool isConnected() const { return mIsConnected; }
    // The server accepted it and closed it at once, so fast that connect()
    // saw the reset instead of the connection.
    bool isResetAtConnect() const { return mIsResetAtConnect; }
    int descriptor() const { return mSocket; }

    // False once the server has closed the connection.
    bool send(const std::string& bytes) {
        return ::send(mSocket, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(bytes.size());
    }

    // What arrives until the server closes, an answer is whole, or the time runs out.
    std::string receive(int timeoutMs, bool isUntilClose = false) {
        std::string got;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (true) {
            int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                            deadline - std::chrono::steady_clock::now())
                                            .count());
            pollfd readable{mSocket, POLLIN, 0};
            if (left <= 0 || ::poll(&readable, 1, left) <= 0) {
                return got;
            }
            char buffer[4096];
            ssize_t count = ::recv(mSocket, buffer, sizeof(buffer), 0);
            if (count <= 0) {
                mIsClosedByServer = true;
                return got;
            }
            got.append(buffer, static_cast<size_t>(count));
            if (!isUntilClose && isWhole(got)) {
                return got;
            }
        }
    }

    // One read of at most `most` bytes; empty once closed or after the time.
    std::string receiveSome(size_t most, int timeoutMs) {
        pollfd readable{mSocket, POLLIN, 0};
        if (::poll(&readable, 1, timeoutMs) <= 0) {
            return "";
        }
        std::string got(most, '\0');
        ssize_t count = ::recv(mSocket, &got[0], most, 0);
        if (count <= 0) {
            mIsClosedByServer = true;
            return "";
        }
        got.resize(static_cast<size_t>(count));
        return got;
    }

    bool isClosedByServer() const { return mIsClosedByServer; }

    // An answer (or the close) has begun to arrive.
    bool isReadable() const {
        pollfd readable{mSocket, POLLIN, 0};
        return ::poll(&readable, 1, 0) > 0;
    }

private:
    static bool isWhole(const std::string& answer) {
        size_t end = answer.find("\r\n\r\n");
        size_t length = answer.find("Content-Length: ");
        if (end == std::string::npos || length == std::string::npos) {
            return false;
        }
        return answer.size() >= end + 4 + std::stoul(answer.substr(length + 16));
    }

    int mSocket = -1;
    bool mIsConnected = false;
    bool mIsResetAtConnect = false;
    bool mIsClosedByServer = false;
};

inline const std::string PING = "GET /ping HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

inline int statusOf(const std::string& answer) {
    return answer.compare(0, 9, "HTTP/1.1 ") == 0 ? std::atoi(answer.c_str() + 9) : 0;
}

// Resident memory of this process, which runs the server.
inline long residentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, 6, "VmRSS:") == 0) {
            return std::atol(line.c_str() + 6);
        }
    }
    return 0;
}

}  // namespace ServerTest
