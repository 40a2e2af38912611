/*
 * Keeps the banned words twice, as given and folded, and searches names for them. Both load and
 * setWords replace the words and then rebuild the folded list, which isNgName relies on. There is
 * no lock, so neither may run while another thread is testing a name.
 */
#include "Server/Text/NgWordList.h"

#include <fstream>

#include "Server/Text/PlayerName.h"
#include "Server/Text/Utf8.h"

namespace Server {

bool NgWordList::load(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read the banned-word list " + path;
        return false;
    }
    // Collected apart, so that a bad line leaves the previous words in force.
    std::vector<std::string> words;
    std::string line;
    int number = 0;
    while (std::getline(file, line)) {
        ++number;
        // Leading blanks are kept and count as part of the word.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
            line.pop_back();
        }
        if (line.empty() || line[0] == '#') {
            continue;
        }
        if (!Utf8::isValid(line)) {
            error = path + ":" + std::to_string(number) + ": not UTF-8";
            return false;
        }
        words.push_back(line);
    }
    mWords = std::move(words);
    foldWords();
    return true;
}

void NgWordList::setWords(std::vector<std::string> words) {
    mWords.clear();
    // An empty word would ban every name.
    for (auto& word : words) {
        if (!word.empty()) {
            mWords.push_back(std::move(word));
        }
    }
    foldWords();
}

void NgWordList::foldWords() {
    mFoldedWords.clear();
    for (const auto& word : mWords) {
        std::string folded = PlayerName::fold(word);
        // A word of invisible characters only folds to nothing.
        if (!folded.empty()) {
            // An empty entry would be found at position 0 of every name.
            mFoldedWords.push_back(std::move(folded));
        }
    }
}

bool NgWordList::isNg(const std::string& text) const {
    for (const auto& word : mWords) {
        if (text.find(word) != std::string::npos) {
            return true;
        }
    }
    return false;
}

bool NgWordList::isNgName(const std::string& name) const {
    // Also catches words that fold to nothing, which mFoldedWords lacks.
    if (isNg(name)) {
        return true;
    }
    // With the word "Bad" stored as "bad", the name "xBADx" folds to "xbadx" and matches.
    const std::string folded = PlayerName::fold(name);
    for (const auto& word : mFoldedWords) {
        if (folded.find(word) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace Server
