#pragma once

#include "StockBatchLookup.h"
#include "TypedNumber.h"

#include <QDialog>
#include <QList>
#include <QStringList>

#include <optional>

class LineTarget;
class QLineEdit;
class QPushButton;

// The line dialogs of the inquiry and the order: the picked lot's model and
// brand, its stock total and average cost, the values typed for the line
// and 确定 / 取消. 确定 refuses empty values, asks before replacing a line,
// writes the line into the target row of the window that opened the look-up
// and tells so. 取消 writes nothing.
class PurchaseLineDialog : public QDialog
{
    Q_OBJECT
public:
    void bsSkinButton1Click(); // 确定
    void bsSkinButton2Click(); // 取消

protected:
    struct Field {
        QString caption;
        QString objectName;
        typednumber::Kind kind; // the number it holds
    };
    struct Setup {
        QString objectName;
        QString caption;
        QString group;
        QString brandCaption;
        QList<Field> fields;
        QString emptyText; // a field left empty
    };

    PurchaseLineDialog(const Setup &setup, LineTarget &target, const PickedBatch &batch, const BatchTotals &totals,
                       QWidget *parent);

    // The line's grid cells from the typed values (trimmed, none empty);
    // nothing after telling the user why not.
    virtual std::optional<QStringList> lineCells(const QStringList &typed) = 0;

    const PickedBatch &batch() const { return m_batch; }

private:
    Setup m_setup;
    LineTarget &m_target;
    PickedBatch m_batch;
    QList<QLineEdit *> m_edits;
};

// "询价": the quantity asked for the picked lot.
class Tstorageinquire : public PurchaseLineDialog
{
    Q_OBJECT
public:
    Tstorageinquire(LineTarget &target, const PickedBatch &batch, const BatchTotals &totals, QWidget *parent);

protected:
    std::optional<QStringList> lineCells(const QStringList &typed) override;
};

// "订货": quantity and price ordered of the picked lot; the amount follows.
class Tstorageorder : public PurchaseLineDialog
{
    Q_OBJECT
public:
    Tstorageorder(LineTarget &target, const PickedBatch &batch, const BatchTotals &totals, QWidget *parent);

protected:
    std::optional<QStringList> lineCells(const QStringList &typed) override;
};
