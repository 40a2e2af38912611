#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Library {
namespace Network {

// A request address with its parameters, already in their wire form, and
// its method. The address always ends with '/' once set.
class Url {
public:
    // The engine's request types.
    static constexpr int CONNECT_TYPE_GET = 0;
    static constexpr int CONNECT_TYPE_POST = 1;

    Url();

    void set(const char* text);
    Url& operator=(const char* text);
    Url& operator+=(const char* piece);
    // The method is kept.
    void clear();

    void setConnectTypeGet();
    void setConnectTypePost();
    int getConnectType() const;

    void addParamInt(int value);
    void addParamInt64(int64_t value);
    // Appended Base64-encoded (Library::Cipher::Base64).
    void addParamString(const char* text);
    void addParamString(const std::string& text);
    const std::vector<std::string>& getParamList() const;

    // GET: the address with each parameter as one more segment; POST: the
    // address alone (the parameters go into the body).
    std::string get() const;
    operator std::string() const;

private:
    std::string mText;
    std::vector<std::string> mParamList;
    int mConnectType;
};

}  // namespace Network
}  // namespace Library
