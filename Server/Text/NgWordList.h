#pragma once

#include <string>
#include <vector>

namespace Server {

// The banned words a player name must not contain, loaded once at start.
class NgWordList {
public:
    // One word per line, UTF-8; blank lines and lines starting with '#' are skipped.
    bool load(const std::string& path, std::string& error);

    void setWords(std::vector<std::string> words);

    // Same test as the game's: a byte-wise, case-sensitive substring search.
    bool isNg(const std::string& text) const;

    // The server's own test of a name, stricter than the game's: the words
    // and the name are compared folded (PlayerName::fold), so that case and
    // width variants of a word are found too.
    bool isNgName(const std::string& name) const;

    const std::vector<std::string>& getWords() const { return mWords; }

private:
    void foldWords();

    std::vector<std::string> mWords;
    std::vector<std::string> mFoldedWords;
};

}  // namespace Server
