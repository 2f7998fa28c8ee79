/*
 * Translates SQL written in Jet's dialect into SQLite's, and quotes names and dates for either
 * dialect. Tokenize splits the text into blanks, words, numbers, quoted literals, bracketed names,
 * dates and single punctuation characters. TranslateJet walks those tokens once: it copies most of
 * them unchanged and rewrites the Jet-only forms. Double-quoted strings become single-quoted,
 * bracketed names become double-quoted, dates become ISO text and true/false become 1/0. A
 * select's "top N" becomes a "limit N" placed where that select's parenthesis level ends.
 */
#include "platform/db/JetDialect.h"

#include <cctype>
#include <map>
#include <optional>
#include <vector>

#include "platform/db/DbError.h"
#include "platform/format/Format.h"

namespace zl::db {
namespace {

// Which rule a token was read by; TranslateJet decides how to rewrite a token by its kind alone.
enum class Kind {
    Space,
    Comment,
    Word,
    Number,
    SingleQuoted,
    DoubleQuoted,
    Bracketed,
    Date,
    Punct
};

struct Token {
    Kind kind;
    std::string text;  // raw text, or the unquoted content for quoted kinds and dates
};

// Bytes from 0x80 up count as letters, so a UTF-8 name stays one word token; '$' may continue a
// word but never start one.
bool IsWordStart(unsigned char c) {
    return std::isalpha(c) || c == '_' || c >= 0x80;
}
bool IsWordChar(unsigned char c) {
    return std::isalnum(c) || c == '_' || c == '$' || c >= 0x80;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Reads a literal that ends with `close`, where a doubled `close` stands for one.
std::string ReadQuoted(std::string_view sql, size_t& i, char close, bool doubledEscapes) {
    // Kept for the error text, which quotes up to 40 characters from the opening character.
    const size_t start = i;
    std::string content;
    ++i;
    while (i < sql.size()) {
        if (sql[i] == close) {
            // A doubled close stands for one: 'it''s' yields it's. Dates pass doubledEscapes
            // false, so their first '#' ends them.
            if (doubledEscapes && i + 1 < sql.size() && sql[i + 1] == close) {
                content += close;
                i += 2;
                continue;
            }
            ++i;
            return content;
        }
        content += sql[i++];
    }
    throw DbError("Unterminated literal in SQL text starting at: " +
                  std::string(sql.substr(start, 40)));
}

// Each byte of the text lands in exactly one token, so joining the tokens' raw text rebuilds the
// input. Unterminated quotes raise DbError, while an unterminated block comment simply runs to the
// end.
std::vector<Token> Tokenize(std::string_view sql) {
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < sql.size()) {
        const unsigned char c = static_cast<unsigned char>(sql[i]);
        const size_t start = i;
        if (std::isspace(c)) {
            while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i])))
                ++i;
            tokens.push_back({Kind::Space, std::string(sql.substr(start, i - start))});
        } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            // A line comment stops before its newline, which then becomes a Space token of its
            // own.
            while (i < sql.size() && sql[i] != '\n')
                ++i;
            tokens.push_back({Kind::Comment, std::string(sql.substr(start, i - start))});
        } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
            const size_t end = sql.find("*/", i + 2);
            i = end == std::string_view::npos ? sql.size() : end + 2;
            tokens.push_back({Kind::Comment, std::string(sql.substr(start, i - start))});
        } else if (c == '\'') {
            // The literal is read only to find its end and reject an unterminated one. SQLite
            // quotes strings the same way, so the token keeps its quotes and is copied as is.
            ReadQuoted(sql, i, '\'', true);
            tokens.push_back({Kind::SingleQuoted, std::string(sql.substr(start, i - start))});
        } else if (c == '"') {
            tokens.push_back({Kind::DoubleQuoted, ReadQuoted(sql, i, '"', true)});
        } else if (c == '[') {
            // "]]" inside brackets stands for one "]", so any column name can be bracketed.
            tokens.push_back({Kind::Bracketed, ReadQuoted(sql, i, ']', true)});
        } else if (c == '#') {
            tokens.push_back({Kind::Date, ReadQuoted(sql, i, '#', false)});
        } else if (IsWordStart(c)) {
            while (i < sql.size() && IsWordChar(static_cast<unsigned char>(sql[i])))
                ++i;
            tokens.push_back({Kind::Word, std::string(sql.substr(start, i - start))});
        } else if (std::isdigit(c) || (c == '.' && i + 1 < sql.size() &&
                                       std::isdigit(static_cast<unsigned char>(sql[i + 1])))) {
            // Dots are not counted, so "1.2.3" is one token. An exponent takes 'e' and the sign or
            // digit after it: "1e+5" skips "e+" and then reads 5.
            while (i < sql.size()) {
                const unsigned char d = static_cast<unsigned char>(sql[i]);
                if (std::isdigit(d) || d == '.') {
                    ++i;
                } else if ((d == 'e' || d == 'E') && i + 1 < sql.size() &&
                           (std::isdigit(static_cast<unsigned char>(sql[i + 1])) ||
                            sql[i + 1] == '+' || sql[i + 1] == '-')) {
                    i += 2;
                } else {
                    break;
                }
            }
            tokens.push_back({Kind::Number, std::string(sql.substr(start, i - start))});
        } else {
            // Any other byte is one punctuation token, among them the parentheses and semicolons
            // that TranslateJet counts.
            ++i;
            tokens.push_back({Kind::Punct, std::string(1, static_cast<char>(c))});
        }
    }
    return tokens;
}

bool IsBlank(const Token& t) {
    return t.kind == Kind::Space || t.kind == Kind::Comment;
}

// Index of the next token that is not blank, or tokens.size().
size_t NextSolid(const std::vector<Token>& tokens, size_t i) {
    while (i < tokens.size() && IsBlank(tokens[i]))
        ++i;
    return i;
}

// Every quote character inside is doubled: a'b with '\'' gives 'a''b'.
std::string Quote(std::string_view content, char quote) {
    std::string out(1, quote);
    for (char c : content) {
        out += c;
        if (c == quote)
            out += quote;
    }
    out += quote;
    return out;
}

// The result is a single-quoted ISO string, which SQLite compares as text; a date neither parser
// reads raises DbError.
std::string DateLiteral(const std::string& text) {
    format::TDateTime dt = 0;
    // The stored form first: it is unambiguous whatever the user's short date format.
    if (!format::TryIsoToDateTime(text, dt) && !format::TryStrToDateTime(text, dt))
        throw DbError("Syntax error in date in query expression '#" + text + "#'.");
    return "'" + format::DateTimeToIso(dt) + "'";
}

// Words that the schema uses as column names although SQLite reserves them, and the words
// after which they are keywords after all.
bool IsQuotedColumnWord(const std::string& lower) {
    return lower == "table";
}
// After these words "table" stays a keyword; after any other word it is quoted as a column name,
// as in select "table" from t.
bool KeepsTableKeyword(const std::string& lowerPrevious) {
    return lowerPrevious == "create" || lowerPrevious == "drop" || lowerPrevious == "alter" ||
           lowerPrevious == "temp" || lowerPrevious == "temporary" || lowerPrevious == "virtual";
}

}  // namespace

std::string TranslateJet(std::string_view sql) {
    const std::vector<Token> tokens = Tokenize(sql);
    std::string out;
    out.reserve(sql.size() + 16);
    // Each entry waits until its level's closing parenthesis, a top-level ';' or the end of the
    // text.
    std::map<int, std::string> pendingLimits;  // nesting depth -> limit of the select there
    int depth = 0;
    std::string previousWord;  // lower-cased, the last word token seen

    // Trailing blanks are trimmed first, so "select top 5 * from t " becomes "select * from t
    // limit 5".
    auto flushLimit = [&](int level) {
        auto it = pendingLimits.find(level);
        if (it == pendingLimits.end())
            return;
        while (!out.empty() && std::isspace(static_cast<unsigned char>(out.back())))
            out.pop_back();
        out += " limit " + it->second;
        pendingLimits.erase(it);
    };

    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        switch (t.kind) {
            case Kind::Space:
            case Kind::Comment:
            case Kind::Number:
            case Kind::SingleQuoted:
                out += t.text;
                break;
            case Kind::DoubleQuoted:
                out += Quote(t.text, '\'');
                break;
            case Kind::Bracketed:
                out += Quote(t.text, '"');
                break;
            case Kind::Date:
                out += DateLiteral(t.text);
                break;
            case Kind::Punct:
                // Depth counts parentheses, so a subquery's top N lands before its own closing
                // parenthesis and not at the end of the outer statement.
                if (t.text == "(") {
                    ++depth;
                } else if (t.text == ")") {
                    flushLimit(depth);
                    // Depth stays at zero on a stray ')', so later limits keep the top-level key.
                    if (depth > 0)
                        --depth;
                } else if (t.text == ";" && depth == 0) {
                    flushLimit(0);
                }
                out += t.text;
                break;
            case Kind::Word: {
                const std::string lower = Lower(t.text);
                if (lower == "select") {
                    out += t.text;
                    // select [distinct|distinctrow|all] top N
                    size_t j = NextSolid(tokens, i + 1);
                    if (j < tokens.size() && tokens[j].kind == Kind::Word) {
                        const std::string w = Lower(tokens[j].text);
                        if (w == "distinct" || w == "distinctrow" || w == "all") {
                            // The blank after select is kept when it is a Space token; after a
                            // comment a single space is written instead.
                            out += tokens[i + 1].kind == Kind::Space ? tokens[i + 1].text : " ";
                            // Jet's distinctrow has no SQLite form and is written as distinct; the
                            // other two words keep their own spelling.
                            out += w == "distinctrow" ? "distinct" : tokens[j].text;
                            i = j;
                            j = NextSolid(tokens, i + 1);
                        }
                    }
                    // The blank tokens between the modifier or select and "top N" are skipped, not
                    // copied.
                    if (j < tokens.size() && tokens[j].kind == Kind::Word &&
                        Lower(tokens[j].text) == "top") {
                        const size_t n = NextSolid(tokens, j + 1);
                        // When no number follows top, it is left alone and later copied as an
                        // ordinary word.
                        if (n < tokens.size() && tokens[n].kind == Kind::Number) {
                            pendingLimits[depth] = tokens[n].text;
                            i = n;  // drop "top N"; the blank after it is copied as usual
                        }
                    }
                    previousWord = lower;
                    break;
                }
                // A bracketed [True] is a Bracketed token, so only bare words are turned into 1 or
                // 0.
                if (lower == "true" || lower == "false") {
                    out += lower == "true" ? "1" : "0";
                } else if (IsQuotedColumnWord(lower) && !KeepsTableKeyword(previousWord)) {
                    out += Quote(t.text, '"');
                } else {
                    out += t.text;
                }
                previousWord = lower;
                break;
            }
        }
    }
    // Limits of selects whose parentheses never closed are written at the end, innermost level
    // first.
    for (int level = depth; level >= 0; --level)
        flushLimit(level);
    return out;
}

namespace {

// `name` between `open` and `close`, each `close` inside it doubled.
std::string Enclosed(std::string_view name, char open, char close) {
    std::string quoted(1, open);
    for (char c : name) {
        quoted += c;
        if (c == close)
            quoted += close;
    }
    return quoted + close;
}

}  // namespace

// The Jet form: a]b becomes [a]]b], which Tokenize reads back as a]b and TranslateJet turns into
// "a]b".
std::string QuoteName(std::string_view name) {
    return Enclosed(name, '[', ']');
}

// The SQLite form, for statements run with ExecuteNative, which skips the translation.
std::string SqliteName(std::string_view name) {
    return Enclosed(name, '"', '"');
}

// The ISO form inside '#' is what DateLiteral tries first, so the date reads back whatever the
// user's short date format.
std::string SqlDate(format::TDateTime dt) {
    return "#" + format::DateTimeToIso(dt) + "#";
}

}  // namespace zl::db
