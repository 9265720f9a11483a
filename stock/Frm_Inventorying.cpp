#include "Frm_Inventorying.h"

#include "DocumentSteps.h"
#include "DocumentWindowParts.h"
#include "DraftPrint.h"
#include "Frm_Invtoryselect.h"
#include "Frm_loanstoragedetail.h"
#include "Frm_storageinv.h"
#include "InventoryGrid.h"
#include "InventoryPosting.h"
#include "ModalRunner.h"
#include "Sql.h"
#include "Tdm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

using namespace inventory;
using docwindow::makeEdit;

TInventorying::TInventorying(QWidget *parent)
    : TInventorying(dm->Database1, parent)
{
}

TInventorying::TInventorying(Database &db, QWidget *parent)
    : DocumentEditor(stockdoc::inventory(), db, parent)
{
    buildFrame(gridSetup(), Quantity);
    // Only a lot pick names the stock a line counts.
    for (int col : pickedColumns())
        StringGrid1->setColumnReadOnly(col, true);
    bsSkinMaskEdit1->setText(sql::dateText(QDate::currentDate()));
    ComboBox1->setCurrentText(reasons().first());
    start();
}

QStringList TInventorying::reasons()
{
    return {QStringLiteral("正常盘库"), QStringLiteral("公司报损"), QStringLiteral("内部领用"),
            QStringLiteral("样品赠送"), QStringLiteral("其它")};
}

void TInventorying::addHeaderFields(QGridLayout *fields)
{
    QWidget *header = fields->parentWidget();
    auto *dateLabel = new QLabel(QStringLiteral("盘库日期   "), header);
    bsSkinMaskEdit1 = makeEdit(header, QStringLiteral("bsSkinMaskEdit1"), dateLabel);
    bsSkinMaskEdit1->setInputMask(QStringLiteral("9999-99-99;_"));
    // The date of a stocktaking is the day it is taken.
    bsSkinMaskEdit1->setEnabled(false);
    auto *reasonLabel = new QLabel(QStringLiteral("原 因 "), header);
    ComboBox1 = new QComboBox(header);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    ComboBox1->addItems(reasons());
    ComboBox1->setAccessibleName(QStringLiteral("原 因"));
    ComboBox1->lineEdit()->setAccessibleName(QStringLiteral("原 因"));
    reasonLabel->setBuddy(ComboBox1);
    auto *remarkLabel = new QLabel(QStringLiteral(" 备 注 "), header);
    Edit2 = makeEdit(header, QStringLiteral("Edit2"), remarkLabel);
    m_changes.watch({ComboBox1->lineEdit(), Edit2});

    fields->addWidget(dateLabel, 0, 2);
    fields->addWidget(bsSkinMaskEdit1, 0, 3);
    fields->addWidget(reasonLabel, 1, 0);
    fields->addWidget(ComboBox1, 1, 1);
    fields->addWidget(remarkLabel, 1, 2);
    fields->addWidget(Edit2, 1, 3);
}

QList<QWidget *> TInventorying::editableFields() const
{
    return {ComboBox1, Edit2};
}

QList<QLineEdit *> TInventorying::clearedFields() const
{
    return {ComboBox1->lineEdit(), Edit2};
}

GridLines::RowTest TInventorying::completeLine() const
{
    return inventory::completeLine();
}

InventoryHeader TInventorying::headerFromFields() const
{
    return {number(), bsSkinMaskEdit1->text(), ComboBox1->currentText().trimmed(), Edit2->text().trimmed()};
}

DocumentOutcome TInventorying::readDocument(int count)
{
    m_lines.clear();
    if (!docwindow::readLines(this, StringGrid1, count,
                              [&](int row) { m_lines << lineFromCells(rowCells(StringGrid1->lines(), row)); }))
        return DocumentOutcome::refusal({});
    return InventoryDraft::refusal(headerFromFields(), m_lines);
}

DocumentOutcome TInventorying::storeDocument(QString *number)
{
    m_saved = InventoryDraft(m_db).save(headerFromFields(), m_lines);
    *number = m_saved.Inventoryid;
    return m_saved.outcome;
}

void TInventorying::showSavedLines()
{
    showInventoryLines(m_saved.lines, 0);
}

void TInventorying::showInventoryLines(const QList<InventoryLine> &lines, int minimumRows)
{
    showLines(lines, [](const InventoryLine &line) { return lineToCells(line); }, minimumRows);
}

DocumentOutcome TInventorying::removeDraft(const QString &number)
{
    return InventoryDraft(m_db).remove(number);
}

DocumentOutcome TInventorying::checkPosting(const QString &)
{
    // Posted without a question: the posting checks for itself.
    return {true, {}};
}

DocumentOutcome TInventorying::postDraft(const QString &number)
{
    return InventoryPosting(m_db).post(number);
}

report::ReportData TInventorying::readPrint()
{
    return draftprint::read(m_db, inventoryrows::draftTable(), number());
}

bool TInventorying::pickDraft()
{
    TInvtoryselect picker(m_db, this);
    modal::exec(picker);
    if (!picker.hasPick())
        return false;
    bsSkinEdit1->setText(picker.PickedStocktakingNo());
    bsSkinMaskEdit1->setText(picker.PickedStocktakingDate());
    ComboBox1->setCurrentText(picker.PickedStocktakingReason());
    Edit2->setText(picker.PickedStocktakingRemark());
    showInventoryLines(picker.pickedDraft().lines, 50);
    return true;
}

void TInventorying::openLinePicker(int col, int)
{
    if (col != Model)
        return;
    Tinvstoragedetail::setLineDialog(
        [](LineTarget &target, const PickedBatch &lot, const BatchTotals &totals, QWidget *parent) {
            Tstorageinv dialog(target, lot, totals, parent);
            modal::exec(dialog);
        });
    Tinvstoragedetail picker(*this, m_db, this);
    modal::exec(picker);
}
