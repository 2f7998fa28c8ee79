/*
 * Runs Jet-dialect SQL against SQLite and holds the whole result in memory as typed fields over a
 * row store, with a current row, dataset-style navigation and editing. Read prepares the
 * translated statement, decides from column 0 whether rows can be written back to one base table
 * (by its key or by an injected rowid), steps every row into the store and types computed columns
 * from their values. Install and Replace put a result into the query; Edit, Insert and Append fill
 * an edit buffer that Field setters write into through Assign, and Post writes it back inside a
 * transaction before copying it into the store. Change, scroll and update-record handlers are told
 * of each step and are copied before each call, so one may unsubscribe while running.
 */
#include "platform/db/Query.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <set>

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/JetDialect.h"
#include "platform/db/Unicode.h"

namespace zl::db {
namespace {

// Thrown by WriteEdit when its UPDATE changed no row although the row's key is still stored, which
// means one of the checked columns no longer holds the value read earlier.
constexpr const char* kRowNotLocated =
    "Row cannot be located for updating. Some values may have been changed since it was last "
    "read.";

using format::EConvertError;
using format::TDateTime;

// Owns one prepared statement.
class Statement {
  public:
    // The message is copied before finalizing, since SQLite may overwrite the error text on its
    // next call; the statement is finalized even on failure because prepare can leave a partial
    // one behind.
    Statement(Connection& connection, const std::string& sql) : connection_(connection) {
        sqlite3* db = connection.Handle();
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt_, nullptr) != SQLITE_OK) {
            const std::string message = sqlite3_errmsg(db);
            sqlite3_finalize(stmt_);
            stmt_ = nullptr;
            throw DbError(message);
        }
        // SQLite reports success with no statement when the text holds only whitespace or
        // comments.
        if (!stmt_)
            throw DbError("The SQL text is empty.");
    }
    // Finalizing a null statement does nothing, so a moved-from or failed object is fine to
    // destroy; copying is forbidden so no statement is finalized twice.
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return stmt_; }
    // Callers treat true as "a row is ready" and loop until false to run a statement to its end.
    bool Step() { return connection_.Step(stmt_); }

  private:
    // Only a reference: a Statement must not outlive the connection that prepared it.
    Connection& connection_;
    sqlite3_stmt* stmt_ = nullptr;
};

// Prepares a statement and records which tables it reads through a view.
struct Prepared {
    // Held by pointer so that a Prepared can be moved, for instance when Read swaps in the rowid
    // version.
    std::unique_ptr<Statement> stmt;
    // Filled by RecordViewRead while the statement is prepared; Read uses it to refuse write-back
    // to a table that column 0 reaches through a view.
    std::set<std::string> viewTables;
};

// SQLite authorizer callback; for SQLITE_READ its last argument names the innermost view or
// trigger doing the read, so only tables read inside a view are recorded. It always answers
// SQLITE_OK, so nothing is ever denied.
int RecordViewRead(void* tables, int action, const char* table, const char*, const char*,
                   const char* view) {
    if (action == SQLITE_READ && table && view)
        static_cast<std::set<std::string>*>(tables)->insert(table);
    return SQLITE_OK;
}

Prepared PrepareRecording(Connection& connection, const std::string& sql) {
    Prepared p;
    sqlite3* db = connection.Handle();
    // The authorizer points at p.viewTables only while the statement is prepared; it is removed on
    // both paths, before p is returned, so no later statement on the connection writes into a set
    // that has moved or died.
    sqlite3_set_authorizer(db, &RecordViewRead, &p.viewTables);
    try {
        p.stmt = std::make_unique<Statement>(connection, sql);
    } catch (...) {
        sqlite3_set_authorizer(db, nullptr, nullptr);
        throw;
    }
    sqlite3_set_authorizer(db, nullptr, nullptr);
    return p;
}

// A byte-wise copy used for the keys of the range, derived and parent maps, so those look-ups
// ignore case.
std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// ASCII letters only, as SQLite compares names; no copies, since every field look-up by name
// comes through here.
bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        // Only a to z are folded: bytes of other letters must match exactly, so "É" and "é"
        // differ.
        if (x >= 'a' && x <= 'z')
            x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = static_cast<char>(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    return true;
}

// An unknown type with size 0 means the column declared no type or one not listed; TypeComputed
// later types such a column from its values.
struct DeclaredType {
    FieldType type = FieldType::ftUnknown;
    int size = 0;
};

// Maps a declared column type to a field type and width.
DeclaredType FromDeclaredType(const char* declared) {
    // SQLite gives no declared type for expressions and computed columns.
    if (!declared)
        return {};
    const std::string upper = Upper(declared);
    const size_t paren = upper.find('(');
    // The name runs up to the first parenthesis and the width is the first number after it:
    // "VARCHAR(40)" gives VARCHAR and 40, "DECIMAL(10,2)" gives DECIMAL and 10, which the float
    // case ignores.
    const std::string name = upper.substr(0, paren == std::string::npos ? upper.size() : paren);
    int width = 0;
    if (paren != std::string::npos)
        width = std::atoi(upper.c_str() + paren + 1);
    auto is = [&name](std::initializer_list<const char*> names) {
        for (const char* n : names)
            if (name == n)
                return true;
        return false;
    };
    // A text type without a positive width gets 255, e.g. "TEXT" becomes a wide string of width
    // 255.
    if (is({"VARCHAR", "TEXT", "CHAR", "NVARCHAR", "NCHAR", "VARCHAR2"}))
        return {FieldType::ftWideString, width > 0 ? width : 255};
    if (is({"MEMO", "LONGTEXT", "CLOB", "NOTE"}))
        return {FieldType::ftMemo, 0};
    if (is({"SMALLINT", "BYTE", "TINYINT", "SHORT"}))
        return {FieldType::ftSmallint, 0};
    if (is({"INTEGER", "INT", "LONG", "BIGINT", "COUNTER", "AUTOINCREMENT"}))
        return {FieldType::ftInteger, 0};
    if (is({"DOUBLE", "FLOAT", "REAL", "SINGLE", "NUMERIC", "DECIMAL"}))
        return {FieldType::ftFloat, 0};
    if (is({"CURRENCY", "MONEY"}))
        return {FieldType::ftCurrency, 0};
    if (is({"BIT", "BOOLEAN", "YESNO", "LOGICAL"}))
        return {FieldType::ftBoolean, 0};
    if (is({"DATETIME", "DATE", "TIMESTAMP", "TIME"}))
        return {FieldType::ftDateTime, 0};
    // Anything unlisted, such as BLOB, stays unknown and is typed from its values.
    return {};
}

bool IsText(FieldType t) {
    return t == FieldType::ftString || t == FieldType::ftWideString || t == FieldType::ftMemo;
}
// Booleans are stored as integers 1 and 0, so they share the integer paths of storing and
// converting.
bool IsInteger(FieldType t) {
    return t == FieldType::ftSmallint || t == FieldType::ftInteger || t == FieldType::ftBoolean;
}
bool IsFloat(FieldType t) {
    return t == FieldType::ftFloat || t == FieldType::ftCurrency;
}

// Stores one column of the statement's current row into the row store, read by field type.
void StoreColumn(sqlite3_stmt* stmt, int column, FieldType type, RowStore& rows, int row,
                 int target) {
    const int storage = sqlite3_column_type(stmt, column);
    // A null cell stores nothing, so the cell keeps what the freshly added row holds.
    if (storage == SQLITE_NULL)
        return;
    if (IsInteger(type)) {
        // An integer column holding a real rounds to nearest, halves away from zero: 2.5 becomes
        // 3, -2.5 becomes -3.
        if (storage == SQLITE_FLOAT)
            rows.SetInt(row, target, std::llround(sqlite3_column_double(stmt, column)));
        else
            rows.SetInt(row, target, sqlite3_column_int64(stmt, column));
        return;
    }
    if (IsFloat(type)) {
        rows.SetFloat(row, target, sqlite3_column_double(stmt, column));
        return;
    }
    // Columns of unknown type keep their storage class, which TypeComputed reads to choose the
    // field type.
    if (type == FieldType::ftUnknown && storage == SQLITE_INTEGER) {
        rows.SetInt(row, target, sqlite3_column_int64(stmt, column));
        return;
    }
    if (type == FieldType::ftUnknown && storage == SQLITE_FLOAT) {
        rows.SetFloat(row, target, sqlite3_column_double(stmt, column));
        return;
    }
    // The length is asked after the text, as SQLite requires, because sqlite3_column_text may
    // convert the value and change its byte count.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    rows.SetText(row, target,
                 std::string_view(text ? text : "",
                                  static_cast<size_t>(sqlite3_column_bytes(stmt, column))));
}

// Case-insensitive and untrimmed: "yes", "-1" and "TRUE" parse, " true" does not, and out is left
// unchanged on failure.
bool ParseBoolean(std::string_view text, bool& out) {
    const std::string upper = Upper(text);
    if (upper == "TRUE" || upper == "YES" || upper == "1" || upper == "-1") {
        out = true;
        return true;
    }
    if (upper == "FALSE" || upper == "NO" || upper == "0") {
        out = false;
        return true;
    }
    return false;
}

// Surrounding whitespace is cut, then the rest must be one base-10 number with an optional sign:
// "12abc", "" and values past the range of long long (ERANGE) all throw, quoting the untrimmed
// text.
long long ParseInteger(std::string_view text) {
    std::string s(text);
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    s = s.substr(b, e - b);
    if (!s.empty()) {
        char* end = nullptr;
        errno = 0;
        const long long v = std::strtoll(s.c_str(), &end, 10);
        if (errno == 0 && end && *end == '\0')
            return v;
    }
    throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
}

TDateTime TextToDateTime(const std::string& text) {
    TDateTime dt = 0;
    // ISO text, the stored form, is tried before the user's short date format.
    if (format::TryIsoToDateTime(text, dt) || format::TryStrToDateTime(text, dt))
        return dt;
    throw EConvertError("'" + text + "' is not a valid date and time");
}

bool IsBlankText(std::string_view text) {
    // An empty string is blank as well, since all_of holds on no characters.
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

// Converts an assigned value to what a column of the given type stores.
Value ConvertForColumn(FieldType type, const Value& value) {
    // Null stays null for every column type.
    if (std::holds_alternative<std::monostate>(value))
        return {};
    if (const auto* text = std::get_if<std::string>(&value)) {
        if (IsText(type) || type == FieldType::ftUnknown)
            return *text;
        // Blank text assigned to a non-text column stores null, e.g. "  " into an integer column.
        if (IsBlankText(*text))
            return {};
        if (type == FieldType::ftBoolean) {
            bool b = false;
            if (!ParseBoolean(*text, b))
                throw EConvertError("'" + *text + "' is not a valid boolean value");
            return b ? 1LL : 0LL;
        }
        if (IsInteger(type))
            return ParseInteger(*text);
        if (IsFloat(type))
            return format::StrToFloat(*text);
        // The types left here are date types; the parsed date is stored as its ISO text.
        return format::DateTimeToIso(TextToDateTime(*text));  // ftDateTime
    }
    const bool isFloat = std::holds_alternative<double>(value);
    const double d =
        isFloat ? std::get<double>(value) : static_cast<double>(std::get<long long>(value));
    // For an integer column a float is rounded, e.g. 3.6 becomes 4.
    const long long i = isFloat ? std::llround(d) : std::get<long long>(value);
    if (type == FieldType::ftBoolean)
        return (isFloat ? d != 0 : i != 0) ? 1LL : 0LL;
    if (IsInteger(type))
        return i;
    if (IsFloat(type))
        return d;
    // A number assigned to a date column is read as a TDateTime and stored as ISO text.
    if (type == FieldType::ftDateTime)
        return format::DateTimeToIso(d);
    if (type == FieldType::ftUnknown)
        return value;
    // Text columns get the number's text, e.g. 7 becomes "7".
    return isFloat ? format::FloatToStr(d) : std::to_string(i);  // text columns
}

void Bind(sqlite3_stmt* stmt, int index, const Value& value) {
    int rc = SQLITE_OK;
    if (const auto* i = std::get_if<long long>(&value))
        rc = sqlite3_bind_int64(stmt, index, *i);
    else if (const auto* d = std::get_if<double>(&value))
        rc = sqlite3_bind_double(stmt, index, *d);
    else if (const auto* s = std::get_if<std::string>(&value))
        rc = sqlite3_bind_text(stmt, index, s->c_str(), static_cast<int>(s->size()),
                               SQLITE_TRANSIENT);
    else
        rc = sqlite3_bind_null(stmt, index);
    if (rc != SQLITE_OK)
        throw DbError("Cannot bind a value to a statement.");
}

void BindAll(sqlite3_stmt* stmt, const std::vector<Value>& parameters) {
    const int expected = sqlite3_bind_parameter_count(stmt);
    // The count must match exactly; values bind by position, parameters[0] to index 1.
    if (expected != static_cast<int>(parameters.size()))
        throw DbError("The statement expects " + std::to_string(expected) + " parameters, but " +
                      std::to_string(parameters.size()) + " were given.");
    for (int i = 0; i < expected; ++i)
        Bind(stmt, i + 1, parameters[i]);
}

// "select ..." becomes "select rowid as zl$rowid, ..." so that rows of a table without a key can
// be written back. Only a plain select of all kinds qualifies.
bool InjectRowid(const std::string& sql, std::string& out) {
    size_t i = 0;
    while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i])))
        ++i;
    // Needs "select" followed by whitespace, and the size check keeps sql[i + 6] inside the
    // string.
    if (sql.size() < i + 7 || !EqualNoCase(sql.substr(i, 6), "select") ||
        !std::isspace(static_cast<unsigned char>(sql[i + 6])))
        return false;
    size_t j = i + 6;
    while (j < sql.size() && std::isspace(static_cast<unsigned char>(sql[j])))
        ++j;
    // A distinct select is refused, since an added rowid would make every row distinct.
    if (EqualNoCase(sql.substr(j, 8), "distinct"))
        return false;
    // E.g. "  SELECT a FROM t" becomes "  SELECT rowid AS "zl$rowid", a FROM t"; the alias keeps
    // the rowid apart from any column named rowid.
    out = sql.substr(0, i + 6) + " rowid AS \"zl$rowid\"," + sql.substr(i + 6);
    return true;
}

}  // namespace

// The text of the RangeError thrown by Field::CheckRange.
std::string RangeMessage(double min, double max) {
    return "Please enter a value between " + format::FloatToStr(min) + " and " +
           format::FloatToStr(max) + ".";
}

// ----- Field -------------------------------------------------------------------------------

Value Field::AsVariant() const {
    // Through the owner, so an edited row shows its edit buffer and a query without a current row
    // gives null.
    return owner_->CurrentValue(index_);
}
bool Field::IsNull() const {
    return std::holds_alternative<std::monostate>(AsVariant());
}

std::string Field::AsString() const {
    return TextOf(AsVariant());
}

// Takes the value by copy so its text can be moved out. Booleans read as "True"/"False" (text "1"
// gives "True"), date columns turn ISO text into the user's format and pass any other text through
// unchanged.
std::string Field::TextOf(Value v) const {
    if (std::holds_alternative<std::monostate>(v))
        return {};
    if (type_ == FieldType::ftBoolean) {
        if (auto* s = std::get_if<std::string>(&v)) {
            bool b = false;
            if (!ParseBoolean(*s, b))
                throw EConvertError("'" + *s + "' is not a valid boolean value");
            return b ? "True" : "False";
        }
        const double d = std::holds_alternative<double>(v)
                             ? std::get<double>(v)
                             : static_cast<double>(std::get<long long>(v));
        return d != 0 ? "True" : "False";
    }
    if (type_ == FieldType::ftDateTime) {
        TDateTime dt = 0;
        if (auto* s = std::get_if<std::string>(&v))
            return format::TryIsoToDateTime(*s, dt) ? format::DateTimeToStr(dt) : std::move(*s);
        return format::DateTimeToStr(std::holds_alternative<double>(v)
                                         ? std::get<double>(v)
                                         : static_cast<double>(std::get<long long>(v)));
    }
    if (auto* s = std::get_if<std::string>(&v))
        return std::move(*s);
    if (const auto* i = std::get_if<long long>(&v))
        return std::to_string(*i);
    return format::FloatToStr(std::get<double>(v));
}

// Null and blank text give 0, reals round to nearest, and other text must be a whole integer or it
// throws.
long long Field::AsLargeInt() const {
    const Value& v = AsVariant();
    if (const auto* i = std::get_if<long long>(&v))
        return *i;
    if (const auto* d = std::get_if<double>(&v))
        return std::llround(*d);
    if (const auto* s = std::get_if<std::string>(&v))
        return IsBlankText(*s) ? 0 : ParseInteger(*s);
    return 0;
}

int Field::AsInteger() const {
    return static_cast<int>(AsLargeInt());
}

double Field::AsFloat() const {
    const Value& v = AsVariant();
    if (const auto* i = std::get_if<long long>(&v))
        return static_cast<double>(*i);
    if (const auto* d = std::get_if<double>(&v))
        return *d;
    if (const auto* s = std::get_if<std::string>(&v)) {
        if (IsBlankText(*s))
            return 0.0;
        // Date text yields its TDateTime number, so AsFloat on an ISO date gives the date's
        // numeric value.
        if (type_ == FieldType::ftDateTime)
            return TextToDateTime(*s);
        return format::StrToFloat(*s);
    }
    return 0.0;
}

// Text must parse as a boolean; numbers are true when nonzero, and null gives false through
// AsFloat's 0.
bool Field::AsBoolean() const {
    const Value& v = AsVariant();
    if (const auto* s = std::get_if<std::string>(&v)) {
        bool b = false;
        if (!ParseBoolean(*s, b))
            throw EConvertError("'" + *s + "' is not a valid boolean value");
        return b;
    }
    return AsFloat() != 0.0;
}

TDateTime Field::AsDateTime() const {
    const Value& v = AsVariant();
    if (const auto* s = std::get_if<std::string>(&v))
        return IsBlankText(*s) ? 0.0 : TextToDateTime(*s);
    return AsFloat();
}

// Checked by Assign after conversion, so a text typed into an integer column is checked as its
// number. Bounds are inclusive: with 1 to 10, 10 passes and 10.5 throws.
void Field::CheckRange(const Value& value) const {
    if (!hasRange_)
        return;
    double number = 0;
    if (const auto* i = std::get_if<long long>(&value))
        number = static_cast<double>(*i);
    else if (const auto* d = std::get_if<double>(&value))
        number = *d;
    else
        return;  // nulls, texts and dates are not numbers
    if (number >= rangeMin_ && number <= rangeMax_)
        return;
    throw RangeError(RangeMessage(rangeMin_, rangeMax_));
}

// Converting first makes the range check and the edit buffer see the value as the column stores
// it.
void Field::SetAsVariant(const Value& value) {
    owner_->Assign(index_, ConvertForColumn(type_, value));
}
void Field::SetAsString(std::string_view value) {
    SetAsVariant(std::string(value));
}
void Field::SetAsInteger(long long value) {
    SetAsVariant(value);
}
void Field::SetAsFloat(double value) {
    SetAsVariant(value);
}
void Field::SetAsBoolean(bool value) {
    // Text columns get "True" or "False"; all others 1 or 0, which ConvertForColumn then fits to
    // the column's type.
    if (IsText(type_))
        SetAsVariant(std::string(value ? "True" : "False"));
    else
        SetAsVariant(value ? 1LL : 0LL);
}
void Field::SetAsDateTime(TDateTime value) {
    // Date and unknown columns take ISO text directly, since ConvertForColumn would keep a number
    // in an unknown column; a text column gets the user's format, and a numeric column the date's
    // number.
    if (IsText(type_))
        SetAsVariant(format::DateTimeToStr(value));
    else if (type_ == FieldType::ftDateTime || type_ == FieldType::ftUnknown)
        owner_->Assign(index_, format::DateTimeToIso(value));
    else
        SetAsVariant(value);
}
// Null goes straight to Assign, which still checks the state and that the field is writable.
void Field::Clear() {
    owner_->Assign(index_, Value{});
}

// ----- Query: opening and closing ------------------------------------------------------------

Query::Query(Connection* connection) : connection_(connection) {}
Query::~Query() = default;

void Query::SetConnection(Connection* connection) {
    // Changing connection closes the query so that its rows never seem to belong to the other
    // file.
    if (connection_ != connection)
        Close();
    connection_ = connection;
}

void Query::SetSQL(std::string sql) {
    Close();
    sql_ = std::move(sql);
    // Parameters belong to one SQL text, so SetParameters must follow SetSQL.
    parameters_.clear();
}

void Query::SetParameters(std::vector<Value> values) {
    Close();
    parameters_ = std::move(values);
}

void Query::SetFieldRange(std::string_view column, double min, double max) {
    // Written as !(min <= max) so that a NaN bound is refused as well.
    if (!(min <= max))
        throw DbError("The range given for field '" + std::string(column) +
                      "' is empty: its minimum lies above its maximum.");
    // Kept by upper-cased name so it also reaches fields of later reads through ApplyRange in
    // Install.
    ranges_[Upper(column)] = {min, max};
    if (Field* f = FindField(column))
        ApplyRange(*f);
}

void Query::ClearFieldRanges() {
    ranges_.clear();
    for (auto& f : fields_)
        ApplyRange(*f);
}

void Query::SetDerivedColumn(std::string_view column, std::string expression) {
    // Used by WriteDerived: after each post the column is set to this SQL expression, and only
    // when the field is writable.
    derived_[Upper(column)] = std::move(expression);
}

void Query::SetParentCheck(std::string_view column, std::string parentTable,
                           std::string parentKey) {
    // Post refuses a row whose value in this column has no row in parentTable with that value in
    // parentKey; null and 0 mean "no parent".
    parents_[Upper(column)] = {std::move(parentTable), std::move(parentKey)};
}

// Resets the range to none when no range is kept for the field's name.
void Query::ApplyRange(Field& field) const {
    const auto it = ranges_.find(Upper(field.name_));
    field.hasRange_ = it != ranges_.end();
    field.rangeMin_ = field.hasRange_ ? it->second.min : 0;
    field.rangeMax_ = field.hasRange_ ? it->second.max : 0;
}

void Query::BindParameters(void* statement) const {
    BindAll(static_cast<sqlite3_stmt*>(statement), parameters_);
}

// Closing first leaves the query closed if the read throws.
void Query::Open() {
    Close();
    if (!connection_)
        throw DbError("The query has no connection.");
    // Taken before the read: a change committed while it runs shows at the next check.
    const ChangeToken token = connection_->Changes();
    Install(Read(*connection_, sql_, parameters_), token, 0);
}

// Computed columns take their type from their values.
void Query::TypeComputed(std::vector<std::unique_ptr<Field>>& fields, RowStore& rows) {
    for (int i = 0; i < rows.Columns(); ++i) {
        Field& f = *fields[i];
        if (f.type_ != FieldType::ftUnknown)
            continue;
        bool anyFloat = false, anyInt = false, anyText = false;
        size_t widest = 0;
        for (int r = 0; r < rows.Rows(); ++r) {
            anyFloat |= rows.IsReal(r, i);
            anyInt |= rows.IsInteger(r, i);
            if (rows.IsText(r, i)) {
                anyText = true;
                // A text has at most as many characters as bytes: count only candidates.
                const std::string_view text = rows.Text(r, i);
                // Characters are counted only when the byte size exceeds the widest found, since a
                // text never has more characters than bytes.
                if (text.size() > widest)
                    widest = std::max(widest, Utf8Length(text));
            }
        }
        if (anyText) {
            f.type_ = FieldType::ftWideString;
            f.size_ = static_cast<int>(std::max<size_t>(widest, 1));
        } else if (anyFloat) {
            f.type_ = FieldType::ftFloat;
        } else if (anyInt) {
            f.type_ = FieldType::ftInteger;
        } else {
            f.type_ = FieldType::ftWideString;
            f.size_ = 255;
        }
        // Mixed integer and float results read as floats.
        if (f.type_ == FieldType::ftFloat)
            for (int r = 0; r < rows.Rows(); ++r)
                if (rows.IsInteger(r, i))
                    rows.SetFloat(r, i, static_cast<double>(std::get<long long>(rows.Get(r, i))));
    }
}

// Static so a read can run apart from any query and be installed later with Adopt. It translates,
// prepares while recording view reads, decides the writable base table, builds the fields, binds,
// steps every row and types computed columns once all rows are in.
ReadResult Query::Read(Connection& connection, const std::string& sql,
                       const std::vector<Value>& parameters, int firstRows,
                       const std::function<void(ReadResult)>& onFirst) {
    sqlite3* db = connection.Handle();
    const std::string translated = TranslateJet(sql);

    Prepared prepared = PrepareRecording(connection, translated);
    sqlite3_stmt* stmt = prepared.stmt->get();
    // A statement such as an UPDATE returns no columns and cannot be opened.
    if (sqlite3_column_count(stmt) == 0)
        throw DbError("The SQL text does not return a result set.");

    // Decide where Post writes: the table of column 0, by its key or by rowid.
    int firstColumn = 0;
    std::string base;
    bool byRowid = false;
    // Write-back is only considered when column 0 comes from a real table not reached through a
    // view.
    if (const char* table = sqlite3_column_table_name(stmt, 0);
        table && !prepared.viewTables.count(table)) {
        const char* origin = sqlite3_column_origin_name(stmt, 0);
        const char* dbName = sqlite3_column_database_name(stmt, 0);
        int primaryKey = 0;
        // Reports whether column 0 is part of the table's primary key; a column SQLite cannot
        // describe leaves the result read-only.
        if (origin && sqlite3_table_column_metadata(db, dbName, table, origin, nullptr, nullptr,
                                                    nullptr, &primaryKey, nullptr) == SQLITE_OK) {
            base = table;
            if (!primaryKey) {
                std::string withRowid;
                // A join makes a bare rowid ambiguous: such a result is read-only.
                std::optional<Prepared> again;
                // The statement is prepared again with the rowid as column 0; a prepare error,
                // e.g. a rowid ambiguous in a join, or a column 0 from another table, leaves base
                // empty and the result read-only.
                if (InjectRowid(translated, withRowid)) {
                    try {
                        again.emplace(PrepareRecording(connection, withRowid));
                    } catch (const DbError&) {
                        again.reset();
                    }
                }
                const char* rowidTable =
                    again ? sqlite3_column_table_name(again->stmt->get(), 0) : nullptr;
                if (rowidTable && base == rowidTable) {
                    prepared = std::move(*again);
                    stmt = prepared.stmt->get();
                    // The injected rowid column is hidden: field i reads statement column i + 1.
                    firstColumn = 1;
                    byRowid = true;
                } else {
                    base.clear();
                }
            }
        }
    }

    const int columns = sqlite3_column_count(stmt) - firstColumn;
    std::vector<std::unique_ptr<Field>> fields;
    for (int i = 0; i < columns; ++i) {
        const int c = i + firstColumn;
        auto f = std::make_unique<Field>();
        f->index_ = i;
        f->name_ = sqlite3_column_name(stmt, c);
        const DeclaredType declared = FromDeclaredType(sqlite3_column_decltype(stmt, c));
        f->type_ = declared.type;
        f->size_ = declared.size;
        const char* table = sqlite3_column_table_name(stmt, c);
        const char* origin = sqlite3_column_origin_name(stmt, c);
        // Only columns read straight from the base table are writable; computed columns have no
        // origin.
        f->writable_ = !base.empty() && table && origin && base == table;
        if (origin)
            f->baseColumn_ = origin;
        fields.push_back(std::move(f));
    }

    BindAll(stmt, parameters);
    RowStore rows(columns);
    while (prepared.stmt->Step()) {
        const int row = rows.Rows();
        // The rowid of each row is kept apart from its values; without rowid write-back it is 0.
        rows.AddRow(byRowid ? sqlite3_column_int64(stmt, 0) : 0);
        for (int i = 0; i < columns; ++i)
            StoreColumn(stmt, i + firstColumn, fields[i]->type_, rows, row, i);
        // Called once, when the stored row count reaches firstRows; with firstRows 0 it never is.
        // The copy is marked incomplete by the last member of ReadResult.
        if (row + 1 == firstRows && onFirst) {
            // A copy of the first rows, typed as they stand, so that a list can show its first
            // screen while the rest is read.
            std::vector<std::unique_ptr<Field>> firstFields;
            for (const auto& f : fields)
                firstFields.push_back(std::make_unique<Field>(*f));
            RowStore first(columns);
            for (int r = 0; r < rows.Rows(); ++r)
                first.InsertRow(r, rows.GetRow(r), rows.RowId(r));
            TypeComputed(firstFields, first);
            onFirst(ReadResult{std::move(firstFields), std::move(first), base, byRowid, false});
        }
    }
    prepared.stmt.reset();  // no open statement, so no lock, outlives Open

    // Computed columns are typed from all rows only now, so early rows cannot fix a type that
    // later rows contradict.
    TypeComputed(fields, rows);
    return ReadResult{std::move(fields), std::move(rows), base, byRowid};
}

// Fields are bound to this query and given their ranges before any notification runs.
void Query::Install(ReadResult result, ChangeToken token, int pos) {
    for (auto& f : result.fields) {
        f->owner_ = this;
        ApplyRange(*f);
    }
    fields_ = std::move(result.fields);
    rows_ = std::move(result.rows);
    baseTable_ = std::move(result.baseTable);
    byRowid_ = result.byRowid;
    rowidColumn_ = byRowid_ ? 0 : -1;
    complete_ = result.complete;
    token_ = token;
    state_ = DataSetState::dsBrowse;
    // The wanted row is clamped into the rows: position 5 with 3 rows becomes 2; no rows gives -1.
    pos_ = rows_.Empty() ? -1 : std::clamp(pos, 0, rows_.Rows() - 1);
    bof_ = pos_ <= 0;
    eof_ = rows_.Empty();
    Notify(DataEvent::StateChanged);
    Notify(DataEvent::DataSetChanged);
    NotifyScroll();
}

void Query::Close() {
    // Closing a closed query does nothing, so its handlers hear of it only once.
    if (state_ == DataSetState::dsInactive)
        return;
    state_ = DataSetState::dsInactive;
    fields_.clear();
    rows_ = RowStore();
    buffer_.clear();
    changed_.clear();
    pos_ = -1;
    bof_ = eof_ = true;
    baseTable_.clear();
    byRowid_ = false;
    complete_ = true;
    Notify(DataEvent::StateChanged);
    Notify(DataEvent::DataSetChanged);
}

void Query::Requery() {
    if (!connection_)
        throw DbError("The query has no connection.");
    // The token is taken before the read, as in Open; Adopt keeps the current row by key, else by
    // its number.
    const ChangeToken token = connection_->Changes();
    Adopt(Read(*connection_, sql_, parameters_), token);
}

bool Query::ChangedSinceRead() const {
    // A closed or disconnected query counts as changed, so a caller reads it again.
    return !Active() || !connection_ || !connection_->Connected() ||
           connection_->Changes() != token_;
}

// Installs a read done elsewhere together with the connection, SQL and parameters that produced
// it, so Requery repeats that read.
void Query::Adopt(ReadResult result, ChangeToken token, Connection& connection, std::string sql,
                  std::vector<Value> parameters) {
    if (Editing())
        throw DbError("The rows cannot be replaced while one of them is being edited.");
    connection_ = &connection;
    sql_ = std::move(sql);
    parameters_ = std::move(parameters);
    // Without a key match the first row becomes current rather than the old row number.
    Replace(std::move(result), token, false);
}

void Query::Adopt(ReadResult result, ChangeToken token) {
    if (Editing())
        throw DbError("The rows cannot be replaced while one of them is being edited.");
    Replace(std::move(result), token, true);
}

void Query::Replace(ReadResult result, ChangeToken token, bool keepNumber) {
    // The row that was current stays current by its key, else by its number or on the first.
    int pos = 0;
    // The key is the value in column 0; a null key is not searched for.
    if (Active() && pos_ >= 0 && !fields_.empty() && !result.fields.empty()) {
        const Value key = rows_.Get(pos_, 0);
        pos = keepNumber ? pos_ : 0;
        // E.g. current key 42 found at row 7 makes row 7 current; not found, row pos_ when keeping
        // the number (Install clamps it) or row 0.
        if (!std::holds_alternative<std::monostate>(key))
            for (int r = 0; r < result.rows.Rows(); ++r)
                if (result.rows.Get(r, 0) == key) {
                    pos = r;
                    break;
                }
    }
    buffer_.clear();
    changed_.clear();
    Install(std::move(result), token, pos);
}

int Query::ExecSQL() {
    if (!connection_)
        throw DbError("The query has no connection.");
    // A statement without parameters goes through the connection's own Execute.
    if (parameters_.empty())
        return connection_->Execute(sql_);
    Statement stmt(*connection_, TranslateJet(sql_));
    // A write outside a transaction first makes the connection check its file, as RequireSameFile
    // does.
    if (!connection_->InTransaction() && !sqlite3_stmt_readonly(stmt.get()))
        connection_->RequireSameFile();
    BindParameters(stmt.get());
    // Steps until the statement has run to its end; any rows it returns are dropped.
    while (stmt.Step()) {
    }
    // The rows changed by the last completed statement on the connection.
    return sqlite3_changes(connection_->Handle());
}

// ----- navigation --------------------------------------------------------------------------

void Query::RequireActive() const {
    if (state_ == DataSetState::dsInactive)
        throw DbError("Cannot perform this operation on a closed dataset");
}

void Query::FetchAll() {
    // Skipped when all rows are in, when nothing can fetch the rest, or while a row is edited, so
    // the rows under the edit buffer stay as they are.
    if (complete_ || !completion_ || Editing())
        return;
    // Copied before the call because the completion may replace completion_ while it runs.
    const std::function<void()> completion = completion_;  // it may replace itself
    completion();
}

int Query::RecordCount() {
    // Loads every row first, so the count is the whole result.
    FetchAll();
    return rows_.Rows();
}

int Query::RecNo() const {
    // During an insert the number is that of the row being inserted; it is 1-based, and 0 without
    // a current row.
    if (state_ == DataSetState::dsInsert)
        return insertPos_ + 1;
    return pos_ + 1;
}

void Query::Scroll(int newPos, bool bof, bool eof) {
    // Leaving an edited row posts it, as the original layer does.
    if (Editing()) {
        // Handlers first copy pending input into the buffer; the row is posted only if some field
        // changed, else the edit is cancelled.
        UpdateRecord();
        const bool modified = std::find(changed_.begin(), changed_.end(), true) != changed_.end();
        if (modified)
            Post();
        else
            Cancel();
    }
    const bool moved = newPos != pos_;
    pos_ = newPos;
    bof_ = bof;
    eof_ = eof;
    // Handlers hear of a move only; setting bof or eof alone is silent.
    if (moved) {
        Notify(DataEvent::RecordChanged);
        NotifyScroll();
    }
}

void Query::First() {
    RequireActive();
    // With no rows the position is -1 and both bof and eof are set.
    Scroll(rows_.Empty() ? -1 : 0, true, rows_.Empty());
}

void Query::Last() {
    RequireActive();
    FetchAll();
    // Loads the rest first so the last row is the true last; with no rows the position becomes -1.
    Scroll(rows_.Rows() - 1, rows_.Empty(), true);
}

void Query::Next() {
    RequireActive();
    // At the last loaded row the rest is fetched before eof is decided.
    if (pos_ + 1 >= rows_.Rows())
        FetchAll();
    if (rows_.Empty() || pos_ + 1 >= rows_.Rows()) {
        // Past the end the position stays and eof is set.
        Scroll(pos_, rows_.Empty(), true);
        return;
    }
    Scroll(pos_ + 1, false, false);
}

void Query::Prior() {
    RequireActive();
    if (pos_ <= 0) {
        // Before the start the position stays and bof is set.
        Scroll(pos_, true, rows_.Empty());
        return;
    }
    Scroll(pos_ - 1, false, false);
}

void Query::SetRecNo(int recNo) {
    RequireActive();
    if (recNo > rows_.Rows())
        FetchAll();
    // 1-based; a number out of range after fetching everything is ignored.
    if (recNo < 1 || recNo > rows_.Rows())
        return;
    Scroll(recNo - 1, false, false);
}

// ----- fields --------------------------------------------------------------------------------

Field& Query::Fields(int index) {
    if (index < 0 || index >= FieldCount())
        throw DbError("List index out of bounds (" + std::to_string(index) + ")");
    return *fields_[index];
}

// Exact-case match first, then ASCII case-insensitive; null when no field matches.
Field* Query::FindField(std::string_view name) {
    // Names are nearly always asked for as the columns spell them: that cheap test first.
    for (auto& f : fields_)
        if (f->name_ == name)
            return f.get();
    for (auto& f : fields_)
        if (EqualNoCase(f->name_, name))
            return f.get();
    return nullptr;
}

Field& Query::FieldByName(std::string_view name) {
    if (Field* f = FindField(name))
        return *f;
    throw DbError("Field '" + std::string(name) + "' not found");
}

Value Query::ValueAt(int row, int column) const {
    // Both indexes are checked, so TextAt can then index fields_ directly.
    if (row < 0 || row >= rows_.Rows() || column < 0 || column >= FieldCount())
        throw DbError("No row " + std::to_string(row) + ", column " + std::to_string(column));
    return rows_.Get(row, column);
}

std::string Query::TextAt(int row, int column) const {
    return fields_[column]->TextOf(ValueAt(row, column));
}

Value Query::CurrentValue(int index) const {
    if (Editing())
        return buffer_[index];
    if (pos_ < 0 || pos_ >= rows_.Rows())
        return {};
    return rows_.Get(pos_, index);
}

// Refuses outside edit or insert and on unwritable fields, checks the range, then marks the field
// changed so Post writes it.
void Query::Assign(int index, Value value) {
    if (state_ != DataSetState::dsEdit && state_ != DataSetState::dsInsert)
        throw DbError("Dataset not in edit or insert mode");
    const Field& f = *fields_[index];
    if (!f.writable_)
        throw DbError("Field '" + f.name_ + "' cannot be modified");
    f.CheckRange(value);
    buffer_[index] = std::move(value);
    changed_[index] = true;
    Notify(DataEvent::FieldChanged, &f);
}

// ----- editing -------------------------------------------------------------------------------

void Query::RequireWritable() const {
    RequireActive();
    // An empty base table means Read found no table to write to.
    if (baseTable_.empty())
        throw DbError(
            "Cannot modify a read-only dataset: its rows come from a view or a "
            "computed result.");
}

void Query::Edit() {
    RequireWritable();
    if (Editing())
        return;
    // Editing an empty result starts an insert instead, and a second Edit keeps the buffer already
    // being edited.
    if (rows_.Empty()) {
        Insert();
        return;
    }
    buffer_ = rows_.GetRow(pos_);
    bufferRowid_ = rows_.RowId(pos_);
    changed_.assign(fields_.size(), false);
    state_ = DataSetState::dsEdit;
    Notify(DataEvent::StateChanged);
}

void Query::Append() {
    BeginInsert(true);
}

void Query::Insert() {
    BeginInsert(false);
}

void Query::BeginInsert(bool atEnd) {
    RequireWritable();
    // Append loads every row so the new row goes after the true last.
    if (atEnd)
        FetchAll();
    // Scrolling to the same place posts or cancels a pending edit without any move notification.
    Scroll(pos_, bof_, eof_);  // posts or cancels a pending edit
    posBeforeInsert_ = pos_;
    // Insert puts the row at the current one, or at 0 when there is no current row.
    insertPos_ = atEnd ? rows_.Rows() : std::max(pos_, 0);
    buffer_.assign(fields_.size(), Value{});
    bufferRowid_ = 0;
    changed_.assign(fields_.size(), false);
    state_ = DataSetState::dsInsert;
    Notify(DataEvent::StateChanged);
    Notify(DataEvent::RecordChanged);
}

// Only changed text columns with a width are checked, in UTF-8 characters: width 3 accepts "äöü",
// six bytes.
void Query::CheckWidths() const {
    const std::vector<Value>& values = buffer_;
    for (size_t i = 0; i < fields_.size(); ++i) {
        const Field& f = *fields_[i];
        if (!changed_[i] || f.size_ <= 0 ||
            (f.type_ != FieldType::ftString && f.type_ != FieldType::ftWideString))
            continue;
        if (const auto* s = std::get_if<std::string>(&values[i]);
            s && Utf8Length(*s) > static_cast<size_t>(f.size_))
            throw DbError("The field '" + f.name_ +
                          "' is too small to accept the amount of data "
                          "you attempted to add (at most " +
                          std::to_string(f.size_) +
                          " characters). Try inserting or pasting less data.");
    }
}

std::string Query::KeyCondition() const {
    // Rows are found by rowid or by the base column of field 0, which Read took as key.
    return byRowid_ ? std::string("rowid=?") : SqliteName(fields_[0]->baseColumn_) + "=?";
}

void Query::BindKey(void* stmt, int index, const Value& key, long long rowid) const {
    Bind(static_cast<sqlite3_stmt*>(stmt), index, byRowid_ ? Value(rowid) : key);
}

const std::string* Query::DerivedExpression(int index) const {
    // Only writable fields use their derived expression; others are treated as ordinary columns.
    const auto found = derived_.find(Upper(fields_[index]->name_));
    return found == derived_.end() || !fields_[index]->writable_ ? nullptr : &found->second;
}

void Query::CheckParents(const std::vector<Value>& row) const {
    for (size_t i = 0; i < fields_.size(); ++i) {
        const auto found = parents_.find(Upper(fields_[i]->name_));
        if (found == parents_.end())
            continue;
        const Value& value = row[i];
        // Null and 0 mean no parent and are not checked.
        const bool none =
            std::holds_alternative<std::monostate>(value) ||
            (std::holds_alternative<long long>(value) && std::get<long long>(value) == 0);
        if (none)
            continue;
        Statement stmt(*connection_, "SELECT 1 FROM " + SqliteName(found->second.table) +
                                         " WHERE " + SqliteName(found->second.key) + "=?");
        Bind(stmt.get(), 1, value);
        // A parent that no longer exists makes the post fail as a deleted record.
        if (!stmt.Step())
            throw RecordDeleted();
    }
}

// Tells whether the row still exists after an update matched nothing.
bool Query::KeyStored(const Value& key, long long rowid) const {
    Statement stmt(*connection_,
                   "SELECT 1 FROM " + SqliteName(baseTable_) + " WHERE " + KeyCondition());
    BindKey(stmt.get(), 1, key, rowid);
    return stmt.Step();
}

void Query::WriteInsert(std::vector<Value>& row, long long& rowid) {
    std::string names, marks;
    std::vector<int> columns;
    for (size_t i = 0; i < fields_.size(); ++i) {
        if (!changed_[i])
            continue;
        // Only changed columns are written; with none, the table's defaults fill a new row.
        names += (names.empty() ? "" : ",") + SqliteName(fields_[i]->baseColumn_);
        marks += marks.empty() ? "?" : ",?";
        columns.push_back(static_cast<int>(i));
    }
    const std::string sql =
        columns.empty()
            ? "INSERT INTO " + SqliteName(baseTable_) + " DEFAULT VALUES"
            : "INSERT INTO " + SqliteName(baseTable_) + " (" + names + ") VALUES (" + marks + ")";
    Statement stmt(*connection_, sql);
    for (size_t k = 0; k < columns.size(); ++k)
        Bind(stmt.get(), static_cast<int>(k + 1), row[columns[k]]);
    stmt.Step();
    const long long inserted = sqlite3_last_insert_rowid(connection_->Handle());
    // The new rowid is kept for rowid write-back; otherwise a key left null is filled with it.
    if (byRowid_)
        rowid = inserted;
    else if (std::holds_alternative<std::monostate>(row[0]))
        row[0] = inserted;  // the key is the rowid itself
}

void Query::WriteEdit(const std::vector<Value>& row) {
    // Each changed column must still hold what was read (IS: nulls compare too; BINARY: a
    // change of case is a change), so that another connection's save is never overwritten.
    std::string assignments, checks;
    std::vector<int> columns;
    for (size_t i = 0; i < fields_.size(); ++i) {
        // Derived columns are neither assigned nor checked, since WriteDerived sets them.
        if (!changed_[i] || DerivedExpression(static_cast<int>(i)))
            continue;
        const std::string name = SqliteName(fields_[i]->baseColumn_);
        assignments += (assignments.empty() ? "" : ",") + name + "=?";
        checks += " AND " + name + " IS ? COLLATE BINARY";
        columns.push_back(static_cast<int>(i));
    }
    if (columns.empty())
        return;
    // E.g. price changed 10 to 12: SET "price"=? WHERE key=? AND "price" IS ? COLLATE BINARY,
    // bound in order 12, the key, 10.
    Statement stmt(*connection_, "UPDATE " + SqliteName(baseTable_) + " SET " + assignments +
                                     " WHERE " + KeyCondition() + checks);
    int k = 1;
    for (int c : columns)
        Bind(stmt.get(), k++, row[c]);
    BindKey(stmt.get(), k++, rows_.Get(pos_, 0), rows_.RowId(pos_));
    for (int c : columns)
        Bind(stmt.get(), k++, rows_.Get(pos_, c));
    stmt.Step();
    // No row changed means the row is gone, or another save changed a checked column.
    if (sqlite3_changes(connection_->Handle()) != 0)
        return;
    if (!KeyStored(rows_.Get(pos_, 0), rows_.RowId(pos_)))
        throw RecordDeleted();
    throw DbError(kRowNotLocated);
}

void Query::WriteDerived(std::vector<Value>& row, long long rowid) {
    std::string assignments, names;
    std::vector<int> columns;
    for (size_t i = 0; i < fields_.size(); ++i) {
        const std::string* expression = DerivedExpression(static_cast<int>(i));
        if (!expression)
            continue;
        const std::string name = SqliteName(fields_[i]->baseColumn_);
        assignments += (assignments.empty() ? "" : ",") + name + "=(" + *expression + ")";
        names += (names.empty() ? "" : ",") + name;
        columns.push_back(static_cast<int>(i));
    }
    if (columns.empty())
        return;
    // RETURNING gives the values the expressions produced, so the stored row matches the file.
    Statement stmt(*connection_, "UPDATE " + SqliteName(baseTable_) + " SET " + assignments +
                                     " WHERE " + KeyCondition() + " RETURNING " + names);
    // After an insert row[0] or rowid already holds the new row's key.
    BindKey(stmt.get(), 1, row[0], rowid);
    if (!stmt.Step())
        throw RecordDeleted();
    for (size_t k = 0; k < columns.size(); ++k) {
        RowStore one(1);
        one.AddRow(0);
        // A one-cell store lets StoreColumn type the returned value exactly as a read would.
        StoreColumn(stmt.get(), static_cast<int>(k), fields_[columns[k]]->type_, one, 0, 0);
        row[columns[k]] = one.Get(0, 0);
    }
    // The statement is stepped to its end before it is finalized.
    while (stmt.Step()) {
    }
}

// Handlers copy pending input into the edit buffer before it is read.
void Query::UpdateRecord() {
    const auto updaters = updateHandlers_;  // a handler may unsubscribe
    for (const auto& h : updaters)
        h.second();
}

void Query::Post() {
    RequireActive();
    if (state_ != DataSetState::dsEdit && state_ != DataSetState::dsInsert)
        return;
    UpdateRecord();
    CheckWidths();
    const bool inserting = state_ == DataSetState::dsInsert;
    // An insert always writes, even with no changed field; an edit without changes writes nothing.
    bool anyChange = inserting;
    for (bool c : changed_)
        anyChange |= c;
    // The record keeps what was typed until everything is stored.
    std::vector<Value> row = buffer_;
    long long rowid = bufferRowid_;
    if (anyChange) {
        // Commit is reached only when every check and write succeeded; on a throw the query stays
        // in edit or insert with the typed values.
        Transaction transaction(*connection_);
        CheckParents(row);
        if (inserting)
            WriteInsert(row, rowid);
        else
            WriteEdit(row);
        WriteDerived(row, rowid);
        transaction.Commit();
    }
    // The store takes the row only after the commit, including generated keys and derived values.
    buffer_ = std::move(row);
    bufferRowid_ = rowid;
    if (inserting) {
        rows_.InsertRow(insertPos_, buffer_, bufferRowid_);
        pos_ = insertPos_;
    } else {
        rows_.ReplaceRow(pos_, buffer_, bufferRowid_);
    }
    state_ = DataSetState::dsBrowse;
    bof_ = eof_ = false;
    changed_.clear();
    Notify(DataEvent::StateChanged);
    Notify(DataEvent::DataSetChanged);
}

void Query::Cancel() {
    if (state_ == DataSetState::dsInsert) {
        state_ = DataSetState::dsBrowse;
        // The position before the insert comes back, clamped into the rows.
        pos_ = posBeforeInsert_;
        if (pos_ >= rows_.Rows())
            pos_ = rows_.Rows() - 1;
    } else if (state_ == DataSetState::dsEdit) {
        state_ = DataSetState::dsBrowse;
    } else {
        return;
    }
    changed_.clear();
    buffer_.clear();
    Notify(DataEvent::StateChanged);
    Notify(DataEvent::RecordChanged);
}

void Query::Delete() {
    RequireWritable();
    // A row being inserted is not stored yet: deleting it only cancels.
    if (state_ == DataSetState::dsInsert) {
        Cancel();
        return;
    }
    if (state_ == DataSetState::dsEdit)
        Cancel();
    if (rows_.Empty() || pos_ < 0)
        throw DbError("Cannot perform this operation on an empty dataset");
    {
        Transaction transaction(*connection_);
        Statement stmt(*connection_,
                       "DELETE FROM " + SqliteName(baseTable_) + " WHERE " + KeyCondition());
        BindKey(stmt.get(), 1, rows_.Get(pos_, 0), rows_.RowId(pos_));
        stmt.Step();
        transaction.Commit();
    }
    // The row leaves the store only after the commit; deleting the only row leaves position -1.
    rows_.EraseRow(pos_);
    if (pos_ >= rows_.Rows())
        pos_ = rows_.Rows() - 1;
    bof_ = pos_ <= 0;
    eof_ = rows_.Empty();
    Notify(DataEvent::DataSetChanged);
    NotifyScroll();
}

// ----- locating ------------------------------------------------------------------------------

bool Query::Locate(std::string_view keyFields, const std::vector<Value>& values, int options) {
    RequireActive();
    std::vector<Field*> fields;
    size_t start = 0;
    // Splits "Name;City" on ';', the test with <= taking the last name too; every name must exist
    // or FieldByName throws.
    while (start <= keyFields.size()) {
        size_t end = keyFields.find(';', start);
        if (end == std::string_view::npos)
            end = keyFields.size();
        fields.push_back(&FieldByName(keyFields.substr(start, end - start)));
        start = end + 1;
    }
    if (fields.size() != values.size())
        throw DbError("Locate needs one value for each key field.");

    const bool caseInsensitive = options & loCaseInsensitive;
    const bool partial = options & loPartialKey;
    std::vector<Value> wanted;
    for (size_t k = 0; k < fields.size(); ++k) {
        try {
            // Keys are converted like assignments, so "3" matches an integer 3.
            wanted.push_back(ConvertForColumn(fields[k]->type_, values[k]));
        } catch (const std::exception&) {
            return false;  // a key that the column cannot hold matches no row
        }
        if (caseInsensitive)
            if (auto* s = std::get_if<std::string>(&wanted.back()))
                *s = ToLowerUtf8(*s);
    }
    auto matches = [&](int row) {
        for (size_t k = 0; k < fields.size(); ++k) {
            const Value& want = wanted[k];
            if (const auto* w = std::get_if<std::string>(&want)) {
                // Read in place: a key typed into a search tries every row of the list.
                if (!rows_.IsText(row, fields[k]->index_))
                    return false;
                const std::string_view text = rows_.Text(row, fields[k]->index_);
                // Text keys match only text cells, exactly or by prefix with loPartialKey; the
                // wanted value is lowercased above and compared through LowerCaseMatch.
                if (caseInsensitive ? !LowerCaseMatch(text, *w, partial)
                                    : (partial ? !text.starts_with(*w) : text != *w))
                    return false;
                continue;
            }
            const Value have = rows_.Get(row, fields[k]->index_);
            // A null key matches only null, and numbers compare as doubles, so 3 matches 3.0.
            if (std::holds_alternative<std::monostate>(want)) {
                if (!std::holds_alternative<std::monostate>(have))
                    return false;
            } else {
                const auto asDouble = [](const Value& v, double& out) {
                    if (const auto* i = std::get_if<long long>(&v))
                        out = static_cast<double>(*i);
                    else if (const auto* d = std::get_if<double>(&v))
                        out = *d;
                    else
                        return false;
                    return true;
                };
                double a = 0, b = 0;
                if (!asDouble(have, a) || !asDouble(want, b) || a != b)
                    return false;
            }
        }
        return true;
    };
    for (int i = 0; i < rows_.Rows(); ++i) {
        if (matches(i)) {
            Scroll(i, false, false);
            return true;
        }
    }
    // Not among the first rows: look again among all of them (the fields are new then).
    if (!complete_) {
        FetchAll();
        if (complete_)
            return Locate(keyFields, values, options);
    }
    return false;
}

// ----- notifications -------------------------------------------------------------------------

int Query::OnAfterScroll(std::function<void()> handler) {
    // Ids come from one counter across the three lists, so Unsubscribe can remove from all of
    // them.
    scrollHandlers_.emplace_back(nextSubscription_, std::move(handler));
    return nextSubscription_++;
}

int Query::OnDataChange(std::function<void(DataEvent, const Field*)> handler) {
    changeHandlers_.emplace_back(nextSubscription_, std::move(handler));
    return nextSubscription_++;
}

int Query::OnUpdateRecord(std::function<void()> handler) {
    updateHandlers_.emplace_back(nextSubscription_, std::move(handler));
    return nextSubscription_++;
}

void Query::Unsubscribe(int id) {
    std::erase_if(updateHandlers_, [id](const auto& h) { return h.first == id; });
    std::erase_if(scrollHandlers_, [id](const auto& h) { return h.first == id; });
    std::erase_if(changeHandlers_, [id](const auto& h) { return h.first == id; });
}

void Query::Notify(DataEvent event, const Field* field) {
    // Copied so a handler may unsubscribe while the list is walked.
    const auto handlers = changeHandlers_;  // a handler may unsubscribe
    for (const auto& h : handlers)
        h.second(event, field);
}

void Query::NotifyScroll() {
    // Copied for the same reason as in Notify.
    const auto handlers = scrollHandlers_;
    for (const auto& h : handlers)
        h.second();
}

}  // namespace zl::db
