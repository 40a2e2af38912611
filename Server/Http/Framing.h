#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Server {

// What frames a request besides HTTP's own parsing: the line a load balancer
// puts before a connection's bytes, and the transfer codings a body may use.
namespace Framing {

enum class ProxyLine { NONE, INCOMPLETE, BAD, FOUND };

// A PROXY protocol version 1 line at the start of the bytes
// ("PROXY TCP4 <client> <server> <client port> <server port>\r\n"):
// FOUND with its length and the client's address ("" for PROXY UNKNOWN),
// NONE when the bytes do not begin with one, INCOMPLETE while they may still.
ProxyLine readProxyLine(const char* data, size_t size, size_t& length, std::string& address);

// The longest line the protocol allows, CRLF included.
constexpr size_t PROXY_LINE_MAX = 107;

// 0 when the request's Transfer-Encoding values (each header's, in order)
// are none or a single chunked without a Content-Length; otherwise the
// status that refuses it: 501 for a coding this server does not decode,
// 400 for a list no sender may send.
int transferCodingStatus(const std::vector<std::string>& values, bool hasContentLength);

}  // namespace Framing

}  // namespace Server
