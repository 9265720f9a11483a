#include "Frm_Inventorying.h"

#include "DocumentSteps.h"
#include "DocumentWindowParts.h"
#include "Frm_loanstoragedetail.h"
#include "Frm_storageinv.h"
#include "InventoryGrid.h"
#include "ModalRunner.h"
#include "Tdm.h"


using namespace inventory;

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
    start();
}

GridLines::RowTest TInventorying::completeLine() const
{
    return inventory::completeLine();
}

InventoryHeader TInventorying::headerFromFields() const
{
    InventoryHeader h;
    readHeader(h);
    return h;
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

void TInventorying::showPickedDraft(const PickedDraft &picked)
{
    showInventoryLines(picked.content<InventoryDraftContent>().lines, 50);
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
