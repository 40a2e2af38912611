#pragma once

#include <string>
#include <vector>

namespace App {
namespace Data {

// The banned words a player name must not contain, as the server sent them.
class NgWordList {
public:
    NgWordList() = default;
    NgWordList(const NgWordList& other) = default;
    NgWordList(NgWordList&& other) = default;
    NgWordList& operator=(const NgWordList& other) = default;
    NgWordList& operator=(NgWordList&& other) = default;

    // True if any word occurs in the text: byte-wise and case-sensitive, no
    // folding. An empty word occurs in every text.
    bool isNg(const std::string& text) const;

    std::vector<std::string> mWordList;
};

}  // namespace Data
}  // namespace App
