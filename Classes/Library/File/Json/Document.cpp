#include "Library/File/Json/Document.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "Engine/Platform/FileUtils.h"

namespace Library {
namespace File {
namespace Json {

namespace {

// The library's parser, deep copy and writer recurse once per nesting level,
// so a text of a million open brackets (a broken or hostile answer) would
// overflow the stack. Nothing the game reads is nested more than a few levels.
const int MAX_DEPTH = 1000;

bool isNestedTooDeep(const char* text) {
    int depth = 0;
    bool isInString = false;
    for (const char* p = text; *p != '\0'; ++p) {
        const char c = *p;
        if (isInString) {
            if (c == '\\' && p[1] != '\0') {
                ++p;
            } else if (c == '"') {
                isInString = false;
            }
        } else if (c == '"') {
            isInString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > MAX_DEPTH) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

}  // namespace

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
    const char* source = text ? text : "";
    // Too deep counts as text that is not JSON: the old root stays.
    if (!isNestedTooDeep(source)) {
        mDocument.Parse(source);
    }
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
