/*
 * Fills the settlement window with the receivables side and adds the dunning report on its extra
 * button. The same read serves the preview and the report designer, but the designer gets empty
 * data where the preview shows a message.
 */
#include "Frm_sellpayment.h"

#include "DocumentSteps.h"
#include "DunningReport.h"
#include "MessageService.h"
#include "OpenDocumentPicker.h"
#include "Settlement.h"
#include "Sql.h"
#include "Tdm.h"
#include "report/ReportDesigner.h"

#include <QLineEdit>
#include <QPushButton>

Tsellpayment::Tsellpayment(QWidget *parent)
    : Tsellpayment(dm->Database1, parent)
{
}

Tsellpayment::Tsellpayment(Database &db, QWidget *parent)
    : SettlementWindow(db,
                       {SettlementSide::receivables(), settlementgrid::receipts(), QStringLiteral("客户名称"),
                        QStringLiteral("生成催欠款单")},
                       parent)
{
    setObjectName(QStringLiteral("sellpayment"));
    setWindowTitle(QStringLiteral("销售收款"));
    // The customer is read from the field when the key is used, not now. A database error or a
    // customer without credit terms gives an empty report, so the layout can still be designed.
    report::installDesignerKey(bsSkinButton7, DunningReport::layoutPath(), [this] {
        try {
            return DunningReport::read(m_db, bsSkinEdit2->text(), QDateTime::currentDateTime())
                .value_or(report::ReportData());
        } catch (const DbError &) {
            return report::ReportData();
        }
    });
}

std::unique_ptr<OpenDocumentPicker> Tsellpayment::makePicker()
{
    // The caller owns the picker; this window is passed as its parent.
    return std::make_unique<Tsell_client>(m_db, this);
}

void Tsellpayment::bsSkinButton7Click()
{
    if (!msgbox::question(this, Settlement::questionTitle(), Settlement::questionText(), msgbox::Icon::Information))
        return;
    std::optional<report::ReportData> data;
    try {
        // The data is fetched after the question, so declining costs no query, and the age of the
        // lines is measured at this moment.
        data = DunningReport::read(m_db, bsSkinEdit2->text(), QDateTime::currentDateTime());
    } catch (const DbError &e) {
        msgbox::error(this, e);
        return;
    }
    // Only missing credit terms end here. A customer with terms but nothing overdue still gets a
    // preview, with no rows and a total of zero.
    if (!data) {
        msgbox::info(this, docwindow::systemInfoTitle(), DunningReport::noCreditDaysText(), msgbox::Icon::Information);
        return;
    }
    DunningReport(*data).preview(this);
}
