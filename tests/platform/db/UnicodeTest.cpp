// Case folding, matching and length of text with bytes that are not UTF-8: such a byte stays as it
// is, counts as one character and matches only itself.
#include "platform/db/Unicode.h"

#include <gtest/gtest.h>

#include <string>

namespace zl::db {
namespace {

TEST(Unicode, AStrayByteStaysItselfAndMatchesOnlyItself) {
    // An overlong NUL is kept as it is, not turned into a NUL.
    EXPECT_EQ(ToLowerUtf8("A\xC0\x80\xC3\x89"), "a\xC0\x80\xC3\xA9");
    EXPECT_EQ(Utf8Length("\xC0\x80\xC3\xA9"), 3u);
    EXPECT_TRUE(LowerCaseMatch("X\xE9Y", "x\xE9y", false));
    // The byte E9 on its own is not the letter é (U+00E9).
    EXPECT_FALSE(LowerCaseMatch("\xE9", "\xC3\xA9", false));
    EXPECT_TRUE(LowerCaseMatch("\xC3\x89tude", "\xC3\xA9t", true));
}

}  // namespace
}  // namespace zl::db
