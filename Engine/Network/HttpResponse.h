#pragma once

#include <string>
#include <vector>

namespace Engine {

class HttpRequest;

// What came back for one request. Succeeded means an answer was received,
// whatever its HTTP status; otherwise the error text says why not.
class HttpResponse {
public:
    explicit HttpResponse(HttpRequest* pRequest);

    HttpRequest* getHttpRequest() const { return mpRequest; }
    bool isSucceed() const { return mIsSucceed; }
    long getResponseCode() const { return mResponseCode; }
    const std::string& getErrorBuffer() const { return mError; }
    const std::vector<char>* getResponseData() const { return &mData; }
    // The answer's Content-Type header, empty when it had none.
    const std::string& getContentType() const { return mContentType; }

    void setSucceed(bool isSucceed) { mIsSucceed = isSucceed; }
    void setResponseCode(long code) { mResponseCode = code; }
    void setErrorBuffer(const std::string& error) { mError = error; }
    void setContentType(const std::string& contentType) { mContentType = contentType; }
    std::vector<char>* getMutableResponseData() { return &mData; }

private:
    HttpRequest* mpRequest;
    bool mIsSucceed;
    long mResponseCode;
    std::string mError;
    std::string mContentType;
    std::vector<char> mData;
};

}  // namespace Engine
