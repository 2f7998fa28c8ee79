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
        std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(cp));
        steps += (steps.empty() ? "" : " ") +
                 (zl::format::IsBadByte(cp, from, at) ? std::string("bad") : hex);
    }
    return steps;
}

TEST(Utf8, DecodesValidTextAndTakesEachBadByteAlone) {
    const struct {
        std::string text, steps;
    } cases[] = {
        {"", ""},
        {std::string("A\0~", 3), "41 0 7E"},
        {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "E9 20AC 1F600"},  // é € 😀
        {"\xC2\x80\xDF\xBF\xE0\xA0\x80\xF4\x8F\xBF\xBF", "80 7FF 800 10FFFF"},
        {"\xEF\xBF\xBD", "FFFD"},  // a real U+FFFD is no bad byte
        {"a\xFF\x62", "61 bad 62"},
        {"\x80\xBF", "bad bad"},                  // continuation bytes without a lead
        {"\xC3", "bad"},                          // cut off by the end
        {"\xE2\x82z", "bad bad 7A"},              // cut off by a plain byte, which is read afresh
        {"\xC0\x80\xC1\xBF", "bad bad bad bad"},  // overlong
        {"\xE0\x9F\xBF", "bad bad bad"},          // overlong
        {"\xED\xA0\x80", "bad bad bad"},          // a surrogate
        {"\xF4\x90\x80\x80", "bad bad bad bad"},  // beyond U+10FFFF
        {"\xF8\x88\x80\x80\x80", "bad bad bad bad bad"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Steps(c.text), c.steps) << c.text;
}

}  // namespace
