#pragma once

#include <rapidjson/document.h>

#include <string>

#include "Library/File/Json/Item.h"

namespace Library {
namespace File {
namespace Json {

// Owns one parsed JSON tree; its item part is the root. Destroying it frees
// the whole tree, and every item taken from it becomes invalid.
class Document final : public Item {
public:
    // An empty object.
    Document();
    explicit Document(const char* text);
    ~Document();

    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // Parses the text as the new root. Text that is not JSON leaves the old
    // root (emptied if it was an object); the error is not reported.
    void set(const char* text);
    // Reads the file through the engine's search paths, then set. Always true.
    bool load(const char* path);
    // Compact text, members in insertion order.
    std::string getJsonString() const;

private:
    rapidjson::Document mDocument;
};

}  // namespace Json
}  // namespace File
}  // namespace Library
