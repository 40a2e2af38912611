/*
 * Decides from bytes and header values already received how input is framed, with no I/O and no
 * state kept between calls. The PROXY reader checks the prefix, finds the line end within the
 * allowed length, and only then splits the line into words to validate family, ports and
 * addresses. The transfer coding check flattens the header values into one list of lower-case
 * names and judges it by the number and place of "chunked".
 */
#include "Server/Http/Framing.h"

#include <arpa/inet.h>

#include <cctype>
#include <cstring>
#include <sstream>

namespace Server {
namespace Framing {

namespace {

const char PROXY_START[] = "PROXY ";

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> result;
    std::istringstream stream(line);
    std::string word;
    while (stream >> word) {
        result.push_back(word);
    }
    return result;
}

// The five-character cap comes first so that std::stoi cannot overflow: 65536 gets past it and
// fails the range test, while 0 and 00080 are accepted.
bool isPort(const std::string& text) {
    if (text.empty() || text.size() > 5) {
        return false;
    }
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return std::stoi(text) <= 65535;
}

// The address in its canonical text, or "" when it is not one of the family.
std::string canonical(int family, const std::string& text) {
    unsigned char bytes[16];
    char out[INET6_ADDRSTRLEN];
    if (inet_pton(family, text.c_str(), bytes) != 1 || !inet_ntop(family, bytes, out, sizeof(out))) {
        return "";
    }
    return out;
}

std::string trimmedLower(const std::string& text) {
    size_t first = text.find_first_not_of(" \t");
    size_t last = text.find_last_not_of(" \t");
    // Blank text has no first character to keep, and substr starting at npos would throw.
    std::string result = first == std::string::npos ? "" : text.substr(first, last - first + 1);
    for (char& c : result) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return result;
}

}  // namespace

ProxyLine readProxyLine(const char* data, size_t size, size_t& length, std::string& address) {
    const size_t START = sizeof(PROXY_START) - 1;
    // Comparing only the bytes at hand lets a partial prefix through: "PRO" goes on to INCOMPLETE,
    // while "POST" differs at its second byte and is NONE.
    if (std::memcmp(data, PROXY_START, std::min(size, START)) != 0) {
        return ProxyLine::NONE;
    }
    const char* end = size >= 2
                          ? static_cast<const char*>(memmem(data, std::min(size, PROXY_LINE_MAX), "\r\n", 2))
                          : nullptr;
    if (!end) {
        return size >= PROXY_LINE_MAX ? ProxyLine::BAD : ProxyLine::INCOMPLETE;
    }
    // Counts the CRLF, so what follows the line begins at data + length. It is already written
    // when a later check returns BAD.
    length = static_cast<size_t>(end - data) + 2;
    std::vector<std::string> parts = words(std::string(data, end));
    if (parts.size() >= 2 && parts[1] == "UNKNOWN") {
        address.clear();
        return ProxyLine::FOUND;
    }
    if (parts.size() != 6 || (parts[1] != "TCP4" && parts[1] != "TCP6") || !isPort(parts[4]) ||
        !isPort(parts[5])) {
        return ProxyLine::BAD;
    }
    int family = parts[1] == "TCP4" ? AF_INET : AF_INET6;
    address = canonical(family, parts[2]);
    return address.empty() || canonical(family, parts[3]).empty() ? ProxyLine::BAD : ProxyLine::FOUND;
}

int transferCodingStatus(const std::vector<std::string>& values, bool hasContentLength) {
    if (values.empty()) {
        return 0;
    }
    std::vector<std::string> codings;
    for (const std::string& value : values) {
        std::istringstream items(value);
        std::string item;
        while (std::getline(items, item, ',')) {
            // Parameters of a coding (";q=...") change nothing of what it is.
            std::string name = trimmedLower(item.substr(0, item.find(';')));
            if (!name.empty()) {
                codings.push_back(name);
            }
        }
    }
    // Both framings at once is the shape of request smuggling.
    if (codings.empty() || hasContentLength) {
        // A header that is present but names no coding, such as a lone comma, is refused too.
        return 400;
    }
    size_t chunkedCount = 0;
    bool isOtherCoding = false;
    for (const std::string& name : codings) {
        if (name == "chunked") {
            ++chunkedCount;
        } else {
            isOtherCoding = true;
        }
    }
    // chunked once and last frames the body; anything else cannot be read.
    if (chunkedCount > 1 || (chunkedCount == 1 && codings.back() != "chunked")) {
        return 400;
    }
    // "gzip, chunked" gets here and gives 501; "chunked, gzip" was refused above with 400.
    return isOtherCoding ? 501 : 0;
}

}  // namespace Framing
}  // namespace Server
