#pragma once

#include "InventoryGrid.h"
#include "StockBatchLookup.h"

#include <QDialog>

class LineTarget;
class QLineEdit;

// "盘点": the counted difference of the lot picked in the stocktaking lot
// picker, written as one line into the window that opened the picker. A
// positive quantity is a loss, a negative one a gain; the stock total of
// the lot's model and brand is shown beside it.
class Tstorageinv : public QDialog
{
    Q_OBJECT
public:
    Tstorageinv(LineTarget &target, const PickedBatch &lot, const BatchTotals &totals, QWidget *parent);

    void bsSkinButton1Click(); // 确定
    void bsSkinButton2Click(); // 取消

private:
    LineTarget &m_target;
    inventoryentry::LotOfLine m_lot;

    QLineEdit *bsSkinEdit1; // 盘盈数量
};
