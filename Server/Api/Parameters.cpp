/*
 * Splits a request's path or body into numbered values, then checks each value as the type its
 * handler expects. The split only undoes URL escapes; the handlers pass the values on to the
 * Parameter functions, which check range, length and characters. A null pointer stands for a
 * missing parameter, and readInt and readText refuse it like a malformed one.
 */
#include "Server/Api/Parameters.h"

#include <algorithm>
#include <climits>

#include "Server/Http/UrlDecode.h"
#include "Server/Text/Base64.h"
#include "Server/Text/Utf8.h"

namespace Server {

// Empty segments keep their place, but a trailing slash adds none: "5//7" gives "5", "" and "7",
// while "5/" gives only "5".
Parameters Parameters::fromPath(const std::string& rest) {
    Parameters out;
    size_t start = 0;
    while (start < rest.size()) {
        size_t end = rest.find('/', start);
        if (end == std::string::npos) {
            end = rest.size();
        }
        // A bad escape stays as it is, and the value's own check then refuses it.
        std::string value;
        urlDecode(rest.substr(start, end - start), BadEscape::KEEP, value);
        out.mValues.push_back(std::move(value));
        out.mIsPresent.push_back(true);
        start = end + 1;
    }
    return out;
}

// Accepts only param0 to param15, in any order and without repeats. When it returns false, out may
// be partly filled and must not be used.
bool Parameters::fromBody(const std::string& body, Parameters& out) {
    const size_t MAX_PARAMS = 16;
    std::vector<std::string>& params = out.mValues;
    std::vector<bool>& isPresent = out.mIsPresent;
    params.assign(MAX_PARAMS, std::string());
    isPresent.assign(MAX_PARAMS, false);
    size_t highest = 0;
    size_t start = 0;
    // An empty body is valid and has no parameters. The <= gives a trailing '&' one more round,
    // where the empty pair is refused.
    while (start <= body.size() && !body.empty()) {
        size_t end = body.find('&', start);
        if (end == std::string::npos) {
            end = body.size();
        }
        std::string pair = body.substr(start, end - start);
        size_t equals = pair.find('=');
        // The '=' must stand at position 6 or 7, which leaves one or two digits after "param".
        if (equals == std::string::npos || pair.compare(0, 5, "param") != 0 || equals <= 5 || equals > 7) {
            return false;
        }
        int64_t number = 0;
        std::string digits = pair.substr(5, equals - 5);
        if (!Parameter::readInt(&digits, 0, MAX_PARAMS - 1, number) ||
            (digits.size() > 1 && digits[0] == '0')) {
            return false;
        }
        size_t index = static_cast<size_t>(number);
        // The game sends values raw; a form encoder would escape them. Both read the same.
        if (isPresent[index] || !urlDecode(pair.substr(equals + 1), BadEscape::REFUSE, params[index])) {
            return false;
        }
        isPresent[index] = true;
        highest = std::max(highest, index + 1);
        start = end + 1;
    }
    // Cuts the list after the highest number given: param0 and param3 alone leave four entries,
    // with 1 and 2 marked as not present.
    params.resize(highest);
    isPresent.resize(highest);
    return true;
}

namespace Parameter {

// Takes plain decimal digits with an optional minus, no plus sign or spaces. Twenty characters are
// just enough for INT64_MIN. out changes only on success.
bool readInt(const std::string* text, int64_t low, int64_t high, int64_t& out) {
    if (!text || text->empty() || text->size() > 20) {
        return false;
    }
    size_t i = 0;
    bool isNegative = false;
    if ((*text)[0] == '-') {
        isNegative = true;
        i = 1;
    }
    if (i == text->size()) {
        return false;
    }
    uint64_t magnitude = 0;
    for (; i < text->size(); ++i) {
        char c = (*text)[i];
        if (c < '0' || c > '9') {
            return false;
        }
        uint64_t digit = static_cast<uint64_t>(c - '0');
        // Tests before multiplying, as unsigned overflow would wrap unnoticed: after
        // 1844674407370955161 a digit 5 still fits and a 6 is refused.
        if (magnitude > (UINT64_MAX - digit) / 10) {
            return false;
        }
        magnitude = magnitude * 10 + digit;
    }
    if (isNegative ? magnitude > uint64_t(INT64_MAX) + 1 : magnitude > uint64_t(INT64_MAX)) {
        return false;
    }
    // Negated while unsigned, because the magnitude of INT64_MIN does not fit in an int64_t.
    int64_t value = isNegative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    if (value < low || value > high) {
        return false;
    }
    out = value;
    return true;
}

bool readText(const std::string* encoded, size_t maxBytes, bool isLineBreakAllowed, std::string& out) {
    // Bounds the encoded text before any decoding, with room for padding: 64 bytes allow 92
    // characters. The exact limit is checked on the decoded bytes.
    if (!encoded || encoded->size() > (maxBytes + 2) / 3 * 4 + 4) {
        return false;
    }
    if (!Base64::decodeParameter(*encoded, out)) {
        return false;
    }
    return out.size() <= maxBytes && Utf8::isValid(out) && !Utf8::hasControl(out, isLineBreakAllowed);
}

// Accepts both cases, so userLogin lowers the text before taking its digest.
bool isUuid(const std::string& text) {
    if (text.size() != 36) {
        return false;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') {
                return false;
            }
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) {
            return false;
        }
    }
    return true;
}

// Refusing a leading dot rules out "." and ".." as well as hidden files.
bool isFileName(const std::string& name) {
    if (name.empty() || name.size() > 64 || name[0] == '.') {
        return false;
    }
    for (char c : name) {
        bool isAllowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                         c == '_' || c == '-' || c == '.';
        if (!isAllowed) {
            return false;
        }
    }
    return true;
}

// Changes ASCII letters only, so the bytes of UTF-8 characters stay whole.
std::string toLower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

}  // namespace Parameter

}  // namespace Server
