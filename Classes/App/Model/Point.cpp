/*
 * Sends point charges and uses as POST requests through Base::connect. The callbacks carry no
 * value: they tell that the server reported success, not how many points are left.
 */
#include "App/Model/Point.h"

#include "App/Model/Base.h"
#include "App/Model/Constant.h"
#include "Library/File/Json/Document.h"

namespace App {
namespace Model {

void Point::charge(int amount, const Callback& callback) {
    Library::Network::Url url = Base::createUrl(URL_POINT_CHARGE);
    url.setConnectTypePost();
    url.addParamInt(amount);
    Base::connect(&url, [callback](Library::File::Json::Document*) {
        if (callback) callback();
    });
}

// A failure ends in Base's popup without a call to the callback, as in charge.
void Point::use(int amount, const std::string& text, const Callback& callback) {
    Library::Network::Url url = Base::createUrl(URL_POINT_USE);
    url.setConnectTypePost();
    url.addParamString(text);
    url.addParamInt(amount);
    Base::connect(&url, [callback](Library::File::Json::Document*) {
        if (callback) callback();
    });
}

}  // namespace Model
}  // namespace App
