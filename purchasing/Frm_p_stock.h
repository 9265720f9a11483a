#pragma once

#include "CostAllocation.h"

#include <QDialog>
#include <QList>
#include <QStringList>

#include <optional>

class QLineEdit;
class QRadioButton;
class StringGrid;

// "核价": the pricing dialog of the goods-received window. It shows the
// lines as cost allocation priced them, lets the markups be changed and
// applied to one line or all, and hands the lines back only through
// "按现定销售价定价<退出>".
class Tp_stock : public QDialog
{
    Q_OBJECT
public:
    // The lines' cells as the window's grid holds them, indexed by column.
    Tp_stock(const QList<QStringList> &lineCopy, const PriceFactors &factors, QWidget *parent = nullptr);

    // Shows a new dialog modally; the lines to write back (cells indexed by
    // column, 1 to 19 filled), or nothing when the window keeps its prices.
    static std::optional<QList<QStringList>> price(const QList<QStringList> &lineCopy, const PriceFactors &factors,
                                                   QWidget *parent);

    StringGrid *grid() const { return StringGrid1; }
    QLineEdit *field(int number) const; // bsSkinEdit1 .. bsSkinEdit9
    QList<QStringList> pricedLines() const;

    void selectRow(int row);
    void bsSkinButton1Click(); // 按现定系数定价
    void bsSkinButton2Click(); // 按默认系数定价
    void bsSkinButton3Click(); // 按原销售价定价<退出>
    void bsSkinButton4Click(); // 按现定销售价定价<退出>

private:
    void showCurrentPrices();

    QList<QStringList> m_copy;
    int m_selectedRow = 1;
    StringGrid *StringGrid1;
    QList<QLineEdit *> m_fields;
    QRadioButton *RadioButton1;
    QRadioButton *RadioButton2;
};
