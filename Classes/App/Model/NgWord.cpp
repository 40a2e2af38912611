/*
 * Fetches the banned words and copies them into a list for the caller. The list lives in the
 * answer handler, so the callback must copy what it wants to keep.
 */
#include "App/Model/NgWord.h"

#include "App/Data/NgWordList.h"
#include "App/Model/Base.h"
#include "App/Model/Constant.h"
#include "Library/File/Json/Document.h"

namespace App {
namespace Model {

void NgWord::get(const Callback& callback) { get(callback, Base::ErrorCallback()); }

void NgWord::get(const Callback& callback, const std::function<void()>& errorCallback) {
    Library::Network::Url url = Base::createUrl(URL_NG_WORD_GET);
    Base::connect(
        &url,
        [callback](Library::File::Json::Document* pDocument) {
            if (!callback) return;
            ::App::Data::NgWordList list;
            Library::File::Json::Item words = pDocument->getMember("words");
            int count = words.getSize();
            // With a size of 0 nothing is added, and the callback still runs, with an empty list.
            for (int i = 0; i < count; ++i) list.mWordList.emplace_back(words[i].getString());
            callback(&list);
        },
        errorCallback);
}

}  // namespace Model
}  // namespace App
