/*
 * Exits with 0 only when a JSON number reads back as "1,234,567" and its document serialises
 * without spaces.
 */
#include <cstring>

#include "Library/File/Json/Document.h"
#include "Library/Utility/Utility.h"

int main() {
    Library::File::Json::Document document;
    document.addMember("n").setInt(1234567);
    std::string text = Library::Utility::itoa(document.getMember("n").getInt(), true);
    return text == "1,234,567" && document.getJsonString() == "{\"n\":1234567}" ? 0 : 1;
}
