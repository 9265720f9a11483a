#pragma once

#include "StockBatchLookup.h"

#include <QDialog>
#include <QPointer>

class QLineEdit;
class QPushButton;
class Tsell;

// "销售": the quantity and price of one sales bill line for the lot picked
// in the stock look-up. Refuses a quantity above the stock total, lets a
// price below the average cost pass only after a question and only for
// users with the right "W", and writes the line into the target row of the
// bill it was opened for.
class Tstoragesell : public QDialog
{
    Q_OBJECT
public:
    Tstoragesell(Tsell &window, const PickedBatch &batch, const BatchTotals &totals, QWidget *parent);

    void bsSkinButton1Click(); // 确定
    void bsSkinButton2Click(); // 取消

private:
    QPointer<Tsell> m_window;
    PickedBatch m_batch;
    BatchTotals m_totals;

    QLineEdit *bsSkinEdit1; // 销售数量
    QLineEdit *bsSkinEdit2; // 销售价格
    QPushButton *bsSkinButton1;
};
