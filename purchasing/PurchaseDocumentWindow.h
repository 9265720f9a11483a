#pragma once

#include "DocumentWindow.h"
#include "PurchaseLineGrid.h"

class QLabel;

// What the purchase inquiry and order windows share beyond every document
// window: their line grid, written once for both, with its
// pickers on double-click, the stock look-up on the model column, the target
// row of the line dialog and the totals under the grid.
class PurchaseDocumentWindow : public DocumentWindow
{
    Q_OBJECT
public:
    int targetRow() const override { return m_targetRow; }
    void writeLine(const QStringList &cells) override;

    void StringGrid1SelectCell(int col, int row);
    void StringGrid1DblClick(int col, int row); // a picker column armed

protected:
    PurchaseDocumentWindow(purchasegrid::Kind kind, Database &db, QWidget *parent);

    // Makes StringGrid1 and wires it; the totals go into these labels (the
    // amount label only for the order).
    void buildGrid(QLabel *quantityTotal, QLabel *amountTotal);
    void showTotals();
    void resetTargetRow() { m_targetRow = 1; }

    // The document's stock look-up, writing into this window.
    virtual void openLookup() = 0;

    purchasegrid::Kind m_kind;

private:
    int m_targetRow = 1;
    QLabel *m_quantityTotal = nullptr;
    QLabel *m_amountTotal = nullptr;
};
