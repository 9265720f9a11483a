#pragma once

#include "LotRepricing.h"

#include <QWidget>

class Database;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class StringGrid;

// "调价": lists the lots on hand by model, brand or document number and saves
// the cost, retail, wholesale and minimum prices typed into the grid, each
// row to its own lot (LotRepricing).
class Tmodifyprice : public QWidget
{
    Q_OBJECT
public:
    // Column 0 holds the grid's line numbers and stays hidden.
    enum Column { No, Model, Brand, Quantity, PriceCost, Retail, Job, MinPrice, StockId, StockTime, ColumnCount };
    enum class State { Opened, Editing, Done };

    explicit Tmodifyprice(QWidget *parent = nullptr); // on dm->Database1
    explicit Tmodifyprice(Database &db, QWidget *parent = nullptr);

    void bsSkinButton1Click(); // 查询
    void bsSkinButton3Click(); // 编辑
    void bsSkinButton4Click(); // 保存
    void bsSkinButton5Click(); // 放弃
    void bsSkinButton6Click(); // 删除

    // The lots the grid's rows 1 and down show, in their order.
    const QList<ListedLot> &listedLots() const { return m_lots; }

    QComboBox *bsSkinComboBox1 = nullptr;
    QLineEdit *bsSkinEdit1 = nullptr;
    StringGrid *StringGrid1 = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void setState(State state);
    void showLots(const QList<ListedLot> &lots);
    void clearLots();
    // The prices as typed go back into the listed lots.
    void readTypedPrices();

    LotRepricing m_repricing;
    QList<ListedLot> m_lots;
    int m_selectedRow = 0; // the row of the last selected cell, which 删除 removes
    QLabel *Panel1 = nullptr;
    QPushButton *bsSkinButton1 = nullptr;
    QPushButton *bsSkinButton2 = nullptr;
    QPushButton *bsSkinButton3 = nullptr;
    QPushButton *bsSkinButton4 = nullptr;
    QPushButton *bsSkinButton5 = nullptr;
    QPushButton *bsSkinButton6 = nullptr;
    QPushButton *bsSkinButton7 = nullptr;
};
