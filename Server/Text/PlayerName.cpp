#include "Server/Text/PlayerName.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uspoof.h>

#include "Server/Text/NgWordList.h"
#include "Server/Text/Utf8.h"

namespace Server {

namespace {

// ICU's instances are built once and are safe to share between threads for
// these calls (nothing is set on them afterwards).
const icu::Normalizer2* nfkc() {
    static const icu::Normalizer2* instance = [] {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Normalizer2* made = icu::Normalizer2::getNFKCInstance(status);
        return U_SUCCESS(status) ? made : nullptr;
    }();
    return instance;
}

const icu::Normalizer2* nfkcCasefold() {
    static const icu::Normalizer2* instance = [] {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Normalizer2* made = icu::Normalizer2::getNFKCCasefoldInstance(status);
        return U_SUCCESS(status) ? made : nullptr;
    }();
    return instance;
}

const USpoofChecker* spoofChecker() {
    static USpoofChecker* instance = [] {
        UErrorCode status = U_ZERO_ERROR;
        USpoofChecker* made = uspoof_open(&status);
        return U_SUCCESS(status) ? made : nullptr;
    }();
    return instance;
}

bool normaliseWith(const icu::Normalizer2* normalizer, const icu::UnicodeString& text,
                   icu::UnicodeString& out) {
    UErrorCode status = U_ZERO_ERROR;
    if (!normalizer) {
        return false;
    }
    out = normalizer->normalize(text, status);
    return U_SUCCESS(status);
}

bool skeleton(const icu::UnicodeString& text, icu::UnicodeString& out) {
    UErrorCode status = U_ZERO_ERROR;
    const USpoofChecker* checker = spoofChecker();
    if (!checker) {
        return false;
    }
    uspoof_getSkeletonUnicodeString(checker, 0, text, out, &status);
    return U_SUCCESS(status);
}

// Characters a player cannot see, or cannot tell from others, in a name:
// formats (zero-width characters, direction marks, the byte order mark, tag
// characters), controls, private use, unassigned code points and
// noncharacters, surrogates, line and paragraph separators, every space but
// the ordinary one, and whatever Unicode says to draw as nothing (variation
// selectors, Hangul fillers, the combining grapheme joiner).
bool isHidden(UChar32 c) {
    switch (u_charType(c)) {
        case U_CONTROL_CHAR:
        case U_FORMAT_CHAR:
        case U_PRIVATE_USE_CHAR:
        case U_UNASSIGNED:
        case U_SURROGATE:
        case U_LINE_SEPARATOR:
        case U_PARAGRAPH_SEPARATOR:
            return true;
        case U_SPACE_SEPARATOR:
            return c != ' ';
        default:
            break;
    }
    // The blank Braille pattern is a symbol that draws no dot.
    return c == 0x2800 || u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) ||
           u_hasBinaryProperty(c, UCHAR_NONCHARACTER_CODE_POINT);
}

}  // namespace

bool PlayerName::normalise(const std::string& text, std::string& normalised) {
    icu::UnicodeString out;
    if (!Utf8::isValid(text) || !normaliseWith(nfkc(), icu::UnicodeString::fromUTF8(text), out)) {
        return false;
    }
    normalised.clear();
    out.toUTF8String(normalised);
    return true;
}

PlayerName::Verdict PlayerName::check(const std::string& typed, size_t maxCharacters, const NgWordList& words,
                                      std::string& name) {
    icu::UnicodeString form;
    if (typed.empty() || !Utf8::isValid(typed) ||
        !normaliseWith(nfkc(), icu::UnicodeString::fromUTF8(typed), form)) {
        return Verdict::MALFORMED;
    }
    name.clear();
    form.toUTF8String(name);
    // A space at either end, or two in a row, cannot be counted by the eye;
    // this also refuses a name of spaces only.
    if (name.front() == ' ' || name.back() == ' ' || name.find("  ") != std::string::npos) {
        return Verdict::HIDDEN;
    }
    size_t characters = 0;
    for (int32_t i = 0; i < form.length(); i = form.moveIndex32(i, 1)) {
        if (isHidden(form.char32At(i))) {
            return Verdict::HIDDEN;
        }
        ++characters;
    }
    // Compatibility forms may spread into several characters.
    if (characters > maxCharacters) {
        return Verdict::TOO_LONG;
    }
    return words.isNgName(name) ? Verdict::BANNED : Verdict::OK;
}

std::string PlayerName::lookAlikeKey(const std::string& name) {
    // Skeleton before case is folded, so that I and l still meet; the second
    // skeleton takes in what folding brought (m and rn).
    icu::UnicodeString form;
    icu::UnicodeString first;
    icu::UnicodeString folded;
    icu::UnicodeString key;
    if (!normaliseWith(nfkc(), icu::UnicodeString::fromUTF8(name), form) || !skeleton(form, first) ||
        !normaliseWith(nfkcCasefold(), first, folded) || !skeleton(folded, key)) {
        return name;
    }
    std::string out;
    key.toUTF8String(out);
    return out;
}

std::string PlayerName::fold(const std::string& text) {
    icu::UnicodeString folded;
    if (!normaliseWith(nfkcCasefold(), icu::UnicodeString::fromUTF8(text), folded)) {
        return text;
    }
    std::string out;
    folded.toUTF8String(out);
    return out;
}

}  // namespace Server
