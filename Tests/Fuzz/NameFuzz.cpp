// The server's check of a player name: any bytes are judged without fault;
// an accepted name is kept in a form that passes again unchanged, that
// holds no space at either end, and that shares its look-alike key with
// what was typed; a banned word put after any name is always found.
// Input: the typed name, NUL, a banned word (its ASCII letters only).
#include <cctype>
#include <cstdlib>

#include "Fuzz/FuzzInput.h"
#include "Server/Text/NgWordList.h"
#include "Server/Text/PlayerName.h"
#include "Server/Text/Utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Server::PlayerName;
    const std::vector<std::string> fields = Fuzz::fieldsOf(data, size, 2);
    const std::string& typed = fields[0];
    std::string word;
    for (char c : fields[1]) {
        if (std::isalpha(static_cast<unsigned char>(c))) word += static_cast<char>(std::tolower(c));
    }
    Server::NgWordList words;
    words.setWords({word, "admin"});

    std::string name;
    const PlayerName::Verdict verdict = PlayerName::check(typed, 8, words, name);
    const std::string key = PlayerName::lookAlikeKey(typed);
    if (!Server::Utf8::isValid(key) || !Server::Utf8::isValid(PlayerName::fold(typed))) std::abort();
    if (verdict == PlayerName::Verdict::OK) {
        std::string again;
        if (PlayerName::check(name, 8, words, again) != PlayerName::Verdict::OK || again != name)
            std::abort();
        if (name.empty() || name.front() == ' ' || name.back() == ' ') std::abort();
        if (Server::Utf8::count(name) > 8 || PlayerName::lookAlikeKey(name) != key) std::abort();
    }
    if (!word.empty() && Server::Utf8::isValid(typed)) {
        std::string ignored;
        if (PlayerName::check(typed + word, 64, words, ignored) == PlayerName::Verdict::OK) std::abort();
    }
    return 0;
}
