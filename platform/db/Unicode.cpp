/*
 * Case mapping and code-point counting over UTF-8 text. Fold decodes each code point, maps it
 * through towlower_l or towupper_l in a C.UTF-8 locale that CaseLocale makes once, and re-encodes
 * it; without that locale only ASCII letters change. LowerCaseMatch compares raw text against text
 * already lowered that way, one code point at a time, so a caller can lower a search term once.
 * Utf8Length and Utf8Left count code points as DecodeUtf8 steps over them.
 */
#include "platform/db/Unicode.h"

#include <locale.h>
#include <wctype.h>

#include "platform/format/Utf8.h"

namespace zl::db {
namespace {

// glibc's C.UTF-8 locale carries the full Unicode case mappings, independent of the user's
// locale settings.
locale_t CaseLocale() {
    // Built once, on the first call. A null result means neither locale name exists, and every
    // caller then maps ASCII letters only.
    static const locale_t locale = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
        if (!l)
            l = newlocale(LC_CTYPE_MASK, "C.utf8", static_cast<locale_t>(0));
        return l;
    }();
    return locale;
}

// ASCII letters are mapped by arithmetic, so they lower the same with or without the locale.
char32_t LowerOf(char32_t cp, locale_t locale) {
    if (cp < 0x80)
        return cp >= 'A' && cp <= 'Z' ? cp + ('a' - 'A') : cp;
    if (locale)
        return static_cast<char32_t>(towlower_l(static_cast<wint_t>(cp), locale));
    return cp;
}

std::string Fold(std::string_view text, bool upper) {
    std::string out;
    out.reserve(text.size());
    const locale_t locale = CaseLocale();
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t start = i;
        const char32_t cp = format::DecodeUtf8(text, i);
        if (format::IsBadByte(cp, start, i)) {  // a stray byte stays as it is
            out += text[start];
            continue;
        }
        wint_t mapped = static_cast<wint_t>(cp);
        if (locale)
            mapped = upper ? towupper_l(mapped, locale) : towlower_l(mapped, locale);
        else if (cp < 0x80)
            mapped = upper ? towupper(mapped) : towlower(mapped);
        format::AppendUtf8(out, static_cast<char32_t>(mapped));
    }
    return out;
}

}  // namespace

std::string ToLowerUtf8(std::string_view text) {
    return Fold(text, false);
}
std::string ToUpperUtf8(std::string_view text) {
    return Fold(text, true);
}

// `lowered` must already be lowered. With `prefix` it need only cover the start of the text: text
// "ÄBc" and lowered "äb" match as a prefix but not as a whole.
bool LowerCaseMatch(std::string_view text, std::string_view lowered, bool prefix) {
    const locale_t locale = CaseLocale();
    std::size_t i = 0, j = 0;
    while (j < lowered.size()) {
        if (i >= text.size())
            return false;
        const std::size_t textStart = i;
        const std::size_t loweredStart = j;
        const char32_t cp = format::DecodeUtf8(text, i);
        const char32_t want = format::DecodeUtf8(lowered, j);
        // A stray byte stays as it is, as Fold keeps it: it matches that same byte only.
        const bool stray = format::IsBadByte(cp, textStart, i);
        if (stray != format::IsBadByte(want, loweredStart, j) ||
            (stray ? text[textStart] != lowered[loweredStart] : LowerOf(cp, locale) != want))
            return false;
    }
    return prefix || i == text.size();
}

std::size_t Utf8Length(std::string_view text) {
    std::size_t count = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        format::DecodeUtf8(text, i);
        ++count;
    }
    return count;
}

// Returns the bytes of the first `characters` code points, so a multi-byte sequence is never cut.
std::string Utf8Left(std::string_view text, std::size_t characters) {
    std::size_t i = 0;
    for (std::size_t count = 0; count < characters && i < text.size(); ++count)
        format::DecodeUtf8(text, i);
    return std::string(text.substr(0, i));
}

}  // namespace zl::db
