#include "Library/File/Json/Document.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "Engine/Platform/FileUtils.h"

namespace Library {
namespace File {
namespace Json {

Document::Document() : Document("{}") {}

Document::Document(const char* text) {
    Item::set(&mDocument, &mDocument);
    set(text);
}

Document::~Document() = default;

void Document::set(const char* text) {
    if (mDocument.IsObject()) {
        mDocument.RemoveAllMembers();
    }
    mDocument.Parse(text ? text : "");
    Item::set(&mDocument, &mDocument);
}

bool Document::load(const char* path) {
    std::string text = Engine::FileUtils::getInstance().getStringFromFile(path ? path : "");
    set(text.c_str());
    return true;
}

std::string Document::getJsonString() const {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    mDocument.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

}  // namespace Json
}  // namespace File
}  // namespace Library
