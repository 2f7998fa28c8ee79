/*
 * Builds an HTML report from a definition kept as data. ZLMReport reads the definition row into
 * DataMod->qReport, opens the report's records into qRepData and finds their customer, then hands
 * its period, user, unit, key and output stream to a ReportSection. The ReportSection walks the
 * rep_section rows in qSection and has one ReportField write each section as a table. All three
 * queries sit on the shared DataMod, so openDefinition must run before anything reads a
 * Report(...) column, and setReport before either section loop. Run ties these steps to the output
 * file, an optional date dialog, the busy cursor and the viewer window.
 */
#include "reportserver/ZLMReport.h"

#include <QPointer>
#include <QScopeGuard>
#include <climits>
#include <cmath>
#include <optional>

#include "core/DataMod.h"
#include "core/ErrorLog.h"
#include "core/Globals.h"
#include "platform/ui/Prompter.h"
#include "reportserver/TfrmRepDates.h"
#include "reportserver/TfrmReportView.h"
#include "widgets/QtPlatform.h"

namespace zl::reportserver {

namespace {

// A column of the current zlm_rep row in the shared DataMod->qReport; meaningful only after
// openDefinition has opened it.
db::Field& Report(const char* column) {
    return DataMod->qReport.FieldByName(column);
}

// A column of whatever qSection row the section loops stand on, so each call reads the section
// being written.
db::Field& Section(const char* column) {
    return DataMod->qSection.FieldByName(column);
}

// The value as an entity key: an integer, or a text or float that is exactly one.
std::optional<int> IntegerKey(const db::Value& value) {
    // Held as long long so that the range check at the end covers all three sources alike.
    long long key = 0;
    if (const auto* i = std::get_if<long long>(&value)) {
        key = *i;
    } else if (const auto* d = std::get_if<double>(&value)) {
        // For example, 12.0 gives 12, while 12.5, NaN, infinity or 3e9 give no key.
        if (!std::isfinite(*d) || std::trunc(*d) != *d || std::fabs(*d) > INT_MAX)
            return std::nullopt;
        key = static_cast<long long>(*d);
    } else if (const auto* s = std::get_if<std::string>(&value)) {
        try {
            key = format::StrToInt(*s);
        } catch (const format::EConvertError&) {
            return std::nullopt;
        }
    } else {
        // Any other alternative of db::Value yields no key.
        return std::nullopt;
    }
    // Catches integer or text values beyond int, such as 5000000000.
    if (key < INT_MIN || key > INT_MAX)
        return std::nullopt;
    return static_cast<int>(key);
}

}  // namespace

ReportSection::ReportSection() = default;

// Reads from repConn, ordered by rep_section_dispord, so both loops write sections in display
// order.
void ReportSection::setReport(int reportId) {
    DataMod->openQuery(DataMod->repConn, DataMod->qSection, "ReportSection.setReport",
                       "select * from rep_section where zlm_rep_id=" + std::to_string(reportId) +
                           " order by rep_section_dispord");
}

// A positive link_section_id borrows another section's cells. For example, section 12 linked to 7
// loads the cells of 7 but keeps its own row and column counts. A link of 0 or below uses the
// section's own id.
void ReportSection::loadSection() {
    const int link = Section("link_section_id").AsInteger();
    field_.setSection(qData_, link > 0 ? link : Section("rep_section_id").AsInteger(),
                      Section("rep_section_rows").AsInteger(),
                      Section("rep_section_cols").AsInteger());
}

void ReportSection::generate() {
    // Sections of one run may share their rows; a new run reads them as they are now.
    qData_.Close();
    // Every section of the run is written with the same period, user, unit, key and stream, so
    // they are copied once before the loop.
    field_.dateField = dateField;
    field_.fromDate = fromDate;
    field_.toDate = toDate;
    field_.setStream(getStream());
    field_.userId = userId;
    field_.busUnitId = busUnitId;
    field_.reportKey = reportKey;
    db::Query& sections = DataMod->qSection;
    // Starting from First lets a second run, or one after exportCSV, still write every section.
    for (sections.First(); !sections.Eof(); sections.Next()) {
        if (Section("rep_Section_line1").AsInteger() == 1)
            write("<hr>");
        beginTable(Section("rep_section_tablewidth").AsInteger(),
                   Section("rep_section_tableborder").AsInteger());
        loadSection();
        // The section type picks the content: 1 a grid, 3 headings in the section's background
        // colour, 5 detail rows, 6 totals. Any other type still gets its rules and an empty table.
        switch (Section("section_type_id").AsInteger()) {
            case 1:
                field_.writeGrid();
                break;
            case 3:
                field_.writeHeadings(Section("rep_section_bgcolour").AsString());
                break;
            case 5:
                field_.writeDetailRows();
                break;
            case 6:
                field_.writeTotals();
                break;
            default:  // an empty table
                break;
        }
        endTable();
        if (Section("rep_Section_line2").AsInteger() == 1)
            write("<hr>");
    }
}

// Does not open qSection itself; it walks the rows that setReport opened, which
// ZLMReport::Generate does. Every section is loaded, but only type 5 is written, each time to the
// same file name.
void ReportSection::exportCSV(const std::string& fileName) {
    db::Query& sections = DataMod->qSection;
    for (sections.First(); !sections.Eof(); sections.Next()) {
        loadSection();
        if (Section("section_type_id").AsInteger() == 5)
            field_.writeCSV(fileName);
    }
}

ZLMReport::ZLMReport() = default;
ZLMReport::~ZLMReport() = default;

// The result is not checked here; Run tells an empty result from a failed open through Active and
// IsEmpty.
void ZLMReport::openDefinition(int reportId) {
    DataMod->openQuery(DataMod->repConn, DataMod->qReport, "ZLMReport.Populate",
                       "select * from zlm_rep where zlm_rep_id=" + std::to_string(reportId));
}

// Definition first, because openData reads its columns.
void ZLMReport::Populate(int reportId) {
    openDefinition(reportId);
    openData();
}

// The records come from the table named in zlm_rep_table on zlmConn. When the definition names a
// parent field, only rows whose parent equals reportKey are read, so reportKey must be set first.
// The date field copied here later decides whether Run asks for a period.
void ZLMReport::openData() {
    constexpr const char* kTag = "ZLMReport.Populate";
    dateField = Report("zlm_rep_datefield").AsString();
    section_.dateField = dateField;
    std::vector<std::pair<std::string, int>> filters;
    const std::string parentField = Report("zlm_rep_parentfield").AsString();
    if (!parentField.empty())
        filters.emplace_back(parentField, reportKey);
    DataMod->openQuery(DataMod->zlmConn, DataMod->qRepData, kTag,
                       TableStatement(Report("zlm_rep_table").AsString(), filters));
    customerId = findCustomer();
}

// Only the first record is consulted. It returns 0 when there is no customer column, no open or
// non-empty data, no integer key, a failed query or no entity row. Otherwise it returns the found
// row's entity_id.
int ZLMReport::findCustomer() {
    const std::string customerField = Report("zlm_rep_customerfield").AsString();
    db::Query& data = DataMod->qRepData;
    if (customerField.empty() || !data.Active() || data.IsEmpty())
        return 0;
    data.First();
    const std::optional<int> key = IntegerKey(data.FieldByName(customerField).AsVariant());
    if (!key ||
        !DataMod->openQuery(DataMod->zlmConn, qCustomer_, "ZLMReport.Populate",
                            "select * from entity where entity_id=" + std::to_string(*key)) ||
        qCustomer_.IsEmpty())
        return 0;
    return qCustomer_.FieldByName("entity_id").AsInteger();
}

// The section keeps its own copies of the run's settings, so they are copied on each call before
// it writes. The file is left open.
void ZLMReport::Generate() {
    writeTag("title", Report("zlm_rep_htmltitle").AsString());
    writeLine("<body>");
    section_.setReport(Report("zlm_rep_id").AsInteger());
    section_.busUnitId = busUnitId;
    section_.userId = userId;
    section_.reportKey = reportKey;
    section_.fromDate = fromDate;
    section_.toDate = toDate;
    section_.setStream(getStream());
    section_.generate();
    // The message column names a field of the configuration row DataMod->qConfig, not of the
    // report's records. Its text is HTML-escaped before it is written.
    const std::string messageField = Report("zlm_rep_mesgfield").AsString();
    if (!messageField.empty()) {
        fontOn("Arial", 2, 0);
        writeLine(HtmlEscape(DataMod->qConfig.FieldByName(messageField).AsString()));
        fontOff();
    }
}

void ZLMReport::exportCSV(const std::string& fileName) {
    section_.exportCSV(fileName);
}

// Creates the cursor in place, so the pointer is busy from the first step.
void ZLMReport::Run(int reportId, int busUnit, int user, int key, const std::string& htmlFile) {
    std::optional<widgets::WaitCursor> busy(std::in_place);
    Run(reportId, busUnit, user, key, htmlFile, busy);
}

void ZLMReport::Run(int reportId, int busUnit, int user, int key, const std::string& htmlFile,
                    std::optional<widgets::WaitCursor>& busy) {
    // The hourglass while the report is read and written: off for the date dialog and a
    // message, and off before the window shows, so that nobody reads a page under it.
    if (!busy)
        busy.emplace();
    // Stored before the definition and data are opened, because openData filters on reportKey.
    busUnitId = busUnit;
    userId = user;
    reportKey = key;
    openDefinition(reportId);
    // A definition that could not be read has been logged and shown; the run ends at its
    // first read as before. One that does not exist is said plainly, and no file is written.
    if (DataMod->qReport.Active() && DataMod->qReport.IsEmpty()) {
        // Happens before createHTML, so no file exists yet. NoSuchReport lets the caller know the
        // user has already been told.
        busy.reset();
        const std::string text = "There is no report with id " + std::to_string(reportId) + ".";
        AppendErrorLog("ZLMReport.Run", text, htmlFile);
        ui::ShowMessage(nullptr, text, "Report not found", ui::Icon::Warning);
        throw NoSuchReport(text);
    }
    // A file that cannot be created ends the run before any data is read.
    if (!createHTML(htmlFile))
        return;  // logged by createHTML
    try {
        openData();
        // Only a definition with a date field asks for a period; the dialog fills fromDate and
        // toDate, which Generate passes on.
        if (!dateField.empty()) {
            busy.reset();
            TfrmRepDates dates;
            if (!dates.execute(fromDate, toDate)) {
                closeFile();  // what was written stays; nothing is shown
                return;
            }
            busy.emplace();
        }
        Generate();
        closeHTML();
    } catch (...) {
        closeFile();
        throw;
    }
    // Freed here, unless it freed itself on closing.
    const QPointer<TfrmReportView> view(new TfrmReportView);
    // QPointer turns null when the window deletes itself, and deleting null does nothing, so only
    // a window still alive is freed.
    const auto release = qScopeGuard([&view] { delete view.data(); });
    busy.reset();
    view->show(*this, htmlFile);
}

// Returns "" without DataMod, an open definition or a current row, so it may be called before or
// without a run.
std::string ZLMReport::htmlTitle() const {
    if (!DataMod || !DataMod->qReport.Active() || DataMod->qReport.Eof())
        return "";
    return Report("zlm_rep_htmltitle").AsString();
}

}  // namespace zl::reportserver
