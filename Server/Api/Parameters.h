#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Server {

// An operation's parameters by position, as the request carried them: the
// path segments after the operation (GET) or a "param%d=%s" body (POST).
class Parameters {
public:
    // Each value is one segment followed by '/'; the last slash may be
    // missing. Cut before decoding, so an escaped '/' stays in its value.
    static Parameters fromPath(const std::string& rest);
    // "param0=a&param1=b" into positions; false on anything else.
    static bool fromBody(const std::string& body, Parameters& out);

    // Positions up to the highest one given, skipped ones included.
    size_t size() const { return mValues.size(); }
    // Null when the request did not carry it.
    const std::string* at(size_t index) const {
        return index < mValues.size() && mIsPresent[index] ? &mValues[index] : nullptr;
    }

private:
    std::vector<std::string> mValues;
    std::vector<bool> mIsPresent;
};

// Readings of one parameter; each false when the value is missing or not of its form.
namespace Parameter {

// Plain decimal, optional '-', no spaces or '+', within [low, high].
bool readInt(const std::string* text, int64_t low, int64_t high, int64_t& out);
// A Base64 text parameter that must decode to UTF-8 without control characters.
bool readText(const std::string* encoded, size_t maxBytes, bool isLineBreakAllowed, std::string& out);
bool isUuid(const std::string& text);
// Names under the files folder: no separators, no leading dot, so no way out of it.
bool isFileName(const std::string& name);
std::string toLower(std::string text);

}  // namespace Parameter

}  // namespace Server
