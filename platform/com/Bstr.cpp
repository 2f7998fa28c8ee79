/*
 * Allocates and reads length-prefixed UTF-16 strings, and converts them to and from UTF-8. Each
 * string sits in one malloc block: a 32-bit byte count, then the characters, then a zero char. The
 * pointer handed out points at the characters, and Block steps back over the count to find the
 * block. VariantClear frees a variant's string only when it holds one.
 */
#include "platform/com/Bstr.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/format/Utf8.h"

namespace zl::com {
namespace {

// Valid only for pointers made by SysAllocStringLen, because it assumes the count sits just before
// them.
char* Block(BSTR s) {
    return reinterpret_cast<char*>(s) - sizeof(std::uint32_t);
}

const char* Block(const char16_t* s) {
    return reinterpret_cast<const char*>(s) - sizeof(std::uint32_t);
}

}  // namespace

BSTR SysAllocStringLen(const char16_t* text, std::uint32_t length) {
    // A length of 3 gives 6 bytes and a block of 4 + 6 + 2 = 12 bytes.
    const std::size_t bytes = std::size_t{length} * sizeof(char16_t);
    auto* block = static_cast<char*>(std::malloc(sizeof(std::uint32_t) + bytes + sizeof(char16_t)));
    if (!block)
        throw std::bad_alloc();
    // The prefix counts bytes, not characters, and SysStringLen halves it again.
    const auto prefix = static_cast<std::uint32_t>(bytes);
    std::memcpy(block, &prefix, sizeof prefix);
    auto* chars = reinterpret_cast<char16_t*>(block + sizeof(std::uint32_t));
    // A null `text` gives `length` zero chars rather than no string.
    if (text)
        std::memcpy(chars, text, bytes);
    else
        std::memset(chars, 0, bytes);
    chars[length] = 0;
    return chars;
}

BSTR SysAllocString(const char16_t* text) {
    // A null input gives a null result, not an empty string.
    if (!text)
        return nullptr;
    return SysAllocStringLen(text,
                             static_cast<std::uint32_t>(std::char_traits<char16_t>::length(text)));
}

void SysFreeString(BSTR s) {
    if (s)
        std::free(Block(s));
}

std::uint32_t SysStringLen(const char16_t* s) {
    if (!s)
        return 0;
    std::uint32_t bytes;
    std::memcpy(&bytes, Block(s), sizeof bytes);
    return bytes / sizeof(char16_t);
}

BSTR ToBstr(std::string_view utf8) {
    std::u16string wide;
    // A UTF-8 text never needs more UTF-16 units than it has bytes.
    wide.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t cp = format::DecodeUtf8(utf8, i);
        // Code points above the basic plane become a surrogate pair. For U+1F600, 0x1F600 -
        // 0x10000 = 0xF600, giving 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
        if (cp >= 0x10000) {
            wide += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            wide += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            wide += static_cast<char16_t>(cp);
        }
    }
    return SysAllocStringLen(wide.data(), static_cast<std::uint32_t>(wide.size()));
}

std::string FromBstr(const char16_t* s) {
    std::string out;
    const std::uint32_t length = SysStringLen(s);
    out.reserve(length);
    for (std::uint32_t i = 0; i < length; ++i) {
        char32_t cp = s[i];
        // Joins a high surrogate with the low one that follows it; 0xD83D followed by 0xDE00 gives
        // back 0x1F600.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < length && s[i + 1] >= 0xDC00 &&
            s[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = format::kReplacementCharacter;
        }
        format::AppendUtf8(out, cp);
    }
    return out;
}

void VariantClear(VARIANT& v) {
    // Only a string value owns memory here; the variant is reset to empty in every case.
    if (v.vt == VT_BSTR)
        SysFreeString(v.bstrVal);
    v.vt = VT_EMPTY;
    v.lVal = 0;
}

}  // namespace zl::com
