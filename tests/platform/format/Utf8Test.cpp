// The one UTF-8 decoder: valid sequences of every length, and each kind of bad byte taken alone.
#include "platform/format/Utf8.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Every step of decoding `text`: the code point in hexadecimal, or "bad" for a bad byte.
std::string Steps(std::string_view text) {
    std::string steps;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t from = at;
        const char32_t cp = zl::format::DecodeUtf8(text, at);
        char hex[16];
        std::snprintf(hex, sizeof hex, " %X", static_cast<unsigned>(cp));
        steps += zl::format::IsBadByte(cp, from, at) ? std::string(" bad") : hex;
    }
    return steps;
}

TEST(Utf8, DecodesValidTextAndTakesEachBadByteAlone) {
    const struct {
        std::string text, steps;
    } cases[] = {
        {std::string("A\0", 2), " 41 0"},
        {"\xC2\x80\xE0\xA0\x80\xF4\x8F\xBF\xBF\xEF\xBF\xBD",
         " 80 800 10FFFF FFFD"},       // the least, most, U+FFFD
        {"\x80\xC3", " bad bad"},      // no lead; cut off by the end
        {"\xE2\x82z", " bad bad 7A"},  // cut off by a plain byte, which is read afresh
        {"\xC1\xBF\xE0\x9F\xBF", " bad bad bad bad bad"},  // overlong
        {"\xED\xA0\x80", " bad bad bad"},                  // a surrogate
        {"\xF4\x90\x80\x80", " bad bad bad bad"},          // beyond U+10FFFF
    };
    for (const auto& c : cases)
        EXPECT_EQ(Steps(c.text), c.steps) << c.text;
}

}  // namespace
