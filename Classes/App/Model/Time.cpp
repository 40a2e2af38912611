/*
 * Asks the server for its time and passes it on as a DateTime built from the whole answer, which
 * lasts only while the callback runs.
 */
#include "App/Model/Time.h"

#include "App/Data/DateTime.h"
#include "App/Model/Base.h"
#include "App/Model/Constant.h"
#include "Library/File/Json/Document.h"

namespace App {
namespace Model {

void Time::get(const Callback& callback) {
    Library::Network::Url url = Base::createUrl(URL_TIME_GET);
    Base::connect(&url, [callback](Library::File::Json::Document* pDocument) {
        if (!callback) return;
        ::App::Data::DateTime dateTime(pDocument);
        callback(&dateTime);
    });
}

}  // namespace Model
}  // namespace App
