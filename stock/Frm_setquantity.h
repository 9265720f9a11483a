#pragma once

#include "SafetyLimits.h"

#include <QWidget>

class Database;
class QComboBox;
class QLineEdit;
class QPushButton;
class StringGrid;

// "库存安全设置": lists stock totals by brand, model, missing limits or set
// limits, and saves the minimum and maximum typed into the grid, all rows
// together (SafetyLimits).
class Tsetquantity : public QWidget
{
    Q_OBJECT
public:
    enum Column { No, Model, Brand, Unit, Pack, Depot, Quantity, Low, High, ColumnCount };

    explicit Tsetquantity(QWidget *parent = nullptr); // on dm->Database1
    explicit Tsetquantity(Database &db, QWidget *parent = nullptr);

    void bsSkinButton1Click(); // 确定
    void bsSkinButton4Click(); // 编辑
    void bsSkinButton6Click(); // 执行
    void bsSkinButton7Click(); // 放弃
    void bsSkinButton9Click(); // 退出

    StringGrid *StringGrid1 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QLineEdit *bsSkinEdit1 = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void showRows(const QList<StockLimitRow> &rows);
    void clearGrid();
    void setListed(bool listed);

    SafetyLimits m_limits;
    QList<StockLimitRow> m_rows; // as listed, so the save names each total exactly
    bool m_saved = false;
    QPushButton *bsSkinButton1 = nullptr;
    QPushButton *bsSkinButton4 = nullptr;
    QPushButton *bsSkinButton6 = nullptr;
    QPushButton *bsSkinButton7 = nullptr;
    QPushButton *bsSkinButton9 = nullptr;
};
