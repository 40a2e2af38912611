#pragma once

#include <cstddef>
#include <string>

namespace Server {

class NgWordList;

// What the server makes of the name a player asks for at sign-up: the form
// it keeps and shows, whether it may be seen and read as it is, and the key
// under which names that look alike meet.
class PlayerName {
public:
    enum class Verdict {
        OK,
        MALFORMED,  // not UTF-8, or empty
        HIDDEN,    // a character that is drawn as nothing or as something else, or a space where none belongs
        TOO_LONG,  // longer than the limit once normalised
        BANNED,    // holds a banned word
    };

    // Normalises the typed name into name (NFKC) and checks it.
    static Verdict check(const std::string& typed, size_t maxCharacters, const NgWordList& words,
                         std::string& name);

    // NFKC; false when the text is not UTF-8.
    static bool normalise(const std::string& text, std::string& normalised);

    // Names with the same key look alike (a confusable skeleton, as Unicode's
    // security mechanisms define it, with case set aside). Any UTF-8 text.
    static std::string lookAlikeKey(const std::string& name);

    // NFKC with case folded and invisible characters dropped: the form in
    // which banned words are looked for.
    static std::string fold(const std::string& text);
};

}  // namespace Server
