/*
 * Collects an address and its positional parameters for one request. Parameters are turned into
 * text as they are added, integers as decimal and strings as Base64, and get joins them to the
 * address only for GET. Their order is the order of the add calls.
 */
#include "Library/Network/Url.h"

#include <cinttypes>
#include <cstdio>

#include "Library/Cipher/Base64.h"

namespace Library {
namespace Network {

Url::Url() : mConnectType(CONNECT_TYPE_GET) {}

void Url::set(const char* text) {
    mText = text != nullptr ? text : "";
    // Null or empty text becomes "/".
    if (mText.empty() || mText.back() != '/') mText += '/';
}

Url& Url::operator=(const char* text) {
    set(text);
    return *this;
}

Url& Url::operator+=(const char* piece) {
    // The closing '/' is already there, so a piece needs none in front: "base/" plus "user" gives
    // "base/user/".
    std::string joined = mText + (piece != nullptr ? piece : "");
    set(joined.c_str());
    return *this;
}

void Url::clear() {
    mText.clear();
    mParamList.clear();
}

void Url::setConnectTypeGet() { mConnectType = CONNECT_TYPE_GET; }

void Url::setConnectTypePost() { mConnectType = CONNECT_TYPE_POST; }

int Url::getConnectType() const { return mConnectType; }

void Url::addParamInt(int value) {
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "%d", value);
    mParamList.emplace_back(buffer);
}

void Url::addParamInt64(int64_t value) {
    // The longest value, -9223372036854775808, has 20 characters and needs 21 bytes.
    char buffer[24];
    std::snprintf(buffer, sizeof(buffer), "%lld", static_cast<long long>(value));
    mParamList.emplace_back(buffer);
}

// Null is added as empty text, so later parameters keep their positions.
void Url::addParamString(const char* text) { addParamString(std::string(text != nullptr ? text : "")); }

void Url::addParamString(const std::string& text) { mParamList.push_back(Cipher::Base64::encode(text)); }

const std::vector<std::string>& Url::getParamList() const { return mParamList; }

// With "base/" and the parameters 7 and Zm9v, GET gives "base/7/Zm9v/" and POST "base/".
std::string Url::get() const {
    if (mConnectType == CONNECT_TYPE_POST) return mText;
    std::string address = mText;
    for (const std::string& param : mParamList) {
        address += param;
        address += '/';
    }
    return address;
}

Url::operator std::string() const { return get(); }

}  // namespace Network
}  // namespace Library
