#pragma once

#include "StockBatchLookup.h"
#include "TransferOutGrid.h"

#include <QDialog>

class LineTarget;
class QLineEdit;

// "调出": quantity and unit price of one transfer-out line for the lot
// picked in the lot picker, priced at the window's tax rate and price mode.
// The quantity may not exceed the stock of the lot's model and brand; a
// price below the average cost is asked about first.
class Tstoragemovesell : public QDialog
{
    Q_OBJECT
public:
    Tstoragemovesell(LineTarget &target, const PickedBatch &lot, const BatchTotals &totals, QWidget *parent);

    void bsSkinButton1Click(); // 确定
    void bsSkinButton2Click(); // 取消

private:
    LineTarget &m_target;
    moveoutentry::LotOfLine m_lot;
    double m_stock = 0;

    QLineEdit *bsSkinEdit1; // 调出数量
    QLineEdit *bsSkinEdit2; // 调出价格
};
