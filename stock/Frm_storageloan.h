#pragma once

#include "StockBatchLookup.h"

#include <QDialog>

class LineTarget;
class QLineEdit;
class QPushButton;

// "借出数量": the quantity and price of one loan line for the lot picked in
// the lot picker. The quantity may not exceed what the lot holds; the line
// goes into the target row of the loan it was opened for.
class Tstorageloan : public QDialog
{
    Q_OBJECT
public:
    Tstorageloan(LineTarget &target, const PickedBatch &lot, QWidget *parent);

    void bsSkinButton1Click(); // 确定
    void bsSkinButton2Click(); // 取消

private:
    LineTarget &m_target;
    PickedBatch m_lot;

    QLineEdit *bsSkinEdit1; // 数量
    QLineEdit *bsSkinEdit2; // 价格
};
