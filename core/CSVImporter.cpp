/*
 * Imports customers and their addresses from a delimited text file in one transaction. Import
 * reads the file as bytes, drops a UTF-8 byte order mark, rejects text that is not UTF-8, picks
 * comma or semicolon from the first row and splits the text into records. The first record is the
 * header, which MapHeader ties to customer and address columns. Before the transaction it reads
 * the starting values and the allowed region and customer-type keys, and issues two keys per data
 * row, so nothing inside the transaction needs to ask the user. RowWriter then appends an entity
 * row and an address row per record. Any exception ends the import with the message in
 * Result.error and nothing counted as imported.
 */
#include "core/CSVImporter.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>

#include "core/CSVExporter.h"
#include "core/DataMod.h"
#include "core/DimensionTable.h"
#include "core/ErrorLog.h"
#include "core/Globals.h"
#include "platform/db/DbError.h"
#include "platform/db/Unicode.h"
#include "platform/format/Format.h"
#include "platform/format/Utf8.h"

namespace zl {
namespace {

// A fault of the file or of one of its rows; the message names the line.
class FileError : public std::runtime_error {
  public:
    // Faults found while parsing or writing a row are raised as this type, so the message starts
    // with the file line.
    FileError(int line, const std::string& what)
        : std::runtime_error("Line " + std::to_string(line) + ": " + what) {}
};

struct Record {
    int line = 0;  // the file line the record begins on, from 1
    std::vector<std::string> fields;
};

// The line of the first byte that is not part of valid UTF-8, or nullopt.
std::optional<int> FirstLineNotUtf8(const std::string& text) {
    // Lines are counted by decoded newlines, so the line reported is the one holding the bad byte.
    int line = 1;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        // DecodeUtf8 moves i past the sequence it read, and start keeps where that sequence began
        // for the bad-byte check.
        const char32_t cp = format::DecodeUtf8(text, i);
        if (format::IsBadByte(cp, start, i))
            return line;
        if (cp == '\n')
            ++line;
    }
    return std::nullopt;
}

// Semicolon when the first row holds more semicolons than commas outside quotes.
char FirstRowDelimiter(const std::string& text) {
    int commas = 0;
    int semicolons = 0;
    bool quoted = false;
    // A doubled quote toggles twice and so changes nothing. A line break inside quotes does not
    // end the first row. A tie, as in a;b,c, gives a comma.
    for (char c : text) {
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && (c == '\r' || c == '\n'))
            break;
        else if (!quoted && c == ',')
            ++commas;
        else if (!quoted && c == ';')
            ++semicolons;
    }
    return semicolons > commas ? ';' : ',';
}

// RFC 4180 records: fields in double quotes may hold the delimiter, doubled quotes and line
// breaks (kept as they are); rows end in CR LF, LF or CR.
std::vector<Record> ParseRecords(const std::string& text, char delimiter) {
    std::vector<Record> records;
    // line follows the physical lines of the file, including breaks inside quoted values, so
    // record.line stays correct for later records.
    int line = 1;
    std::size_t i = 0;
    const std::size_t n = text.size();
    // A file ending in a line break yields no empty last record, since the loop stops once i
    // reaches n. A trailing delimiter, as in "a,", still yields a last empty field.
    while (i < n) {
        Record record{line, {}};
        std::string field;
        bool quoted = false;  // the field began with a quote
        bool closed = false;  // ... and its closing quote has been read
        for (;;) {
            // The text ends inside a record. Its last field is kept unless a quoted value was
            // never closed.
            if (i == n) {
                if (quoted && !closed)
                    throw FileError(record.line, "a value in quotes is not closed.");
                record.fields.push_back(std::move(field));
                break;
            }
            const char c = text[i];
            // A NUL anywhere, quoted or not, rejects the whole file.
            if (c == '\0')
                throw FileError(line, "a value holds a NUL character.");
            if (quoted && !closed) {
                // Inside quotes, a doubled quote stands for one quote character, and a lone quote
                // closes the value.
                if (c == '"' && i + 1 < n && text[i + 1] == '"') {
                    field += '"';
                    i += 2;
                    continue;
                }
                if (c == '"')
                    closed = true;
                else
                    field += c;
                // A line break kept inside a value still moves the line count on.
                if (c == '\n')
                    ++line;
                ++i;
                continue;
            }
            if (c == delimiter) {
                record.fields.push_back(std::move(field));
                field.clear();
                quoted = closed = false;
                ++i;
                continue;
            }
            if (c == '\r' || c == '\n') {
                record.fields.push_back(std::move(field));
                // CR LF is consumed as one break, so it counts as one line, not two.
                i += (c == '\r' && i + 1 < n && text[i + 1] == '\n') ? 2 : 1;
                ++line;
                break;
            }
            // Only the delimiter or a line break may follow a closing quote, so "ab"c is refused.
            if (closed)
                throw FileError(line, "text follows the closing quote of a value.");
            // A quote opens a quoted value only as the very first character. A value with leading
            // spaces before its quote is taken as plain text, quotes and all.
            if (c == '"' && field.empty())
                quoted = true;
            else
                field += c;  // a quote inside a value without quotes is taken as it is
            ++i;
        }
        records.push_back(std::move(record));
    }
    return records;
}

std::string Trimmed(const std::string& s) {
    // Only spaces and tabs are trimmed.
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return "";
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// A row of nothing but delimiters and blanks, such as " ; ; ", counts as blank and is skipped.
bool IsBlankRecord(const Record& record) {
    for (const std::string& f : record.fields)
        if (!Trimmed(f).empty())
            return false;
    return true;
}

// Which file column feeds which customer or address column.
struct Mapping {
    struct Target {
        std::size_t fileColumn;
        std::string table;
        std::string name;
    };
    std::vector<Target> targets;
    std::vector<std::string> leftOut;
    // This is a linear search over the mapped columns. It checks for the required name, catches
    // duplicates and decides which reference sets to load.
    bool Has(std::string_view name) const {
        for (const Target& t : targets)
            if (t.name == name)
                return true;
        return false;
    }
};

Mapping MapHeader(const Record& header) {
    Mapping mapping;
    const std::vector<CustomerColumn>& columns = CustomerFileColumns();
    for (std::size_t i = 0; i < header.fields.size(); ++i) {
        // Header names are matched after trimming and lower-casing, so " Entity_Name " maps to
        // entity_name.
        const std::string name = Trimmed(header.fields[i]);
        const std::string lower = db::ToLowerUtf8(name);
        // Every imported customer and address gets a key of its own.
        if (lower == "entity_id" || lower == "address_id")
            continue;
        const CustomerColumn* match = nullptr;
        // The loop does not stop at a match: if two known columns share a name, the last one in
        // CustomerFileColumns wins.
        for (const CustomerColumn& c : columns)
            if (lower == c.name)
                match = &c;
        if (!match) {
            // Unknown columns are skipped but named in Result.leftOut. An empty header cell is
            // named by its position, such as column 3 for the third.
            mapping.leftOut.push_back(name.empty() ? "(column " + std::to_string(i + 1) + ")"
                                                   : name);
            continue;
        }
        // A second header naming the same column is refused, so neither value can silently
        // overwrite the other.
        if (mapping.Has(match->name))
            throw FileError(header.line,
                            "the column " + std::string(match->name) + " is named more than once.");
        mapping.targets.push_back({i, std::string(match->table), std::string(match->name)});
    }
    // Checked after the whole header is read, so a duplicate column is reported before a missing
    // name.
    if (!mapping.Has("entity_name"))
        throw FileError(header.line, "no column entity_name: every customer needs a name.");
    return mapping;
}

// The keys of the rows a column may refer to.
std::set<int> KeysOf(const std::string& sql) {
    // Only the first column of each result row is read as a key.
    db::Query q(&DataMod->zlmConn);
    std::set<int> keys;
    if (!DataMod->openQuery(DataMod->zlmConn, q, "CSVImporter.Import", sql))
        throw std::runtime_error("the customer types and regions could not be read.");
    for (q.First(); !q.Eof(); q.Next())
        keys.insert(q.Fields(0).AsInteger());
    return keys;
}

// What a new customer starts with (dim_def of dimension 1), read before any row is stored.
std::vector<std::pair<std::string, std::string>> CustomerDefaults() {
    db::Query q(&DataMod->zlmConn);
    // Ordered by dim_def_id, so the defaults are applied in the same order on every row.
    if (!DataMod->openQuery(DataMod->zlmConn, q, "CSVImporter.Import",
                            "select dim_def_field, dim_def_value from dim_def where "
                            "dimension_id=1 order by dim_def_id"))
        throw std::runtime_error("the starting values of a new customer could not be read.");
    std::vector<std::pair<std::string, std::string>> defaults;
    for (q.First(); !q.Eof(); q.Next())
        defaults.emplace_back(q.Fields(0).AsString(), q.Fields(1).AsString());
    return defaults;
}

// Writes one file value into a column of the row being inserted; raises a plain message.
void WriteValue(db::Field& field, const std::string& value) {
    const db::FieldType type = field.DataType();
    if (type == db::FieldType::ftString || type == db::FieldType::ftWideString) {
        // Length counts UTF-8 characters, not bytes. A field size of 0 or less skips the check.
        const std::size_t length = db::Utf8Length(value);
        if (field.Size() > 0 && length > static_cast<std::size_t>(field.Size()))
            throw std::runtime_error("the value of " + field.FieldName() + " has " +
                                     std::to_string(length) + " characters; at most " +
                                     std::to_string(field.Size()) + " fit.");
        field.SetAsString(value);
        return;
    }
    // Non-string columns are trimmed before conversion, so " 12 " reads as 12.
    const std::string number = Trimmed(value);
    // An empty number keeps the column's first value.
    if (number.empty())
        return;
    try {
        field.SetAsString(number);
    } catch (const db::RangeError& e) {
        throw std::runtime_error("the value of " + field.FieldName() + " is out of range. " +
                                 e.what());
    } catch (const std::exception&) {
        throw std::runtime_error("the value of " + field.FieldName() + ", \"" + number +
                                 "\", is not a number.");
    }
}

class RowWriter {
  public:
    RowWriter(const Mapping& mapping, bool checkRegions, bool checkTypes)
        : mapping_(mapping),
          defaults_(CustomerDefaults()),
          entity_(&DataMod->zlmConn),
          address_(&DataMod->zlmConn) {
        // A set is loaded only when the file maps its column, and CheckReference consults it only
        // in that case.
        if (checkRegions)
            regions_ = KeysOf("select entity_id from entity where dimension_id=16");
        if (checkTypes)
            types_ = KeysOf("select customer_type_id from customer_type");
        // Only the columns are needed: empty sets of the two tables to append to.
        if (!DataMod->openQuery(DataMod->zlmConn, entity_, "CSVImporter.Import",
                                "select * from entity where 1=0") ||
            !DataMod->openQuery(DataMod->zlmConn, address_, "CSVImporter.Import",
                                "select * from address where 1=0"))
            throw std::runtime_error("the customer tables could not be opened.");
        // The limits the customer dialog sets on these percentages.
        entity_.SetFieldRange("entity_taxrate", 0, 1000);
        entity_.SetFieldRange("entity_discount", 0, 100);
    }

    // Stores one customer and its address under the keys given; raises on a value that does
    // not fit. Runs inside the import's transaction: shows nothing.
    void Write(const Record& record, int customerKey, int addressKey) {
        try {
            // The order matters: placeholders are cleared first, then the starting values are
            // written, then the file's values, so a file value overrides a default.
            DataMod->AppendWithKey(entity_, customerKey);
            ClearPlaceholders(entity_);
            entity_.FieldByName("dimension_id").SetAsInteger(1);
            for (const auto& [column, value] : defaults_)
                WriteDefault(entity_, column, value);
            WriteColumns(entity_, "entity", record);
            // Checked after the file values are in. A key that comes only from a default is not
            // checked, because the file does not map its column.
            CheckReference("region_id", regions_, "region");
            CheckReference("customer_type_id", types_, "customer type");
            if (Trimmed(entity_.FieldByName("entity_name").AsString()).empty())
                throw std::runtime_error("the customer has no name (entity_name is empty).");
            // The name, first name and title are joined with single spaces, empty parts included:
            // name Lee with no first name and title Dr gives "Lee  Dr".
            entity_.FieldByName("entity_fullname")
                .SetAsString(entity_.FieldByName("entity_name").AsString() + " " +
                             entity_.FieldByName("entity_first").AsString() + " " +
                             entity_.FieldByName("entity_title").AsString());
            // The customer is posted before its address, whose entity_id points at customerKey.
            entity_.Post();
            DataMod->AppendWithKey(address_, addressKey);
            ClearPlaceholders(address_);
            address_.FieldByName("entity_id").SetAsInteger(customerKey);
            WriteColumns(address_, "address", record);
            address_.Post();
        } catch (const std::exception& e) {
            // Any unposted append is cancelled so that neither dataset is left editing. The error
            // is rethrown with the line the record begins on.
            for (db::Query* q : {&entity_, &address_})
                if (q->Editing())
                    q->Cancel();
            throw FileError(record.line, e.what());
        }
    }

  private:
    // A column the file does not have stays empty: the placeholder of a new row in a dialog
    // would be stored as if someone had typed it.
    static void ClearPlaceholders(db::Query& q) {
        // Only string columns holding exactly "[no value]" are emptied.
        for (int i = 0; i < q.FieldCount(); ++i) {
            db::Field& field = q.Fields(i);
            if ((field.DataType() == db::FieldType::ftString ||
                 field.DataType() == db::FieldType::ftWideString) &&
                field.AsString() == "[no value]")
                field.SetAsString("");
        }
    }
    void WriteColumns(db::Query& q, const std::string& table, const Record& record) {
        // A row shorter than the header leaves its missing columns as they were. Rows longer than
        // the header were already refused in Import.
        for (const Mapping::Target& t : mapping_.targets)
            if (t.table == table && t.fileColumn < record.fields.size())
                WriteValue(q.FieldByName(t.name), FromSpreadsheetText(record.fields[t.fileColumn]));
    }
    void CheckReference(const char* column, const std::set<int>& keys, const char* kind) {
        const int key = entity_.FieldByName(column).AsInteger();
        // A key of 0 is taken as no reference and is not checked.
        if (key != 0 && mapping_.Has(column) && !keys.count(key))
            throw std::runtime_error("there is no " + std::string(kind) + " " +
                                     std::to_string(key) + " (" + column + ").");
    }

    // Held by reference, so the Mapping must outlive the writer, as it does in Import.
    const Mapping& mapping_;
    std::vector<std::pair<std::string, std::string>> defaults_;
    std::set<int> regions_;
    std::set<int> types_;
    db::Query entity_;
    db::Query address_;
};

}  // namespace

CSVImporter::Result CSVImporter::Import(const std::string& fileName) {
    Result result;
    try {
        // Binary mode keeps the CR bytes, which ParseRecords reads as line breaks.
        std::ifstream in(fileName, std::ios::binary);
        if (!in)
            throw std::runtime_error(std::string("the file could not be opened: ") +
                                     std::strerror(errno));
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad())
            throw std::runtime_error("the file could not be read.");
        if (text.rfind("\xEF\xBB\xBF", 0) == 0)
            text.erase(0, 3);
        // The whole text is checked before parsing, so no row is stored from a file with a bad
        // byte anywhere in it.
        if (const std::optional<int> line = FirstLineNotUtf8(text))
            throw FileError(*line, "the text is not UTF-8.");

        std::vector<Record> records = ParseRecords(text, FirstRowDelimiter(text));
        if (records.empty())
            throw std::runtime_error("the file is empty.");
        const Mapping mapping = MapHeader(records.front());
        std::vector<Record> rows;
        // Data rows start after the header. A row with fewer values than header columns is
        // allowed, and one with more is refused.
        for (std::size_t r = 1; r < records.size(); ++r) {
            if (IsBlankRecord(records[r]))
                continue;
            if (records[r].fields.size() > records.front().fields.size())
                throw FileError(records[r].line,
                                "the row has " + std::to_string(records[r].fields.size()) +
                                    " values and the first row names only " +
                                    std::to_string(records.front().fields.size()) + " columns.");
            rows.push_back(std::move(records[r]));
        }
        // Set before any write, so the left-out columns are returned even when the import then
        // fails.
        result.leftOut = mapping.leftOut;

        // Everything that may show a box happens before the transaction: the keys too.
        RowWriter writer(mapping, mapping.Has("region_id"), mapping.Has("customer_type_id"));
        std::vector<int> keys;
        // Two keys per row: row r gets keys[2r] for the customer and keys[2r+1] for its address,
        // so 3 rows take 6 keys.
        for (std::size_t k = 0; k < rows.size() * 2; ++k) {
            const int key = DataMod->nextID();
            // A key of 0 is taken to mean that nextID failed.
            if (key == 0)
                throw std::runtime_error("no new keys could be issued.");
            keys.push_back(key);
        }
        {
            // The transaction spans every row, so a FileError from any row leaves the block before
            // Commit.
            db::Transaction transaction(DataMod->zlmConn);
            for (std::size_t r = 0; r < rows.size(); ++r)
                writer.Write(rows[r], keys[2 * r], keys[2 * r + 1]);
            transaction.Commit();
        }
        // Counted only after the commit has succeeded.
        result.imported = static_cast<int>(rows.size());
        result.ok = true;
    } catch (const std::exception& e) {
        // Any transaction has rolled back by now.
        result.error = e.what();
        // The count is zero on every failure, and the error is logged together with the file name.
        result.imported = 0;
        AppendErrorLog("CSVImporter.Import", result.error, fileName);
    }
    return result;
}

}  // namespace zl
