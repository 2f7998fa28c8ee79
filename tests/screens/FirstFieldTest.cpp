// Every dialog opens with the keyboard in its first field: what is typed first goes into that
// field, never onto a button that saves or throws the entry away.
#include <QApplication>
#include <QTest>
#include <string>

#include "core/DataMod.h"
#include "core/DimCollection.h"
#include "core/Globals.h"
#include "frames/TdtFrame.h"
#include "screens/TfrmAssembly.h"
#include "screens/TfrmAssemblyItem.h"
#include "screens/TfrmBillItem.h"
#include "screens/TfrmBillRate.h"
#include "screens/TfrmBillableImage.h"
#include "screens/TfrmBusUnit.h"
#include "screens/TfrmCampaign.h"
#include "screens/TfrmChoice.h"
#include "screens/TfrmComponent.h"
#include "screens/TfrmContact.h"
#include "screens/TfrmContactPerson.h"
#include "screens/TfrmCustEdit.h"
#include "screens/TfrmCustType.h"
#include "screens/TfrmDocTemplate.h"
#include "screens/TfrmEditInquiry.h"
#include "screens/TfrmExchange.h"
#include "screens/TfrmForecast.h"
#include "screens/TfrmForecastItem.h"
#include "screens/TfrmInqItem.h"
#include "screens/TfrmInvoice.h"
#include "screens/TfrmOrder.h"
#include "screens/TfrmQuestion.h"
#include "screens/TfrmQuestionnaire.h"
#include "screens/TfrmQuotation.h"
#include "screens/TfrmRegion.h"
#include "screens/TfrmSection.h"
#include "screens/TfrmService.h"
#include "screens/TfrmSysUser.h"
#include "screens/TfrmUserGroup.h"
#include "tests/support/TestDialogs.h"

namespace zl {
namespace {

// Fixture that seeds a record for every dialog kind that must open on an existing row, each linked
// to the parent ids its dialog reads.
class FirstFieldTest : public test::FrameFixture {
  protected:
    void SetUp() override {
        FrameFixture::SetUp();
        // The records the dialogs below open on, and their parents.
        dm->zlmConn.ExecuteScript(R"(
insert into entity (entity_id, dimension_id, parent_id) values (9001, 1, 0), (9002, 17, 9001);
insert into zlm_doc (zlm_doc_id, dimension_id, customer_id) values
    (9101, 6, 9001), (9102, 18, 9001);
insert into doc_item (doc_item_id, zlm_doc_id, dimension_id) values
    (9201, 9101, 24), (9202, 9101, 22);
insert into billable (billable_id, dimension_id) values (9301, 14);
insert into bill_rate (bill_rate_id, billable_id, dimension_id) values (9401, 9301, 21);
insert into bill_item (bill_item_id, billable_id, service_id, dimension_id) values
    (9501, 9301, 9301, 25);
insert into billable_image (billable_image_id, billable_id, dimension_id) values (9601, 9301, 29);
insert into exchange_rate (exchange_rate_id, region_id, dimension_id) values (9701, 0, 27);
insert into quest_section (quest_section_id, questionnaire_id, dimension_id) values (9802, 0, 34);
insert into question (question_id, quest_section_id, dimension_id) values (9803, 9802, 35);
insert into choice (choice_id, question_id, dimension_id) values (9804, 9803, 36);
insert into doc_template (doc_template_id, dimension_id) values (9901, 26);
)");
        // Kinds 6, 7, 8, 9 and 17 are given 9001, the customer inserted above, as parent.
        for (int kind : {6, 7, 8, 9, 17})
            Dimensions->Find(kind)->SetParentId(9001);
    }

    // The name of the control with the focus once a D has opened on the kind's record (0: a new
    // one); for a date, its frame's.
    template <class D>
    static std::string FocusAtOpening(int kind, int record) {
        // Record 0 opens the kind in Add mode, any other id in EditRecord on that id.
        Target(kind, record ? DimensionTable::EditRecord : DimensionTable::Add, record);
        D dialog;
        dialog.show();
        // Focus lands in a dialog only once the platform has activated its window.
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        QTest::qWait(20);  // the set-up some dialogs leave until they are on screen
        const QWidget* focus = QApplication::focusWidget();
        // No focus at all is reported as a name no case expects, so the mismatch shows in the
        // failure.
        if (!focus)
            return "(none)";
        // A date picker sits inside a TdtFrame, so its frame's name, such as dtFrame1, is what the
        // cases list.
        if (const auto* date = qobject_cast<const TdtFrame*>(focus->parentWidget()))
            focus = date;
        return focus->objectName().toStdString();
    }
};

TEST_F(FirstFieldTest, EveryDialogOpensWithTheFocusInItsFirstField) {
    // Each case names the D instance to open, the kind and record it opens on, and the object name
    // its first field must have; record 0 opens a new record, the others open rows seeded in
    // SetUp, such as 9802 for kind 34.
    const struct {
        std::string (*open)(int kind, int record);
        int kind, record;
        const char* field;
    } cases[] = {
        {FocusAtOpening<TfrmCustEdit>, 1, 0, "cbType"},
        {FocusAtOpening<TfrmUserGroup>, 3, 0, "entity_name"},
        {FocusAtOpening<TfrmSysUser>, 4, 0, "entity_username"},
        {FocusAtOpening<TfrmBusUnit>, 5, 0, "entity_name"},
        {FocusAtOpening<TfrmQuotation>, 6, 0, "zlm_doc_descr"},
        {FocusAtOpening<TfrmOrder>, 7, 0, "zlm_doc_descr"},
        {FocusAtOpening<TfrmInvoice>, 8, 0, "zlm_doc_descr"},
        {FocusAtOpening<TfrmContact>, 9, 0, "cbType"},
        {FocusAtOpening<TfrmComponent>, 10, 0, "billable_descr"},
        {FocusAtOpening<TfrmAssembly>, 11, 0, "billable_descr"},
        {FocusAtOpening<TfrmCustType>, 13, 0, "DBEdit1"},
        {FocusAtOpening<TfrmService>, 14, 0, "billable_descr"},
        {FocusAtOpening<TfrmForecast>, 15, 0, "dtFrame1"},
        {FocusAtOpening<TfrmRegion>, 16, 0, "entity_name"},
        {FocusAtOpening<TfrmContactPerson>, 17, 9002, "entity_first"},
        {FocusAtOpening<TfrmEditInquiry>, 18, 9102, "dtFrame"},
        {FocusAtOpening<TfrmBillRate>, 21, 9401, "dtFrame1"},
        {FocusAtOpening<TfrmInqItem>, 22, 9202, "dtDue"},
        {FocusAtOpening<TfrmBillItem>, 24, 9201, "DBEdit1"},
        {FocusAtOpening<TfrmForecastItem>, 24, 9201, "DBEdit1"},
        {FocusAtOpening<TfrmAssemblyItem>, 25, 9501, "DBEdit1"},
        {FocusAtOpening<TfrmDocTemplate>, 26, 9901, "DBEdit1"},
        {FocusAtOpening<TfrmExchange>, 27, 9701, "dtFrame1"},
        {FocusAtOpening<TfrmCampaign>, 28, 0, "dtFrame1"},
        {FocusAtOpening<TfrmBillableImage>, 29, 9601, "DBEdit1"},
        {FocusAtOpening<TfrmQuestionnaire>, 33, 0, "questionnaire_name"},
        {FocusAtOpening<TfrmSection>, 34, 9802, "quest_section_name"},
        {FocusAtOpening<TfrmQuestion>, 35, 9803, "question_name"},
        {FocusAtOpening<TfrmChoice>, 36, 9804, "choice_text"},
    };
    // The kind is printed on a mismatch; kind 24 appears for both TfrmBillItem and
    // TfrmForecastItem, so the expected field name tells those two apart.
    for (const auto& c : cases)
        EXPECT_EQ(c.open(c.kind, c.record), c.field) << "kind " << c.kind;
}

}  // namespace
}  // namespace zl
