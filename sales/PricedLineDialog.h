#pragma once

#include "StockBatchLookup.h"

#include <QDialog>

#include <functional>

class LineTarget;
class QLineEdit;
class QPushButton;

// The line dialog of the documents that quote a quantity and a price for the
// lot picked in the stock look-up (quotation, contract): both fields must be
// filled; a line about to replace one in the target row is asked about
// first; then the line goes into the target row of the window that opened
// the look-up.
class PricedLineDialog : public QDialog
{
    Q_OBJECT
public:
    struct Setup {
        QString objectName;
        QString caption;
        QString group;
        QString quantityCaption;
        QString priceCaption;
        QString emptyText;
        bool showTotals = true; // stock total and average cost beside their captions
        // The grid cells of the line.
        std::function<QStringList(const PickedBatch &batch, int quantity, double price)> cells;
    };

    PricedLineDialog(const Setup &setup, LineTarget &target, const PickedBatch &batch, const BatchTotals &totals,
                     QWidget *parent);

    static QString doneText() { return QStringLiteral("执行成功! "); }

    void bsSkinButton1Click(); // 确定
    void bsSkinButton2Click(); // 取消

private:
    Setup m_setup;
    LineTarget &m_target;
    PickedBatch m_batch;

    QLineEdit *bsSkinEdit1; // quantity
    QLineEdit *bsSkinEdit2; // price
};
