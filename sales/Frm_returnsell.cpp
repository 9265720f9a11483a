#include "Frm_returnsell.h"

#include "DocumentSteps.h"
#include "DocumentWindowParts.h"
#include "Frm_returnsell_mark.h"
#include "Frm_returnsell_select2.h"
#include "Frm_selectname.h"
#include "Frm_sell_select.h"
#include "LoginGlobals.h"
#include "ModalRunner.h"
#include "ReturnSellGrid.h"
#include "ReturnSellPosting.h"
#include "ReturnSellPrint.h"
#include "SalesDocumentKinds.h"
#include "Sql.h"
#include "StringGrid.h"
#include "Tdm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

using namespace returnsell;
using docwindow::makeEdit;
using Quietly = docwindow::UnsavedChanges::Quiet;

namespace {

// A new window's tax-rate text, until a sale is picked.
QString defaultRateText()
{
    return QStringLiteral("17%");
}

} // namespace

Treturnsell::Treturnsell(QWidget *parent)
    : Treturnsell(dm->Database1, parent)
{
}

Treturnsell::Treturnsell(Database &db, QWidget *parent)
    : DocumentEditor(salesdoc::returnSell(), db, parent)
    , m_qrate(defaultRateText())
{
    buildFrame(gridSetup());
    for (int col : readOnlyColumns())
        StringGrid1->setColumnReadOnly(col, true);
    connect(StringGrid1, &StringGrid::cellEdited, this, [this](int, int row) {
        StringGrid1->changeLines([&](GridLines &lines) { applyTyping(lines, row); });
    });
    bsSkinMaskEdit1->setText(sql::dateText(QDate::currentDate()));
    bsSkinEdit9->setText(CurrentUserName);
    start();
}

void Treturnsell::addHeaderFields(QGridLayout *fields)
{
    QWidget *header = fields->parentWidget();
    auto *saleLabel = new QLabel(QStringLiteral("原销售单"), header);
    bsSkinEdit2 = makeEdit(header, QStringLiteral("bsSkinEdit2"), saleLabel);
    auto *dateLabel = new QLabel(QStringLiteral("退货日期"), header);
    bsSkinMaskEdit1 = makeEdit(header, QStringLiteral("bsSkinMaskEdit1"), dateLabel);
    bsSkinMaskEdit1->setInputMask(QStringLiteral("9999-99-99;_"));
    auto *staffLabel = new QLabel(QStringLiteral("业务员"), header);
    bsSkinEdit3 = makeEdit(header, QStringLiteral("bsSkinEdit3"), staffLabel);
    auto *preparerLabel = new QLabel(QStringLiteral("制单人"), header);
    bsSkinEdit9 = makeEdit(header, QStringLiteral("bsSkinEdit9"), preparerLabel);
    auto *customerLabel = new QLabel(QStringLiteral("销售客户："), header);
    edt1 = makeEdit(header, QStringLiteral("edt1"), customerLabel);
    bsSkinEdit4 = makeEdit(header, QStringLiteral("bsSkinEdit4"));
    bsSkinEdit5 = makeEdit(header, QStringLiteral("bsSkinEdit5"));
    bsSkinEdit6 = makeEdit(header, QStringLiteral("bsSkinEdit6"));
    bsSkinEdit7 = makeEdit(header, QStringLiteral("bsSkinEdit7"));
    bsSkinEdit8 = makeEdit(header, QStringLiteral("bsSkinEdit8"));
    for (QLineEdit *hidden : {bsSkinEdit4, bsSkinEdit5, bsSkinEdit6, bsSkinEdit7, bsSkinEdit8})
        hidden->hide();
    // Filled by their pickers only.
    for (QLineEdit *picked : {bsSkinEdit2, bsSkinEdit3, bsSkinEdit9, edt1})
        picked->setReadOnly(true);
    docwindow::onDoubleClick(bsSkinEdit2, [this] { bsSkinEdit2DblClick(); });
    docwindow::onDoubleClick(bsSkinEdit3, [this] { bsSkinEdit3DblClick(); });
    docwindow::onDoubleClick(bsSkinEdit9, [this] { bsSkinEdit9DblClick(); });
    m_changes.watch({bsSkinEdit2, bsSkinMaskEdit1, bsSkinEdit3, bsSkinEdit9, edt1, bsSkinEdit4, bsSkinEdit5,
                     bsSkinEdit6, bsSkinEdit7, bsSkinEdit8});

    fields->addWidget(saleLabel, 0, 2);
    fields->addWidget(bsSkinEdit2, 0, 3);
    fields->addWidget(dateLabel, 0, 4);
    fields->addWidget(bsSkinMaskEdit1, 0, 5);
    fields->addWidget(staffLabel, 1, 0);
    fields->addWidget(bsSkinEdit3, 1, 1);
    fields->addWidget(preparerLabel, 1, 2);
    fields->addWidget(bsSkinEdit9, 1, 3);
    fields->addWidget(customerLabel, 1, 4);
    fields->addWidget(edt1, 1, 5);
}

void Treturnsell::addTotals(QHBoxLayout *totals)
{
    bsSkinStdLabel7 = docwindow::addTotal(totals, QStringLiteral("总数量："), QStringLiteral("bsSkinStdLabel7"),
                                          QStringLiteral("000000000.00"), this);
    bsSkinStdLabel8 = docwindow::addTotal(totals, QStringLiteral("总金额："), QStringLiteral("bsSkinStdLabel8"),
                                          QStringLiteral("000000000.00"), this);
    totals->addStretch();
}

void Treturnsell::showTotals()
{
    const Totals totals = totalsOf(StringGrid1->lines());
    bsSkinStdLabel7->setText(totals.quantity);
    bsSkinStdLabel8->setText(totals.amount);
}

int Treturnsell::targetRow() const
{
    return std::max(1, StringGrid1->currentRow());
}

void Treturnsell::writeLine(const QStringList &cells)
{
    StringGrid1->writeLine(targetRow(), cells);
}

QList<QWidget *> Treturnsell::editableFields() const
{
    return {bsSkinEdit2, bsSkinEdit3, bsSkinEdit9};
}

QList<QWidget *> Treturnsell::shownFields() const
{
    // The date stays open once a return is shown; 执行 saves a changed one first.
    return {bsSkinMaskEdit1};
}

QList<QLineEdit *> Treturnsell::clearedFields() const
{
    return {bsSkinEdit2, edt1, bsSkinEdit4, bsSkinEdit5, bsSkinEdit6, bsSkinEdit7, bsSkinEdit8};
}

bool Treturnsell::headerComplete() const
{
    return !bsSkinEdit2->text().trimmed().isEmpty() && !bsSkinEdit3->text().trimmed().isEmpty();
}

GridLines::RowTest Treturnsell::completeLine() const
{
    return returnsell::completeLine();
}

ReturnSellHeader Treturnsell::headerFromFields() const
{
    ReturnSellHeader h;
    h.returnsellid = bsSkinEdit1->text();
    h.sellid = bsSkinEdit2->text();
    h.returnselltime = bsSkinMaskEdit1->text();
    h.taskman = bsSkinEdit3->text();
    h.preparer = bsSkinEdit9->text();
    h.client = edt1->text();
    h.address = bsSkinEdit4->text();
    h.telephone = bsSkinEdit5->text();
    h.noth = bsSkinEdit6->text();
    h.banknumber = bsSkinEdit7->text();
    h.bankname = bsSkinEdit8->text();
    h.remark = m_remark;
    h.qrate = m_qrate;
    return h;
}

DocumentOutcome Treturnsell::readDocument(int count)
{
    m_lines.clear();
    if (!docwindow::readLines(this, StringGrid1, count, [&](int row) {
            m_lines << ReturnSellLine::fromCells(rowCells(StringGrid1->lines(), row));
        }))
        return DocumentOutcome::refusal({});
    return ReturnSellDraft::refusal(headerFromFields(), m_lines);
}

DocumentOutcome Treturnsell::storeDocument(QString *number)
{
    m_saved = ReturnSellDraft(m_db).save(headerFromFields(), m_lines);
    *number = m_saved.returnsellid;
    return m_saved.outcome;
}

void Treturnsell::showSavedLines()
{
    showReturnLines(m_saved.lines, 0);
}

void Treturnsell::showReturnLines(const QList<ReturnSellLine> &lines, int minimumRows)
{
    showLines(lines, [](const ReturnSellLine &line) { return line.toCells(); }, minimumRows);
}

DocumentOutcome Treturnsell::removeDraft(const QString &number)
{
    return ReturnSellDraft(m_db).remove(number);
}

DocumentOutcome Treturnsell::checkPosting(const QString &number)
{
    return ReturnSellPosting(m_db).check(number);
}

DocumentOutcome Treturnsell::postDraft(const QString &number)
{
    return ReturnSellPosting(m_db).post(number);
}

report::ReportData Treturnsell::readPrint()
{
    return ReturnSellPrint::read(m_db, bsSkinEdit1->text());
}

void Treturnsell::previewPrint(int, const report::ReportData &data)
{
    ReturnSellPrint(data).preview(this);
}

bool Treturnsell::changeRemarks()
{
    const std::optional<QString> remark = Treturnsell_mark::edit(m_remark, this);
    if (!remark || *remark == m_remark)
        return false;
    m_remark = *remark;
    return true;
}

bool Treturnsell::pickDraft()
{
    Treturnsell_select2 picker(m_db, this);
    modal::exec(picker);
    if (!picker.hasPick())
        return false;
    const ReturnSellContent &draft = picker.pickedDraft();
    bsSkinEdit1->setText(picker.GetPickedSalesReturnNo().trimmed());
    bsSkinEdit2->setText(picker.GetPickedSalesReturnSaleNo().trimmed());
    bsSkinEdit3->setText(picker.GetPickedSalesReturnStaff().trimmed());
    bsSkinEdit4->setText(picker.GetPickedSalesReturnAddress().trimmed());
    bsSkinEdit5->setText(picker.GetPickedSalesReturnTelephone().trimmed());
    bsSkinEdit6->setText(picker.GetPickedSalesReturnTaxNo().trimmed());
    bsSkinEdit7->setText(picker.GetPickedSalesReturnBankNumber().trimmed());
    bsSkinEdit8->setText(picker.GetPickedSalesReturnBankName().trimmed());
    bsSkinMaskEdit1->setText(draft.header.returnselltime);
    bsSkinEdit9->setText(draft.header.preparer.trimmed());
    edt1->setText(draft.header.client);
    showReturnLines(draft.lines, 101);
    m_remark = draft.header.remark;
    // Saved again, the return keeps the rate text of its sale.
    if (!draft.header.qrate.isEmpty())
        m_qrate = draft.header.qrate;
    return true;
}

void Treturnsell::bsSkinEdit2DblClick()
{
    if (!mayDropUnsaved(m_changes.any() && StringGrid1->lines().holdsLine(1)))
        return;
    Tsell_select picker(m_db, this);
    modal::exec(picker);
    // 退出 leaves the window as it was.
    if (!picker.hasPick())
        return;
    loadSale(picker.pickedSale());
}

void Treturnsell::loadSale(const PostedSale &sale)
{
    {
        Quietly quiet(m_changes);
        bsSkinEdit2->setText(sale.sellid);
        bsSkinEdit4->setText(sale.address);
        bsSkinEdit5->setText(sale.telephone);
        bsSkinEdit6->setText(sale.noth);
        bsSkinEdit7->setText(sale.banknumber);
        bsSkinEdit8->setText(sale.bankname);
        bsSkinEdit3->setText(sale.taskman);
        edt1->setText(sale.client);
        showReturnLines(sale.lines, 50);
    }
    if (!sale.qrate.isEmpty())
        m_qrate = sale.qrate;
    // A new pick is work not saved yet.
    m_changes.note();
}

void Treturnsell::bsSkinEdit3DblClick()
{
    if (const std::optional<QString> name = Tselectname::pick(this))
        bsSkinEdit3->setText(name->trimmed());
}

void Treturnsell::bsSkinEdit9DblClick()
{
    if (const std::optional<QString> name = Tselectname::pick(this))
        bsSkinEdit9->setText(name->trimmed());
}
