/*
 * Tests a text against each banned word by substring search, stopping at the first hit; an empty
 * list bans nothing.
 */
#include "App/Data/NgWordList.h"

namespace App {
namespace Data {

bool NgWordList::isNg(const std::string& text) const {
    for (const std::string& word : mWordList) {
        if (text.find(word) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace Data
}  // namespace App
