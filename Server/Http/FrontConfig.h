#pragma once

#include <cstdint>
#include <string>

namespace Server {

// How the HTTP front listens and what it puts up with from a client.
struct FrontConfig {
    std::string host = "127.0.0.1";
    int port = 8443;
    bool isHttp = false;
    std::string certPath;
    std::string keyPath;
    // Threads of the event loop that serves every connection; 0 for one per core.
    int threads = 0;
    // Threads that run the game's requests (their database reads and writes);
    // a request waiting for its write's commit holds one.
    int workers = 64;
    // Connections beyond the maximum are closed at once, unless one is
    // waiting for a request: the one that has waited longest is closed instead.
    int maxConnections = 10000;
    // Open connections of one client address at most; more are closed at once.
    int connectionsPerAddress = 64;
    // The load balancers' addresses, comma-separated: their connections count
    // against no address's share and may name their client with a PROXY
    // protocol line (version 1, haproxy's send-proxy).
    std::string balancers;
    // A new connection must have sent its first request whole (TLS handshake
    // included) within this: longer than a browser keeps a connection it
    // opened ahead of need (Chromium: 10 s), so that the browser drops it
    // first instead of sending on a socket the server is closing.
    int firstRequestSeconds = 15;
    // A kept-alive connection with no request for this long is closed.
    int idleSeconds = 60;
    // From its first byte, a request must have come whole within this; an
    // answer is dropped once none of its bytes has gone for this long (one
    // that keeps going may take longer, as a large file to a slow phone does).
    int requestSeconds = 10;
    int64_t headerLimitBytes = 16 * 1024;
    int64_t bodyLimitBytes = 64 * 1024;
};

}  // namespace Server
