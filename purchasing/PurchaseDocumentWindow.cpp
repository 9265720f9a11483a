/*
 * Runs the line grid shared by the purchase inquiry and order windows. buildGrid() has to run
 * first, as it makes StringGrid1 and connects its signals to the totals, the target row and the
 * pickers. Selecting or double-clicking a look-up cell sets m_targetRow, and writeLine() then
 * fills the lines from there downwards.
 */
#include "PurchaseDocumentWindow.h"

#include "DocumentSteps.h"
#include "DocumentWindowParts.h"
#include "Frm_lookup_picker.h"
#include "StringGrid.h"

#include <QLabel>

using purchasegrid::Picker;

PurchaseDocumentWindow::PurchaseDocumentWindow(purchasegrid::Kind kind, Database &db, QWidget *parent)
    : DocumentWindow(db, parent)
    , m_kind(kind)
{
}

void PurchaseDocumentWindow::buildGrid(QLabel *quantityTotal, QLabel *amountTotal)
{
    m_quantityTotal = quantityTotal;
    m_amountTotal = amountTotal;
    StringGrid1 = docwindow::makeLineGrid(purchasegrid::gridSetup(m_kind), this);
    StringGrid1->setStyleSheet(QStringLiteral("QTableView { background-color: white; }"));
    m_changes.watch(StringGrid1);
    connect(StringGrid1, &StringGrid::linesChanged, this, &PurchaseDocumentWindow::showTotals);
    connect(StringGrid1, &StringGrid::cellSelected, this, &PurchaseDocumentWindow::StringGrid1SelectCell);
    connect(StringGrid1, &StringGrid::pickRequested, this, &PurchaseDocumentWindow::StringGrid1DblClick);
    if (m_kind == purchasegrid::Kind::Order) {
        // Only the order grid reworks a row after typing; applyTyping() changes the lines inside
        // changeLines().
        connect(StringGrid1, &StringGrid::cellEdited, this, [this](int, int row) {
            StringGrid1->changeLines([&](GridLines &lines) { purchasegrid::applyTyping(lines, row); });
        });
    }
}

void PurchaseDocumentWindow::writeLine(const QStringList &cells)
{
    // Row 1 is the lowest target. A target of 0 writes row 1 and leaves 2 for the next line, so
    // lines picked in succession follow each other.
    const int row = std::max(1, m_targetRow);
    StringGrid1->writeLine(row, cells);
    m_targetRow = row + 1;
}

void PurchaseDocumentWindow::showTotals()
{
    const purchasegrid::Totals totals = purchasegrid::totalsOf(StringGrid1->lines(), m_kind);
    // A total the kind does not give, or a label it was not built with, is skipped.
    if (totals.quantity && m_quantityTotal)
        m_quantityTotal->setText(*totals.quantity);
    if (totals.amount && m_amountTotal)
        m_amountTotal->setText(*totals.amount);
}

void PurchaseDocumentWindow::StringGrid1SelectCell(int col, int row)
{
    if (purchasegrid::pickerAt(m_kind, col) == Picker::Lookup)
        m_targetRow = row;
}

void PurchaseDocumentWindow::StringGrid1DblClick(int col, int row)
{
    std::optional<QString> picked;
    switch (purchasegrid::pickerAt(m_kind, col)) {
    case Picker::Lookup:
        // Set before the question, which is handed this window and can ask it for targetRow().
        m_targetRow = row;
        if (docwindow::confirmReplaceLine(this, *this))
            openLookup();
        return;
    case Picker::Brand: picked = Tcompany::pick(m_db, this); break;
    case Picker::Pack: picked = Tpack::pick(m_db, this); break;
    case Picker::Unit: picked = TFunit::pick(m_db, this); break;
    case Picker::Class: picked = TFclass::pick(m_db, this); break;
    case Picker::None: break;
    }
    // A picker left without a pick keeps the cell.
    if (picked)
        StringGrid1->setCell(col, row, picked->trimmed());
}
