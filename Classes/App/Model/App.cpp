/*
 * Asks the server for the application's record, counters, messages and files, and hands each
 * answer to the caller as a plain value. Each method builds its address with Base::createUrl, adds
 * its parameters and gives Base::connect a handler holding a copy of the callback, so the caller's
 * own may be gone when the answer comes. An empty callback is allowed: the request is still sent.
 */
#include "App/Model/App.h"

#include "App/Data/App.h"
#include "App/Model/Base.h"
#include "App/Model/Constant.h"
#include "Library/Cipher/Base64.h"
#include "Library/File/Json/Document.h"

namespace App {
namespace Model {

void App::getData(const AppCallback& callback) {
    Library::Network::Url url = Base::createUrl(URL_APP_GET_DATA);
    Base::connect(&url, [callback](Library::File::Json::Document* pDocument) {
        if (!callback) return;
        ::App::Data::App app(pDocument);
        // The record is a local of the handler, so the pointer is good only until the callback
        // returns.
        callback(&app);
    });
}

void App::setCounter(int index, int value, const DoneCallback& callback) {
    Library::Network::Url url = Base::createUrl(URL_APP_SET_COUNTER);
    url.addParamInt(index + 1);
    url.addParamInt(value);
    Base::connect(&url, [callback](Library::File::Json::Document*) {
        if (callback) callback();
    });
}

void App::getCounter(int index, const IntCallback& callback) {
    Library::Network::Url url = Base::createUrl(URL_APP_GET_COUNTER);
    url.addParamInt(index + 1);
    Base::connect(&url, [callback](Library::File::Json::Document* pDocument) {
        if (callback) callback(pDocument->getMember("value").getInt());
    });
}

void App::setMessage(int index, const std::string& text, const DoneCallback& callback) {
    Library::Network::Url url = Base::createUrl(URL_APP_SET_MESSAGE);
    // The text goes by POST; the counter requests, which carry two numbers, keep the type a Url
    // starts with.
    url.setConnectTypePost();
    url.addParamInt(index + 1);
    url.addParamString(text);
    Base::connect(&url, [callback](Library::File::Json::Document*) {
        if (callback) callback();
    });
}

void App::getMessage(int index, const TextCallback& callback) {
    Library::Network::Url url = Base::createUrl(URL_APP_GET_MESSAGE);
    url.addParamInt(index + 1);
    Base::connect(&url, [callback](Library::File::Json::Document* pDocument) {
        if (callback) callback(pDocument->getMember("value").getString());
    });
}

void App::getFile(const std::string& name, const FileCallback& callback) {
    Library::Network::Url url = Base::createUrl(URL_APP_GET_FILE);
    url.addParamString(name);
    Base::connect(&url, [callback](Library::File::Json::Document* pDocument) {
        if (!callback) return;
        std::string bytes = Library::Cipher::Base64::decode(pDocument->getMember("content").getString());
        // Copying from begin to end takes the full length, so zero bytes inside the file do not
        // cut it short.
        Engine::Data data(bytes.begin(), bytes.end());
        callback(&data);
    });
}

}  // namespace Model
}  // namespace App
