#pragma once

#include "StockBatchLookup.h"

#include <QDialog>

class LineTarget;
class QLineEdit;
class QPushButton;

// "销售": the quantity and price of one sales bill line for the lot picked
// in the stock look-up. Refuses a quantity above the stock total, lets a
// price below the average cost pass only after a question and only for
// users with the right "W", and writes the line, priced by the target's tax
// rate and price mode, into the target row of the bill it was opened for.
class Tstoragesell : public QDialog
{
    Q_OBJECT
public:
    Tstoragesell(LineTarget &target, const PickedBatch &batch, const BatchTotals &totals, QWidget *parent);

    void bsSkinButton1Click(); // 确定
    void bsSkinButton2Click(); // 取消

private:
    LineTarget &m_target;
    PickedBatch m_batch;
    BatchTotals m_totals;

    QLineEdit *bsSkinEdit1; // 销售数量
    QLineEdit *bsSkinEdit2; // 销售价格
    QPushButton *bsSkinButton1;
};
