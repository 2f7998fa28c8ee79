#include "core/Template.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <stdexcept>

#include "core/DataMod.h"
#include "core/ErrorLog.h"
#include "core/Globals.h"
#include "platform/db/Unicode.h"
#include "platform/desktop/Files.h"
#include "platform/format/Format.h"
#include "platform/format/Utf8.h"

namespace zl {

namespace {

constexpr const char* kOpenTag = "Template.OpenTables";
constexpr const char* kCleanTag = "Template.CleanTag";

void AppendUnicodeUnit(std::string& out, unsigned unit) {
    const int signedUnit =
        unit < 0x8000 ? static_cast<int>(unit) : static_cast<int>(unit) - 0x10000;
    out += "\\u" + std::to_string(signedUnit) + "?";
}

bool Contains(const std::string& text, const std::string& part) {
    // An empty part occurs nowhere, as in the original text search.
    return !part.empty() && text.find(part) != std::string::npos;
}

bool IsFile(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

// The largest template merged: the whole file is held in memory on the window's thread.
constexpr std::uintmax_t kLargestTemplate = std::uintmax_t{32} << 20;
constexpr std::string_view kTooLarge = " is larger than 32 MB and cannot be merged.";

// Reads the template file into `source`. False when it is larger than kLargestTemplate: refused
// by its size before a byte is read, or once it has grown past that while it is read.
bool ReadTemplate(const std::string& file, std::string& source) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (!error && size > kLargestTemplate)
        return false;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("The template file " + file + " cannot be read.");
    source.clear();
    source.reserve(error ? 0 : size);
    std::string block(std::size_t{1} << 16, '\0');
    while (in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        source.append(block.data(), static_cast<std::size_t>(in.gcount()));
        if (source.size() > kLargestTemplate)
            return false;
    }
    if (in.bad())
        throw std::runtime_error("The template file " + file + " cannot be read.");
    return true;
}

}  // namespace

std::string StoredTemplatePath(const std::string& path) {
    const std::string dataFolder = GetAppDataDir();
    std::error_code error;
    const std::filesystem::path file = std::filesystem::weakly_canonical(path, error);
    if (error || dataFolder.empty())
        return path;
    const std::filesystem::path folder = std::filesystem::weakly_canonical(dataFolder, error);
    if (error || !desktop::IsInside(file, folder))
        return path;
    return file.lexically_relative(folder).generic_string();
}

std::string TemplateFile(const std::string& stored) {
    // The tail of every user's data folder, whatever the home folder it lies in.
    constexpr std::string_view kDataFolderTail = "/tesmond/zlm/";
    if (stored.empty())
        return stored;
    if (stored.front() != '/')
        return GetAppDataDir() + stored;
    const std::size_t tail = stored.find(kDataFolderTail);
    if (tail == std::string::npos)
        return stored;
    return GetAppDataDir() + stored.substr(tail + kDataFolderTail.size());
}

std::string RtfText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const char32_t cp = format::DecodeUtf8(utf8, at);
        if (cp == '\r' || cp == '\n') {
            // A line break of any convention (CR LF, LF, CR) starts a new paragraph: RTF
            // readers ignore the bare line-end bytes.
            if (cp == '\r' && at < utf8.size() && utf8[at] == '\n')
                ++at;
            out += "\\par ";
        } else if (cp == '\\' || cp == '{' || cp == '}') {
            out += '\\';
            out += static_cast<char>(cp);
        } else if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x10000) {
            AppendUnicodeUnit(out, cp);
        } else {
            const char32_t v = cp - 0x10000;
            AppendUnicodeUnit(out, 0xD800 + (v >> 10));
            AppendUnicodeUnit(out, 0xDC00 + (v & 0x3FF));
        }
    }
    return out;
}

Template::Template()
    : qUser(&DataMod->zlmConn),
      qCustomer(&DataMod->zlmConn),
      qUnit(&DataMod->zlmConn),
      qTemplate(&DataMod->zlmConn),
      qTags(&DataMod->repConn),
      qClean(&DataMod->repConn) {}

bool Template::Merge(int templateId, int customerId, const std::string& outFile,
                     ui::WindowHandle owner) {
    TemplateId = templateId;
    CustomerId = customerId;
    if (!OpenTables())
        return false;
    const std::string templateFile =
        qTemplate.IsEmpty() ? ""
                            : TemplateFile(qTemplate.FieldByName("doc_template_file").AsString());
    if (!IsFile(templateFile)) {
        // Nothing is written: a path to a letter that was never made must not be handed on.
        ui::ShowMessage(owner, "Template file not found", "No template", ui::Icon::Warning);
        return false;
    }
    std::string source;
    if (!ReadTemplate(templateFile, source)) {
        ui::ShowMessage(owner, "The template file " + templateFile + std::string(kTooLarge),
                        "No template", ui::Icon::Warning);
        return false;
    }
    // The output is the empty file that reserved the letter's path (or a new one); a file with
    // content is somebody's letter and is never written over.
    desktop::FileWriter output;
    if (!DataMod->OpenDocFile(output, outFile, desktop::WriteMode::FillEmpty))
        throw std::runtime_error("The document " + outFile + " cannot be created. " +
                                 std::strerror(errno));
    try {
        WriteMerged(source, output);
        output.close();
        if (!output)
            throw std::runtime_error("The document " + outFile + " could not be written.");
    } catch (...) {
        // Half a letter is no letter.
        output.close();
        std::error_code ignored;
        std::filesystem::remove(outFile, ignored);
        throw;
    }
    return true;
}

bool Template::OpenTables() {
    const auto byEntity = [](int id) {
        return "select * from repEntityAddress where bus_unit_id=" + std::to_string(id);
    };
    return DataMod->OpenById(qUser, "entity", CurUserId, kOpenTag) &&
           DataMod->openQuery(DataMod->zlmConn, qUnit, kOpenTag, byEntity(CurBusUnitId)) &&
           DataMod->openQuery(DataMod->zlmConn, qCustomer, kOpenTag, byEntity(CustomerId)) &&
           DataMod->OpenById(qTemplate, "doc_template", TemplateId, kOpenTag) &&
           DataMod->openQuery(DataMod->repConn, qTags, kOpenTag, "select * from template_tag");
}

void Template::WriteMerged(const std::string& source, std::ostream& output) {
    std::size_t at = 0;
    while (at < source.size()) {
        const std::size_t open = source.find('<', at);
        if (open == std::string::npos) {
            output.write(source.data() + at, static_cast<std::streamsize>(source.size() - at));
            break;
        }
        output.write(source.data() + at, static_cast<std::streamsize>(open - at));
        // The tag runs through the next ">", or to the end of the template when none follows.
        const std::size_t close = source.find('>', open + 1);
        const std::size_t end = close == std::string::npos ? source.size() : close + 1;
        WriteTag(source.substr(open + 1, end - open - 1), output);
        at = end;
    }
    output.flush();
    if (!output)
        throw std::runtime_error("The merged document could not be written.");
}

void Template::WriteTag(const std::string& raw, std::ostream& output) {
    const std::string tag = db::ToLowerUtf8(CleanTag(raw));
    if (tag.empty() || !qTags.Locate("template_tag_tag", {tag}, db::loCaseInsensitive) ||
        db::ToLowerUtf8(qTags.FieldByName("template_tag_tag").AsString()) != tag)
        return;
    const std::string column = qTags.FieldByName("tablefield").AsString();
    const auto write = [&output](const std::string& value) {
        output << RtfText(value);
        output.flush();
    };
    if (Contains(tag, "customer_"))
        write(qCustomer.FieldByName(column).AsString());
    if (Contains(tag, "busunit_"))
        write(qUnit.FieldByName(column).AsString());
    if (Contains(tag, "user_"))
        write(qUser.FieldByName(column).AsString());
    if (Contains(tag, "system_date"))
        write(format::DateToStr(format::Date()));
    if (Contains(tag, "system_time"))
        write(format::FormatDateTime("hh:mm", format::Now()));
}

std::string Template::CleanTag(const std::string& raw) {
    if (!DataMod->openQuery(DataMod->repConn, qClean, kCleanTag,
                            "select distinct table from template_tag"))
        return "";
    std::string table;
    for (qClean.First(); !qClean.Eof(); qClean.Next()) {
        const std::string candidate = qClean.Fields(0).AsString();
        if (Contains(raw, candidate))
            table = candidate;  // the last family named wins
    }
    if (table.empty())
        return "";
    if (!DataMod->openQuery(DataMod->repConn, qClean, kCleanTag,
                            "select * from template_tag where table=?", {table}))
        return "";
    std::string suffix;
    for (qClean.First(); !qClean.Eof(); qClean.Next()) {
        const std::string candidate = qClean.FieldByName("suffix").AsString();
        if (Contains(raw, candidate))
            suffix = candidate;  // the last item named wins: "fullname" after "name"
    }
    qClean.Close();
    if (suffix.empty())
        return "";
    return "<_" + table + "_" + suffix + "_>";
}

}  // namespace zl
