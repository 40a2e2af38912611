// The request address helper: any address and parameters make a GET address
// and a POST body without fault, one parameter for each added.
#include <cstdlib>

#include "Fuzz/FuzzInput.h"
#include "Library/Network/Http/Utility.h"
#include "Library/Network/Url.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> fields = Fuzz::fieldsOf(data, size, 4);
    Library::Network::Url url;
    url.set(fields[0].c_str());
    url += fields[1].c_str();
    url.addParamString(fields[2]);
    url.addParamString(fields[3].c_str());
    url.addParamInt(static_cast<int>(size));
    url.addParamInt64(-static_cast<int64_t>(size));
    url.get();
    if (url.getParamList().size() != 4) std::abort();
    url.setConnectTypePost();
    Library::Network::Http::Utility::createPostBody(url.getParamList());
    url.get();
    return 0;
}
