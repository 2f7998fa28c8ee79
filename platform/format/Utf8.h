// Reading and writing UTF-8: the one decoder and encoder every unit uses.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zl::format {

// What a byte that begins no valid UTF-8 sequence decodes as.
constexpr char32_t kReplacementCharacter = 0xFFFD;

// The code point that begins at text[at], advancing `at` past it. A byte that begins no valid
// sequence (a stray continuation byte, a cut-off, overlong or surrogate sequence, a value beyond
// U+10FFFF) decodes as kReplacementCharacter and advances `at` by that one byte only, so the
// bytes after it are read afresh. A valid U+FFFD takes three bytes: a step of one byte with
// kReplacementCharacter always means a bad byte (see IsBadByte).
inline char32_t DecodeUtf8(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    std::size_t length = 0;
    char32_t cp = 0;
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07, least = 0x10000;
    }
    const auto bad = [&at] {
        ++at;
        return kReplacementCharacter;
    };
    if (length == 0 || length > text.size() - at)
        return bad();
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(at + k) & 0xC0) != 0x80)
            return bad();
        cp = (cp << 6) | (byte(at + k) & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return bad();
    at += length;
    return cp;
}

// Whether DecodeUtf8 read a bad byte: it gave `cp` and stepped from `from` to `to`.
inline bool IsBadByte(char32_t cp, std::size_t from, std::size_t to) {
    return cp == kReplacementCharacter && to - from == 1;
}

inline void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace zl::format
