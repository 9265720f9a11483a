#include "Frm_order.h"

#include "DocumentSteps.h"
#include "DocumentWindowParts.h"
#include "Frm_order_mark.h"
#include "Frm_order_select.h"
#include "Frm_orderstoragedetail.h"
#include "Frm_selectname.h"
#include "LoginGlobals.h"
#include "ModalRunner.h"
#include "PickedRecords.h"
#include "PurchaseDocumentKinds.h"
#include "PurchaseFilings.h"
#include "PurchaseGridPickers.h"
#include "PurchaseOrderPrint.h"
#include "Sql.h"
#include "StringGrid.h"
#include "Tdm.h"
#include "WindowRegistry.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

using docwindow::makeEdit;
using purchasegrid::Kind;
using Quietly = docwindow::UnsavedChanges::Quiet;

Torder::Torder(QWidget *parent)
    : Torder(dm->Database1, parent)
{
}

Torder::Torder(Database &db, QWidget *parent)
    : DocumentEditor(purchasedoc::order(), db, parent)
{
    buildFrame(purchasegrid::gridSetup(Kind::Order));
    connect(StringGrid1, &StringGrid::cellEdited, this, [this](int, int row) {
        StringGrid1->changeLines([&](GridLines &lines) { purchasegrid::applyTyping(lines, row); });
    });
    MaskEdit1->setText(sql::dateText(QDate::currentDate()));
    bsSkinEdit5->setText(CurrentUserName);
    start();
}

void Torder::addHeaderFields(QGridLayout *fields)
{
    QWidget *header = fields->parentWidget();
    const auto labelled = [&](const QString &caption, const QString &name, int row, int col) {
        auto *label = new QLabel(caption, header);
        QLineEdit *edit = makeEdit(header, name, label);
        fields->addWidget(label, row, col);
        fields->addWidget(edit, row, col + 1);
        return edit;
    };
    bsSkinEdit2 = labelled(QStringLiteral("供应商     "), QStringLiteral("bsSkinEdit2"), 0, 2);
    MaskEdit1 = labelled(QStringLiteral("订货日期     "), QStringLiteral("MaskEdit1"), 0, 4);
    MaskEdit1->setInputMask(QStringLiteral("9999-99-99;_"));
    bsSkinEdit3 = labelled(QStringLiteral("发票类型    "), QStringLiteral("bsSkinEdit3"), 1, 0);
    bsSkinEdit4 = labelled(QStringLiteral("币种    "), QStringLiteral("bsSkinEdit4"), 1, 2);
    edt1 = labelled(QStringLiteral("币种汇率："), QStringLiteral("edt1"), 1, 4);
    bsSkinEdit5 = labelled(QStringLiteral("订货人  "), QStringLiteral("bsSkinEdit5"), 2, 0);
    bsSkinEdit6 = labelled(QStringLiteral("订货合同编号     "), QStringLiteral("bsSkinEdit6"), 2, 2);
    bsSkinEdit7 = labelled(QStringLiteral("由购销合同引入     "), QStringLiteral("bsSkinEdit7"), 2, 4);
    bsSkinEdit8 = makeEdit(header, QStringLiteral("bsSkinEdit8"));
    bsSkinEdit9 = makeEdit(header, QStringLiteral("bsSkinEdit9"));
    bsSkinEdit10 = makeEdit(header, QStringLiteral("bsSkinEdit10"));
    for (QLineEdit *hidden : {bsSkinEdit8, bsSkinEdit9, bsSkinEdit10})
        hidden->hide();
    edt1->setReadOnly(true); // set with the currency only
    docwindow::onDoubleClick(bsSkinEdit2, [this] { bsSkinEdit2DblClick(); });
    docwindow::onDoubleClick(bsSkinEdit3, [this] { bsSkinEdit3DblClick(); });
    docwindow::onDoubleClick(bsSkinEdit4, [this] { bsSkinEdit4DblClick(); });
    docwindow::onDoubleClick(bsSkinEdit5, [this] { bsSkinEdit5DblClick(); });
    m_changes.watch({bsSkinEdit2, bsSkinEdit3, bsSkinEdit4, bsSkinEdit5, MaskEdit1, edt1, bsSkinEdit8, bsSkinEdit9,
                     bsSkinEdit10});
}

void Torder::addTotals(QHBoxLayout *totals)
{
    bsSkinStdLabel10 = docwindow::addTotal(totals, QStringLiteral("总数量："), QStringLiteral("bsSkinStdLabel10"),
                                           QStringLiteral("000000000.00"), this);
    bsSkinStdLabel12 = docwindow::addTotal(totals, QStringLiteral("总金额："), QStringLiteral("bsSkinStdLabel12"),
                                           QStringLiteral("000000000.00"), this);
    totals->addStretch();
}

void Torder::showTotals()
{
    const purchasegrid::Totals totals = purchasegrid::totalsOf(StringGrid1->lines(), Kind::Order);
    if (totals.quantity)
        bsSkinStdLabel10->setText(*totals.quantity);
    if (totals.amount)
        bsSkinStdLabel12->setText(*totals.amount);
}

QString Torder::exchangeRateText() const
{
    return edt1->text();
}

QList<QWidget *> Torder::editableFields() const
{
    return {bsSkinEdit2, bsSkinEdit3, bsSkinEdit4, bsSkinEdit5};
}

QList<QWidget *> Torder::shownFields() const
{
    return {MaskEdit1};
}

QList<QLineEdit *> Torder::clearedFields() const
{
    return {bsSkinEdit2, bsSkinEdit3, bsSkinEdit4, edt1, bsSkinEdit8, bsSkinEdit9, bsSkinEdit10};
}

void Torder::documentStarted()
{
    Quietly quiet(m_changes);
    bsSkinEdit3->setText(QStringLiteral("税票"));
    bsSkinEdit4->setText(QStringLiteral("人民币"));
    edt1->setText(QStringLiteral("1"));
}

void Torder::documentCleared(Cleared)
{
    bsSkinStdLabel10->setText(QStringLiteral("0.00"));
    bsSkinStdLabel12->setText(QStringLiteral("0.00"));
    m_remarks = {QString(), QString(), QString(), QString()};
}

bool Torder::headerComplete() const
{
    return !bsSkinEdit2->text().trimmed().isEmpty() && !bsSkinEdit3->text().trimmed().isEmpty();
}

GridLines::RowTest Torder::completeLine() const
{
    return purchasegrid::completeLine(Kind::Order);
}

PurchaseOrderHeader Torder::headerFromFields() const
{
    PurchaseOrderHeader h;
    h.orderid = bsSkinEdit1->text();
    h.ordertime = MaskEdit1->text();
    h.supplier = bsSkinEdit2->text();
    h.type = bsSkinEdit3->text();
    h.coin = bsSkinEdit4->text();
    h.coinType = edt1->text();
    h.orderman = bsSkinEdit5->text();
    h.fax = bsSkinEdit8->text();
    h.telephone = bsSkinEdit9->text();
    h.taskman = bsSkinEdit10->text();
    h.remarks = m_remarks;
    return h;
}

DocumentOutcome Torder::readDocument(int count)
{
    m_lines.clear();
    const bool read = docwindow::readLines(this, StringGrid1, count, [&](int row) {
        m_lines << PurchaseOrderLine::fromCells(purchasegrid::rowCells(StringGrid1->lines(), Kind::Order, row));
    });
    if (!read)
        return DocumentOutcome::refusal({});
    return PurchaseOrderDraft::refusal(headerFromFields(), m_lines);
}

DocumentOutcome Torder::storeDocument(QString *number)
{
    m_saved = PurchaseOrderDraft(m_db).save(headerFromFields(), m_lines);
    *number = m_saved.orderid;
    return m_saved.outcome;
}

void Torder::showSavedLines()
{
    showLines(m_saved.lines, [](const PurchaseOrderLine &line) { return line.toCells(); });
    StringGrid1->setFocus();
}

DocumentOutcome Torder::removeDraft(const QString &number)
{
    return PurchaseOrderDraft(m_db).remove(number);
}

DocumentOutcome Torder::postDraft(const QString &number)
{
    return purchaseOrderFiling(m_db).file(number);
}

report::ReportData Torder::readPrint()
{
    return PurchaseOrderPrint::read(m_db, bsSkinEdit1->text());
}

void Torder::previewPrint(int item, const report::ReportData &data)
{
    const auto layout = item == 0 ? PurchaseOrderPrint::Layout::Order : PurchaseOrderPrint::Layout::DeliveryNote;
    PurchaseOrderPrint(layout, data).preview(this);
}

bool Torder::changeRemarks()
{
    const std::optional<QStringList> remarks = Torder_mark::edit(m_remarks, this);
    if (!remarks || *remarks == m_remarks)
        return false;
    m_remarks = *remarks;
    return true;
}

bool Torder::pickDraft()
{
    Torder_select picker(m_db, this);
    modal::exec(picker);
    if (!picker.hasPick())
        return false;
    const PurchaseOrderContent &draft = picker.pickedDraft();
    bsSkinEdit1->setText(picker.GetPickedOrderNo().trimmed());
    bsSkinEdit2->setText(picker.GetPickedOrderSupplier().trimmed());
    bsSkinEdit3->setText(picker.GetPickedOrderInvoiceType().trimmed());
    bsSkinEdit4->setText(picker.GetPickedOrderCurrency().trimmed());
    bsSkinEdit5->setText(picker.GetPickedOrderStaff().trimmed());
    bsSkinEdit8->setText(picker.GetPickedOrderFax().trimmed());
    bsSkinEdit9->setText(picker.GetPickedOrderTelephone().trimmed());
    bsSkinEdit10->setText(picker.GetPickedOrderContact().trimmed());
    // The order shows, saves again and files the date it was saved with.
    MaskEdit1->setText(draft.header.ordertime);
    edt1->setText(draft.header.coinType);
    showLines(draft.lines, [](const PurchaseOrderLine &line) { return line.toCells(); }, 101);
    m_remarks = draft.header.remarks;
    return true;
}

void Torder::bsSkinEdit2DblClick()
{
    const auto picked = windows::runRecordPicker<PickedSupplier>(QStringLiteral("Tsupplier3"), m_db, this);
    if (!picked)
        return;
    bsSkinEdit10->setText(picked->contact.trimmed());
    bsSkinEdit9->setText(picked->telephone.trimmed());
    bsSkinEdit8->setText(picked->fax.trimmed());
    bsSkinEdit2->setText(picked->name.trimmed());
}

void Torder::bsSkinEdit3DblClick()
{
    if (const auto picked = windows::runRecordPicker<PickedInvoiceType>(QStringLiteral("TFtype"), m_db, this))
        bsSkinEdit3->setText(picked->type.trimmed());
}

void Torder::bsSkinEdit4DblClick()
{
    // A currency picker left without a pick keeps currency and rate.
    if (const auto picked = windows::runRecordPicker<PickedCurrency>(QStringLiteral("Tcoin"), m_db, this)) {
        bsSkinEdit4->setText(picked->coin.trimmed());
        edt1->setText(picked->rate.trimmed());
    }
}

void Torder::bsSkinEdit5DblClick()
{
    if (const std::optional<QString> name = Tselectname::pick(this))
        bsSkinEdit5->setText(name->trimmed());
}

void Torder::openLinePicker(int col, int row)
{
    const purchasegrid::Picker picker = purchasegrid::pickerAt(Kind::Order, col);
    if (picker != purchasegrid::Picker::Lookup) {
        if (const std::optional<QString> picked = purchasegrid::pickValue(picker, m_db, this))
            StringGrid1->setCell(col, row, *picked);
        return;
    }
    if (!docwindow::confirmReplaceLine(this, *this))
        return;
    Torderstoragedetail lookup(*this, m_db, this);
    modal::exec(lookup);
}
