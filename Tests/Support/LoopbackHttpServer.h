/*
 * Runs a small HTTP server on a background thread so that a test can drive real client code
 * against it. The constructor binds and listens before it starts the thread, so the port is valid
 * as soon as the object exists. The thread waits for a connection, reads one request, stores it,
 * asks the handler for a reply and writes that back. The handler runs on the server's thread, so
 * whatever it shares with the test needs its own synchronisation. The destructor raises a stop
 * flag and joins the thread.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace TestSupport {

// A plain-HTTP server on 127.0.0.1 with a free port, answering each request
// from a handler, one connection at a time, closing after each answer. It
// keeps what it received so that a test can check the exact wire form.
class LoopbackHttpServer {
public:
    struct Request {
        std::string method;
        std::string target;
        std::string headers;  // the header block as received
        std::string body;
    };
    struct Reply {
        int status = 200;
        std::string body;
        std::string extraHeaders;  // each line ending in "\r\n"
        bool isSilent = false;     // never answer (a hung server)
    };
    using Handler = std::function<Reply(const Request&)>;

    explicit LoopbackHttpServer(Handler handler) : mHandler(std::move(handler)) {
        mListen = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(mListen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel pick a free port, which getsockname reads back below.
        address.sin_port = 0;
        if (::bind(mListen, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            ::listen(mListen, 16) != 0) {
            ::close(mListen);
            throw std::runtime_error("loopback server: cannot listen on 127.0.0.1");
        }
        socklen_t length = sizeof(address);
        ::getsockname(mListen, reinterpret_cast<sockaddr*>(&address), &length);
        mPort = ntohs(address.sin_port);
        // Started last, because run() uses the listening socket at once.
        mThread = std::thread([this] { run(); });
    }
    ~LoopbackHttpServer() {
        // The flag must be set before the join, and the socket closed after it, since the thread
        // polls that socket until it sees the flag.
        mIsStopping = true;
        mThread.join();
        ::close(mListen);
    }

    int getPort() const { return mPort; }
    std::string getBaseUrl() const { return "http://127.0.0.1:" + std::to_string(mPort) + "/"; }
    std::vector<Request> getRequests() const {
        std::lock_guard<std::mutex> lock(mMutex);
        return mRequests;
    }

private:
    void run() {
        while (!mIsStopping) {
            pollfd listening{mListen, POLLIN, 0};
            // The 20 ms timeout bounds how long an idle server takes to notice mIsStopping; a
            // blocking accept would hang the destructor.
            if (::poll(&listening, 1, 20) <= 0) continue;
            int connection = ::accept(mListen, nullptr, nullptr);
            if (connection < 0) continue;
            serve(connection);
            ::close(connection);
        }
    }

    // Reads one request; false when the peer went away or the server stops.
    bool readRequest(int connection, Request& request) {
        std::string data;
        size_t headerEnd = std::string::npos;
        size_t bodyLength = 0;
        char buffer[4096];
        for (;;) {
            // The 4 is the length of the blank-line separator: with headerEnd 60 and a body of 5,
            // reading goes on until 69 bytes are there.
            if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + bodyLength) break;
            pollfd readable{connection, POLLIN, 0};
            if (mIsStopping) return false;
            if (::poll(&readable, 1, 20) <= 0) continue;
            ssize_t got = ::recv(connection, buffer, sizeof(buffer), 0);
            if (got <= 0) return false;
            data.append(buffer, static_cast<size_t>(got));
            if (headerEnd == std::string::npos) {
                headerEnd = data.find("\r\n\r\n");
                if (headerEnd != std::string::npos) {
                    // Starts with the request line and leaves out the closing blank line.
                    request.headers = data.substr(0, headerEnd);
                    size_t at = lowered(request.headers).find("content-length:");
                    // 15 is the length of "content-length:", and stoul skips the space after it.
                    // Without this header the length stays 0 and the body is empty.
                    if (at != std::string::npos) bodyLength = std::stoul(request.headers.substr(at + 15));
                }
            }
        }
        size_t firstSpace = data.find(' ');
        // "POST /save HTTP/1.1" splits at its first two spaces into method "POST" and target
        // "/save".
        size_t secondSpace = data.find(' ', firstSpace + 1);
        request.method = data.substr(0, firstSpace);
        request.target = data.substr(firstSpace + 1, secondSpace - firstSpace - 1);
        request.body = data.substr(headerEnd + 4, bodyLength);
        return true;
    }

    void serve(int connection) {
        Request request;
        if (!readRequest(connection, request)) return;
        {
            // Stored before the handler runs, so a client that has its answer finds the request in
            // getRequests(). The lock is released before the handler is called.
            std::lock_guard<std::mutex> lock(mMutex);
            mRequests.push_back(request);
        }
        Reply reply = mHandler(request);
        if (reply.isSilent) {
            char buffer[256];
            // recv gives 0 once the peer closes and -1 while nothing is waiting, so the connection
            // is held open until the client gives up or the server stops.
            while (!mIsStopping && ::recv(connection, buffer, sizeof(buffer), MSG_DONTWAIT) != 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            return;
        }
        std::string text = "HTTP/1.1 " + std::to_string(reply.status) +
                           " X\r\nContent-Length: " + std::to_string(reply.body.size()) +
                           "\r\nConnection: close\r\n" + reply.extraHeaders + "\r\n" + reply.body;
        ::send(connection, text.data(), text.size(), MSG_NOSIGNAL);
    }

    static std::string lowered(std::string text) {
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    }

    Handler mHandler;
    int mListen = -1;
    int mPort = 0;
    std::atomic<bool> mIsStopping{false};
    // Guards mRequests, which the server thread appends to while the test copies it.
    mutable std::mutex mMutex;
    std::vector<Request> mRequests;
    std::thread mThread;
};

}  // namespace TestSupport
