/*
 * Wraps a COM report-server object behind ReportServerClient, held in the global ReportServer.
 * Create makes the instance and hands it to a client that keeps a single reference, released in
 * its destructor. Each method converts its strings to BSTRs, calls the matching server method and
 * passes the result to Check, which turns a failure into ReportServerError carrying the server's
 * description. ShowReport alone treats one result, kReportNotShown, as an ordinary false.
 * PassOrganizationName reads the organization name from the database, stores it in
 * OrganizationName and hands it to the server when a client exists.
 */
#include "core/ReportServer.h"

#include <optional>

#include "core/DataMod.h"
#include "core/Globals.h"
#include "platform/com/Bstr.h"
#include "platform/com/ErrorInfo.h"
#include "platform/com/Registry.h"
#include "reportserver/IReportObject.h"

namespace zl {

std::unique_ptr<ReportServerClient> ReportServer;

namespace {

// Raises ReportServerError for a failed result: the description the server left, or the
// result's own text when it left none.
void Check(com::HRESULT hr) {
    if (com::Succeeded(hr))
        return;
    // Error info may be absent or have an empty description, and then the HRESULT's own text is
    // used.
    const std::optional<com::ErrorInfo> info = com::GetErrorInfo();
    throw ReportServerError(info && !info->description.empty() ? info->description
                                                               : com::ResultText(hr));
}

com::Bstr Wide(const std::string& text) {
    return com::Bstr(text);
}

}  // namespace

std::unique_ptr<ReportServerClient> ReportServerClient::Create() {
    reportserver::IReportObject* object = nullptr;
    // Clears any description left by an earlier call, so that Check cannot report a stale one for
    // this creation.
    com::ClearErrorInfo();
    Check(com::CoCreateInstance(reportserver::CLSID_ReportObject, reportserver::IID_IReportObject,
                                reinterpret_cast<void**>(&object)));
    // The constructor adds a reference, making two, and the Release below leaves only the client's
    // one.
    auto client = std::make_unique<ReportServerClient>(object);
    object->Release();  // the client holds its own reference
    return client;
}

ReportServerClient::ReportServerClient(reportserver::IReportObject* server) : server_(server) {
    server_->AddRef();
}

ReportServerClient::~ReportServerClient() {
    server_->Release();
}

void ReportServerClient::Connect(const std::string& mainConnection,
                                 const std::string& metaConnection,
                                 const std::string& localConnection) {
    // Each Wide temporary lives until the end of the full call expression, so the pointers from
    // Get stay valid while the server reads them.
    Check(server_->Connect(Wide(mainConnection).Get(), Wide(metaConnection).Get(),
                           Wide(localConnection).Get()));
}

void ReportServerClient::Disconnect() {
    Check(server_->Disconnect());
}

void ReportServerClient::Reconnect() {
    Check(server_->Reconnect());
}

void ReportServerClient::SetRegisteredToCompany(const std::string& name) {
    Check(server_->put_RegisteredToCompany(Wide(name).Get()));
}

bool ReportServerClient::ShowReport(int reportId, int busUnitId, int userId, int key,
                                    const std::string& htmlFile) {
    const com::HRESULT hr =
        server_->ShowReport(reportId, busUnitId, userId, key, Wide(htmlFile).Get());
    // The user has already been told about a report that was not shown, so this returns false
    // rather than raising.
    if (hr == reportserver::kReportNotShown) {
        com::ClearErrorInfo();  // its text is what the user has just read
        return false;
    }
    Check(hr);
    return true;
}

void ReportServerClient::ProcessTemplate(int templateId, int busUnitId, int customerId,
                                         const std::string& rtfFile) {
    Check(server_->ProcessTemplate(templateId, busUnitId, customerId, Wide(rtfFile).Get()));
}

std::string ReportServerClient::GetContactEMail(int customer, int contact) {
    com::Bstr address;
    // Check raises on a failed result before address is read, so only a successful call's value is
    // converted to UTF-8.
    Check(server_->GetContactEMail(customer, contact, &address));
    return address.Utf8();
}

int ReportServerClient::CopyRecord(const std::string& table, const std::string& parentField, int id,
                                   int parentId) {
    std::int32_t newId = 0;
    // newId starts at 0 and a failure raises before it is returned, so the caller gets only an id
    // the server set.
    Check(server_->CopyRecord(Wide(table).Get(), Wide(parentField).Get(), id, parentId, &newId));
    return newId;
}

void ReportServerClient::PrintBlankQuestionnaire(int questId, int busUnitId,
                                                 const std::string& htmlFile) {
    Check(server_->PrintBlankQuestionnaire(questId, busUnitId, Wide(htmlFile).Get()));
}

void ReportServerClient::PrintCompletedQuestionnaire(int compQuestId, int busUnit,
                                                     const std::string& htmlFile) {
    Check(server_->PrintCompletedQuestionnaire(compQuestId, busUnit, Wide(htmlFile).Get()));
}

void ReportServerClient::PrintGraph(int reportId, int busUnitId, int customerId, int key,
                                    const std::string& file) {
    Check(server_->PrintGraph(reportId, busUnitId, customerId, key, Wide(file).Get()));
}

void ReportServerClient::ShowNutritionBreakdown(int user, int hw) {
    Check(server_->ShowNutritionBreakdown(user, hw));
}

void ReportServerClient::ShowCalorieIntakeGraph(int user, int hw) {
    Check(server_->ShowCalorieIntakeGraph(user, hw));
}

void ReportServerClient::ShowExerciseGraph(int user, int hw) {
    Check(server_->ShowExerciseGraph(user, hw));
}

void ReportServerClient::ShowPlannedWeightLoss(int user, int hw) {
    Check(server_->ShowPlannedWeightLoss(user, hw));
}

void ReportServerClient::ShowWeightGraph(int user, int hw) {
    Check(server_->ShowWeightGraph(user, hw));
}

void PassOrganizationName(const std::string& tag) {
    db::Query q;
    // The first row by entity_id with dimension_id 5 supplies the name. If the query cannot be
    // opened, OrganizationName is left as it was and the server is not told.
    if (!DataMod->openQuery(
            q, "select entity_name from entity where dimension_id=5 order by entity_id", tag))
        return;
    // An empty result sets an empty name, which is still passed to the server.
    OrganizationName = q.IsEmpty() ? "" : q.Fields(0).AsString();
    if (ReportServer)
        ReportServer->SetRegisteredToCompany(OrganizationName);
}

}  // namespace zl
