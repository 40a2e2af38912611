/*
 * Starts a response as not succeeded, with code 0 and no data.
 */
#include "Engine/Network/HttpResponse.h"

namespace Engine {

HttpResponse::HttpResponse(HttpRequest* pRequest)
    : mpRequest(pRequest), mIsSucceed(false), mResponseCode(0) {}

}  // namespace Engine
