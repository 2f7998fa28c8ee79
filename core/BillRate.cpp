/*
 * Prices billable items from their bill_rate rows, rolls assemblies up through their bill_item
 * lines, and works out a document line's total, tax rate and exchange rate. SetItemID stores
 * ItemId, which rateOfDay and rollUp read, so it has to be called first for an item. A roll-up
 * prices each nested item or assembly through a separate BillRate, so the cursor over the current
 * assembly's lines is never reopened mid-loop. One RollUp per top-level call carries the path, the
 * price caches and the once-only cycle message. Each query method falls back to 0, or 1.0 for the
 * exchange rate, when its query cannot be opened.
 */
#include "core/BillRate.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/AssemblyPath.h"
#include "core/DataMod.h"
#include "core/ErrorLog.h"
#include "core/Globals.h"
#include "platform/format/Format.h"

namespace zl {

namespace {

// Whether today lies within the row's period, both bounds inclusive and compared as dates. A
// null bound reads as 0 (1899-12-30): a null to-date never makes a row valid.
bool ValidToday(db::Query& q, const char* fromColumn, const char* toColumn) {
    const format::TDateTime today = format::Date();
    const format::TDateTime from = format::DateOf(q.FieldByName(fromColumn).AsDateTime());
    const format::TDateTime to = format::DateOf(q.FieldByName(toColumn).AsDateTime());
    return from <= today && today <= to;
}

}  // namespace

// ItemId is set before either query runs, so it holds the new id even when this returns false.
bool BillRate::SetItemID(int id) {
    ItemId = id;
    return DataMod->OpenById(qItem, "billable", id, "BillRate.SetItemID") &&
           DataMod->openQuery(DataMod->zlmConn, qRates, "BillRate.setItemID",
                              "select * from bill_rate where billable_id=" + std::to_string(id));
}

double BillRate::rateOfDay(const char* column, const char* tag) {
    double result = 0;
    // The rows are reopened with an ordering instead of reusing the ones SetItemID opened. With
    // end dates ascending, when no row is valid, the value left in result comes from the row that
    // ends last.
    if (!DataMod->openQuery(DataMod->zlmConn, qRates, tag,
                            "select * from bill_rate where billable_id=" + std::to_string(ItemId) +
                                " order by bill_rate_to"))
        return result;
    // Example: rows ending earlier at 10 and later at 12, neither covering today, return 12. If
    // the earlier one covers today, 10 is returned at once. With no rows the result is 0.
    for (qRates.First(); !qRates.Eof(); qRates.Next()) {
        result = qRates.FieldByName(column).AsFloat();
        if (ValidToday(qRates, "bill_rate_from", "bill_rate_to"))
            return result;
    }
    return result;
}

double BillRate::getRate() {
    return rateOfDay("bill_rate_selling", "BillRate.getRate");
}

double BillRate::getCost() {
    return rateOfDay("bill_rate_cost", "BillRate.getCost");
}

std::optional<double> BillRate::rollUp(RollUp& run, std::size_t& shallowestCut) {
    // This opens this object's own qBillItems. Nested assemblies go through `level`, so this
    // cursor stays where the loop left it.
    if (!DataMod->openQuery(DataMod->zlmConn, qBillItems, run.tag,
                            "select * from bill_item where billable_id=" + std::to_string(ItemId)))
        return std::nullopt;
    // The path length on entry; the cycle test below compares a nested cut with depth + 1.
    const std::size_t depth = run.path.size();
    const AssemblyPathStep step(run.path, ItemId);
    double sum = 0;
    // One helper serves every line of this level: each SetItemID replaces its item, and its
    // queries are separate from this object's.
    BillRate level;
    for (qBillItems.First(); !qBillItems.Eof(); qBillItems.Next()) {
        const double qty = qBillItems.FieldByName("bill_item_qty").AsFloat();
        // component_id is taken first and service_id only when component_id is not positive. A
        // line with neither is read as an assembly line.
        int item = qBillItems.FieldByName("component_id").AsInteger();
        if (item <= 0)
            item = qBillItems.FieldByName("service_id").AsInteger();
        if (item > 0) {
            // Items are cached by id for the whole run, so an item on many lines or levels is
            // priced once. A failed lookup ends the whole run with nothing.
            auto known = run.items.find(item);
            if (known == run.items.end()) {
                if (!level.SetItemID(item))
                    return std::nullopt;
                known = run.items.emplace(item, run.cost ? level.getCost() : level.getRate()).first;
            }
            sum = known->second * qty + sum;
            continue;
        }
        const int assembly = qBillItems.FieldByName("assembly_id").AsInteger();
        if (assembly <= 0)
            continue;
        const auto onPath = std::find(run.path.begin(), run.path.end(), assembly);
        // The assembly is already above on this path. Its index from the top (0 for the top item)
        // is recorded, keeping the smallest over all such lines.
        if (onPath != run.path.end()) {
            shallowestCut =
                std::min(shallowestCut, static_cast<std::size_t>(onPath - run.path.begin()));
            // Only the first cycle met in a run is logged.
            if (!run.cycleLogged) {
                run.cycleLogged = true;
                LogError(run.tag,
                         "Assembly " + std::to_string(assembly) +
                             " contains itself; the repeated line adds nothing",
                         "");
            }
            continue;
        }
        auto known = run.assemblies.find(assembly);
        if (known == run.assemblies.end()) {
            if (!level.SetItemID(assembly))
                return std::nullopt;
            // The maximum means that no line was left out below the nested assembly.
            std::size_t cut = std::numeric_limits<std::size_t>::max();
            const std::optional<double> nested = level.rollUp(run, cut);
            if (!nested)
                return std::nullopt;
            // Cuts found deeper are passed up so that callers can tell whether they too lie on a
            // cycle.
            shallowestCut = std::min(shallowestCut, cut);
            // A line left out at the nested assembly or above puts it on a cycle: its sum then
            // depends on the way it is reached. Off every cycle it is the same on every path.
            if (cut <= depth + 1) {
                sum = *nested * qty + sum;
                continue;
            }
            // The sum is cached only for an assembly on no cycle.
            known = run.assemblies.emplace(assembly, *nested).first;
        }
        sum = known->second * qty + sum;
    }
    return sum;
}

double BillRate::rollUpFromTop(bool cost) {
    // A fresh run per call, so the caches and the path never outlive one roll-up.
    RollUp run;
    run.cost = cost;
    run.tag = cost ? "BillRate.getAssemblyCost" : "BillRate.getAssemblyRate";
    std::size_t cut = std::numeric_limits<std::size_t>::max();
    return rollUp(run, cut).value_or(0);
}

double BillRate::getAssemblyRate() {
    return rollUpFromTop(false);
}

double BillRate::getAssemblyCost() {
    return rollUpFromTop(true);
}

double BillRate::getCustomerTaxRate(int docItemId) {
    if (!DataMod->openQuery(
            DataMod->zlmConn, qCust, "BillRate.getCustomerTaxRate",
            "select * from qCustomerTaxRate where doc_item_id=" + std::to_string(docItemId)))
        return 0;
    // No row gives 0 without reading a field.
    const double rate = qCust.IsEmpty() ? 0 : qCust.FieldByName("entity_taxrate").AsFloat();
    qCust.Close();
    return rate;
}

void BillRate::CalcItemTotal(db::Query& ds) {
    const double rate = ds.FieldByName("doc_item_rate").AsFloat();
    const double qty = ds.FieldByName("doc_item_qty").AsFloat();
    const double discount = ds.FieldByName("doc_item_discount").AsFloat();
    const double tax = ds.FieldByName("doc_item_tax").AsFloat();
    // The discount is a percentage of the rate, and the tax is a percentage of the discounted
    // amount. Example: rate 100, qty 2, discount 10, tax 15 gives discountAmount 20, taxAmount
    // 0.15 × 180 = 27, and a total of 200 + 27 − 20 = 207.
    const double discountAmount = ((discount / 100) * rate) * qty;
    const double taxAmount = (tax / 100) * ((rate * qty) - discountAmount);
    // Stored in cents, as printed: a document's total, the sum of its lines, then adds up.
    ds.FieldByName("doc_item_total")
        .SetAsFloat(format::RoundDecimals(((rate * qty) + taxAmount) - discountAmount, 2));
}

double BillRate::calcDocTotal(int docId) {
    if (!DataMod->openQuery(DataMod->zlmConn, qTotal, "BillRate.calcDocTotal",
                            "select sum(doc_item_total) as tot from doc_item where zlm_doc_id=" +
                                std::to_string(docId)))
        return 0;
    // tot is the sum of the stored doc_item_total values of the document's lines.
    const double total = qTotal.FieldByName("tot").AsFloat();
    qTotal.Close();
    return total;
}

double BillRate::getROE(int docItemId) {
    double result = 1.0;
    if (!DataMod->openQuery(
            DataMod->zlmConn, qCust, "BillRate.getROE",
            "select * from qCustomerExchangeRate where doc_item_id=" + std::to_string(docItemId)))
        return result;
    // Unlike rateOfDay there is no early return: every valid row overwrites result, so the last
    // valid row in query order wins.
    for (qCust.First(); !qCust.Eof(); qCust.Next()) {
        if (ValidToday(qCust, "exchange_rate_from", "exchange_rate_to"))
            result = qCust.FieldByName("exchange_rate").AsFloat();
    }
    qCust.Close();
    return result;
}

}  // namespace zl
